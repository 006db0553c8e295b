/*
 * Checks a transcript entry on its own, with no store involved: that it keeps the values it was
 * built with, and that a setter sends its change signal only when the value really differs. One
 * parameterized test takes each writable property through the same three writes, with the signal
 * and the writes supplied by its case. The cases rely on the starting values that makeEntry sets.
 */
#include "Models/TranscriptEntry.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tolvan {
namespace {

// The braces build the entry directly in the caller's object. A QObject can be neither copied nor
// moved, so a named local could not be returned instead.
TranscriptEntry makeEntry() {
    return {QStringLiteral("hello"),
            QDateTime::currentDateTimeUtc(),
            1.5,
            QStringLiteral("apple_speech_transcriber"),
            false,
            false};
}

TEST(TranscriptEntry, KeepsTheSixValuesItWasBuiltWith) {
    // Stockholm is one hour ahead of UTC on this date, so 14:05:06.789 is 13:05:06.789 UTC.
    // QDateTime equality compares the moment and not the zone, which is why the conversion to UTC
    // gets a check of its own.
    const QDateTime createdAt(QDate(2024, 3, 9), QTime(14, 5, 6, 789),
                              QTimeZone(QByteArrayLiteral("Europe/Stockholm")));
    const TranscriptEntry entry(QStringLiteral("hello"), createdAt, 1.25, QStringLiteral("engine"),
                                true, false);

    EXPECT_EQ(entry.text(), QStringLiteral("hello"));
    EXPECT_EQ(entry.createdAt(), createdAt);
    EXPECT_EQ(entry.createdAt().timeSpec(), Qt::UTC);
    EXPECT_EQ(entry.createdAt().time().msec(), 789);
    EXPECT_EQ(entry.duration(), 1.25);
    EXPECT_EQ(entry.source(), QStringLiteral("engine"));
    EXPECT_TRUE(entry.copiedToClipboard());
    EXPECT_FALSE(entry.favorite());
    // An entry that was never inserted into a history has the id 0.
    EXPECT_EQ(entry.id(), 0);
}

// writeSameValue must repeat the value from makeEntry and writeNewValue must differ from it.
// Otherwise the signal counts in the test would not hold.
struct PropertyCase {
    const char* name;
    void (TranscriptEntry::*notify)();
    std::function<void(TranscriptEntry&)> writeSameValue;
    std::function<void(TranscriptEntry&)> writeNewValue;
    std::function<bool(const TranscriptEntry&)> holdsNewValue;
};

void PrintTo(const PropertyCase& test, std::ostream* out) {
    *out << test.name;
}

class TranscriptEntryProperty : public testing::TestWithParam<PropertyCase> {};

TEST_P(TranscriptEntryProperty, NotifiesOnlyARealChange) {
    TranscriptEntry entry = makeEntry();
    QSignalSpy spy(&entry, GetParam().notify);

    GetParam().writeSameValue(entry);
    EXPECT_EQ(spy.count(), 0);

    GetParam().writeNewValue(entry);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(GetParam().holdsNewValue(entry));

    // The new value is now the current one, so writing it again must leave the count at 1.
    GetParam().writeNewValue(entry);
    EXPECT_EQ(spy.count(), 1);
}

// The durations 1.5 and 2.75 are exact in binary, so comparing them for equality is reliable.
INSTANTIATE_TEST_SUITE_P(
    EveryWritableValue, TranscriptEntryProperty,
    testing::Values(PropertyCase{
                        "text", &TranscriptEntry::textChanged,
                        [](TranscriptEntry& e) { e.setText(QStringLiteral("hello")); },
                        [](TranscriptEntry& e) { e.setText(QStringLiteral("hello there")); },
                        [](const TranscriptEntry& e) { return e.text() == "hello there"; }},
                    PropertyCase{"duration", &TranscriptEntry::durationChanged,
                                 [](TranscriptEntry& e) { e.setDuration(1.5); },
                                 [](TranscriptEntry& e) { e.setDuration(2.75); },
                                 [](const TranscriptEntry& e) { return e.duration() == 2.75; }},
                    PropertyCase{"source", &TranscriptEntry::sourceChanged,
                                 [](TranscriptEntry& e) {
                                     // Must stay equal to the source in makeEntry, or this write
                                     // would count as a change.
                                     e.setSource(QStringLiteral("apple_speech_transcriber"));
                                 },
                                 [](TranscriptEntry& e) { e.setSource(QStringLiteral("other")); },
                                 [](const TranscriptEntry& e) { return e.source() == "other"; }},
                    PropertyCase{"copiedToClipboard", &TranscriptEntry::copiedToClipboardChanged,
                                 [](TranscriptEntry& e) { e.setCopiedToClipboard(false); },
                                 [](TranscriptEntry& e) { e.setCopiedToClipboard(true); },
                                 [](const TranscriptEntry& e) { return e.copiedToClipboard(); }},
                    PropertyCase{"favorite", &TranscriptEntry::favoriteChanged,
                                 [](TranscriptEntry& e) { e.setFavorite(false); },
                                 [](TranscriptEntry& e) { e.setFavorite(true); },
                                 [](const TranscriptEntry& e) { return e.favorite(); }}),
    [](const testing::TestParamInfo<PropertyCase>& info) { return info.param.name; });

} // namespace
} // namespace tolvan
