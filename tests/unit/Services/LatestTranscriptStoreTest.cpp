/*
 * Checks how the latest transcript passes through a preferences store held in memory. Loading
 * trims the outer white space and gives nothing for blank, absent or wrongly typed entries, while
 * saving writes the text as it is. The tests also use the preferences store directly, to plant
 * entries and to see what was really written.
 */
#include "Services/LatestTranscriptStore.h"
#include "Services/InMemoryPreferencesStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in QString's global
// namespace, not in the anonymous one below.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using tolvan::InMemoryPreferencesStore;
using tolvan::LatestTranscriptStore;

namespace {

// Must equal the key that LatestTranscriptStore reads: with another one, the cases expecting
// nothing would pass without testing anything.
const QString key = QStringLiteral("latestTranscriptText");

struct LoadCase {
    const char* name;
    // A callable rather than a value, so that a case can pick the setter and with it the stored
    // type, or store nothing.
    std::function<void(InMemoryPreferencesStore&)> store;
    std::optional<QString> expected;
};

TEST(LatestTranscriptStoreTest, LoadGivesTheStoredStringTrimmedOrNothing) {
    const LoadCase cases[] = {
        {"never held the key", [](auto&) {}, std::nullopt},
        {"empty", [](auto& s) { s.setString(key, QString()); }, std::nullopt},
        {"only spaces", [](auto& s) { s.setString(key, QStringLiteral("   ")); }, std::nullopt},
        {"only line breaks and separators",
         [](auto& s) { s.setString(key, QStringLiteral("\n\r\t\u2028\u2029\u0085\u00a0")); },
         std::nullopt},
        {"trailing space", [](auto& s) { s.setString(key, QStringLiteral("Ship it today. ")); },
         QStringLiteral("Ship it today.")},
        {"surrounding breaks, inner ones kept",
         [](auto& s) { s.setString(key, QStringLiteral("\u3000\nFirst.\nSecond.\u2029")); },
         QStringLiteral("First.\nSecond.")},
        {"zero-width space is not white space",
         [](auto& s) { s.setString(key, QStringLiteral("\u200b")); }, QStringLiteral("\u200b")},
        {"an integer", [](auto& s) { s.setInteger(key, 42); }, std::nullopt},
        {"a bool", [](auto& s) { s.setBool(key, true); }, std::nullopt},
        {"a list of strings", [](auto& s) { s.setStringList(key, {QStringLiteral("text")}); },
         std::nullopt},
    };
    // A fresh store for each case keeps an entry from leaking into the next one.
    for (const LoadCase& c : cases) {
        InMemoryPreferencesStore store;
        c.store(store);
        EXPECT_EQ(LatestTranscriptStore(store).load(), c.expected) << c.name;
    }
}

TEST(LatestTranscriptStoreTest, SaveStoresTheTextUnchangedAndReplacesThePreviousOne) {
    InMemoryPreferencesStore store;
    const LatestTranscriptStore latest(store);
    latest.save(QStringLiteral("First take "));
    latest.save(QStringLiteral(" Second take 👋🏽 "));

    // The raw entry keeps its outer spaces, which shows that trimming happens in load and not in
    // save.
    EXPECT_EQ(store.string(key), QStringLiteral(" Second take 👋🏽 "));
    EXPECT_EQ(latest.load(), QStringLiteral("Second take 👋🏽"));
}

} // namespace
