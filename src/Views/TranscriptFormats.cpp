/*
 * Builds three ICU formatters once, for one locale and zone, and reuses them for each time it
 * turns into text. A formatter that could not be built is null, and formatted() then gives an
 * empty text, as it does for an invalid time. Durations go through Qt's locale instead.
 */
#include "Views/TranscriptFormats.h"

#include <QCoreApplication>
#include <QJSEngine>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace tolvan {

namespace {

// Qt knows the user's locale and zone; ICU knows the locale's date patterns.
icu::Locale icuLocale(const QLocale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale converted =
        icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    return U_SUCCESS(status) ? converted : icu::Locale::getRoot();
}

std::unique_ptr<icu::DateFormat> inZone(icu::DateFormat* format, const QTimeZone& zone) {
    std::unique_ptr<icu::DateFormat> owned(format);
    if (owned != nullptr) {
        const QByteArray id = zone.id();
        // The formatter owns the zone from here on. ICU answers an unknown ID with a zone that
        // behaves like GMT, not with null.
        owned->adoptTimeZone(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.toStdString())));
    }
    return owned;
}

std::unique_ptr<icu::DateFormat> fromSkeleton(const icu::Locale& locale, const char* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // The skeleton names the fields; the locale decides their order and punctuation. ICU calls do
    // nothing once status holds a failure, so one check after the last call covers both.
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(skeleton), status);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    return U_SUCCESS(status) ? std::move(format) : nullptr;
}

QString formatted(const icu::DateFormat* format, const QDateTime& time) {
    if (format == nullptr || !time.isValid()) {
        return {};
    }
    icu::UnicodeString text;
    // Both sides count milliseconds since 1970 in UTC, so the formatter's zone decides, not the
    // one in time: 12:00 UTC reads as 13:00 for Berlin in winter.
    format->format(UDate(time.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

TranscriptFormats::TranscriptFormats(const QLocale& locale, const QTimeZone& zone, QObject* parent)
    : QObject(parent)
    , locale_(locale) {
    const icu::Locale dateLocale = icuLocale(locale);
    weekdayDayMonth_ = inZone(fromSkeleton(dateLocale, "EEEdMMM").release(), zone);
    time_ = inZone(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, dateLocale), zone);
    dateAndTime_ = inZone(icu::DateFormat::createDateTimeInstance(
                              icu::DateFormat::kMedium, icu::DateFormat::kShort, dateLocale),
                          zone);
    // A duration is never long enough to need grouping.
    locale_.setNumberOptions(locale_.numberOptions() | QLocale::OmitGroupSeparator);
}

TranscriptFormats::~TranscriptFormats() = default;

TranscriptFormats& TranscriptFormats::user() {
    // The application object owns and deletes the instance, so call this only while that object
    // exists.
    static TranscriptFormats* const instance =
        new TranscriptFormats(QLocale(), QTimeZone::systemTimeZone(), QCoreApplication::instance());
    return *instance;
}

TranscriptFormats* TranscriptFormats::create(QQmlEngine*, QJSEngine*) {
    TranscriptFormats* formats = &user();
    // Otherwise the QML engine could delete an object that C++ still uses and the application
    // owns.
    QJSEngine::setObjectOwnership(formats, QJSEngine::CppOwnership);
    return formats;
}

QString TranscriptFormats::weekdayDayMonth(const QDateTime& time) const {
    return formatted(weekdayDayMonth_.get(), time);
}

QString TranscriptFormats::time(const QDateTime& time) const {
    return formatted(time_.get(), time);
}

QString TranscriptFormats::dateAndTime(const QDateTime& time) const {
    return formatted(dateAndTime_.get(), time);
}

// Stays in seconds however long the take: in English, 75 gives 75.0s and 7.84 gives 7.8s.
QString TranscriptFormats::duration(double seconds) const {
    //: A take's length in seconds, such as 7.8s.
    return tr("%1s").arg(locale_.toString(seconds, 'f', 1));
}

} // namespace tolvan
