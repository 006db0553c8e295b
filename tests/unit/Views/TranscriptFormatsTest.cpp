// How a transcript's time and duration read in the user's locale and time zone.
#include "Views/TranscriptFormats.h"

#include "HistoryTestSupport.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

// A locale and a zone, given by its IANA name, with the three texts expected for the same moment.
struct FormatCase {
    const char* name;
    QLocale locale;
    QByteArray zone;
    QString weekdayDayMonth;
    QString time;
    QString dateAndTime;
};

TEST(TranscriptFormatsTest, WritesTheCreationTimeTheLocaleWayInTheUsersZone) {
    // The moment is 22:13 UTC on November 14, 2023. Tokyo is nine hours ahead, so it reads 07:13
    // on the 15th; New York is five behind in November, so 17:13 on the 14th. U+202F is the narrow
    // no-break space before PM, and a plain space would not match.
    const FormatCase cases[] = {
        {"US English, UTC", QLocale(QLocale::English, QLocale::UnitedStates), "UTC", "Tue, Nov 14",
         "10:13\u202FPM", "Nov 14, 2023, 10:13\u202FPM"},
        {"German, Tokyo: already Wednesday morning", QLocale(QLocale::German, QLocale::Germany),
         "Asia/Tokyo", "Mi., 15. Nov.", "07:13", "15.11.2023, 07:13"},
        {"British English, New York", QLocale(QLocale::English, QLocale::UnitedKingdom),
         "America/New_York", "Tue, 14 Nov", "17:13", "14 Nov 2023, 17:13"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TranscriptFormats formats(c.locale, QTimeZone(c.zone));

        EXPECT_EQ(formats.weekdayDayMonth(test::tuesdayNight), c.weekdayDayMonth);
        EXPECT_EQ(formats.time(test::tuesdayNight), c.time);
        EXPECT_EQ(formats.dateAndTime(test::tuesdayNight), c.dateAndTime);
    }
}

struct DurationCase {
    QLocale locale;
    double seconds;
    QString shown;
};

// Rounded, not cut off: 12.96 gives 13.0 and 1234.56 gives 1234.6, with no thousands separator.
// German differs only in its decimal comma.
TEST(TranscriptFormatsTest, WritesDurationsWithOneDecimalInTheLocalesNumbers) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const DurationCase cases[] = {
        {english, 3.4, "3.4s"},        {english, 12.96, "13.0s"}, {english, 0, "0.0s"},
        {english, 1234.56, "1234.6s"}, {german, 3.4, "3,4s"},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The zone has no bearing on a length of time; UTC just fills the constructor's argument.
        EXPECT_EQ(TranscriptFormats(c.locale, QTimeZone::utc()).duration(c.seconds), c.shown);
    }
}

} // namespace
} // namespace tolvan
