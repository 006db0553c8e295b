// Shared by the History and detail screen tests: a store of the test's own, a clipboard that
// remembers, and entries at known times.
#pragma once

#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"
#include "Services/PlatformClipboard.h"
#include "Views/TranscriptFormats.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan::test {

class RecordingClipboard final : public PlatformClipboard {
public:
    void setText(const QString& text) override { texts.append(text); }
    QStringList texts;
};

// 14 November 2023, 22:13:20 UTC, a Tuesday.
inline const QDateTime tuesdayNight = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);

inline std::unique_ptr<HistoryStore> openInMemory() {
    QString error;
    auto store = HistoryStore::openInMemory(error);
    EXPECT_NE(store, nullptr) << error.toStdString();
    return store;
}

// A saved entry created `minutesAfter` the reference time.
inline TranscriptEntry* addEntry(TranscriptHistory& history, const QString& text, int minutesAfter,
                                 bool favorite = false, double duration = 3.4) {
    TranscriptEntry* entry = history.insert(
        std::make_unique<TranscriptEntry>(text, tuesdayNight.addSecs(60 * minutesAfter), duration,
                                          QStringLiteral("pocketsphinx-en-us"), false, favorite));
    EXPECT_TRUE(history.save());
    return entry;
}

inline const TranscriptFormats& usEnglishInUtc() {
    static const TranscriptFormats formats(QLocale(QLocale::English, QLocale::UnitedStates),
                                           QTimeZone::utc());
    return formats;
}

} // namespace tolvan::test
