// Helper for the permission tests, run as an ordinary user: opens the history given on the command
// line, saves one take and prints what the store says, one "key value" per line.
#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <algorithm>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    if (arguments.size() != 5) {
        QTextStream(stderr)
            << "usage: HistoryStoreProbe HISTORY-FILE RECOVERY-FOLDER TEXT MINUTE\n";
        return 2;
    }
    auto store = tolvan::HistoryStore::openOrTerminate(arguments[1], arguments[2]);
    tolvan::TranscriptHistory& history = store->history();
    out << "memory " << int(store->isStoredInMemoryOnly()) << '\n';
    history.insert(std::make_unique<tolvan::TranscriptEntry>(
        arguments[3],
        QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + arguments[4].toLongLong() * 60'000,
                                       Qt::UTC),
        1.0, QStringLiteral("pocketsphinx-en-us"), true, false));
    out << "saved " << int(history.save()) << '\n';
    out << "problem " << int(history.problem()) << '\n';
    out << "kept " << int(history.isRecoveryKept()) << '\n';
    out << "recovery " << history.recoveryPath() << '\n';
    QStringList texts;
    for (const tolvan::TranscriptEntry* entry : history.entries()) {
        texts.append(entry->text());
    }
    std::sort(texts.begin(), texts.end());
    out << "texts " << texts.join(QLatin1Char(',')) << '\n';
    return 0;
}
