// Helper for the crash test: saves entries to the history given on the command line, one save
// after another, and prints how many saves have returned, until it is killed.
#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: HistoryCrashWriter HISTORY-FILE ROUND\n");
        return 2;
    }
    auto store = tolvan::HistoryStore::openOrTerminate(
        arguments[1], QFileInfo(arguments[1]).absoluteDir().filePath(QStringLiteral("state")));
    if (store->isStoredInMemoryOnly()) {
        std::fprintf(stderr, "the history file could not be opened\n");
        return 2;
    }
    for (int count = 1;; ++count) {
        store->history().insert(std::make_unique<tolvan::TranscriptEntry>(
            QStringLiteral("round %1 entry %2").arg(arguments[2]).arg(count),
            QDateTime::currentDateTimeUtc(), 1.0, QStringLiteral("apple_speech_transcriber"), true,
            false));
        if (!store->history().save()) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        std::printf("%d\n", count);
        std::fflush(stdout);
    }
}
