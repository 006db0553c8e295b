// A writer process is killed at random moments; whatever it saved must be there afterwards, in an
// intact file.
#include "HistoryTestSupport.h"

#include "Models/HistoryStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace tolvan {
namespace {

// The counts the writer printed in full before it died.
QList<int> savedCounts(const QByteArray& output) {
    QList<int> counts;
    // Without a newline lastIndexOf gives -1, so nothing is kept. "1\n2\n3" gives 4, which keeps
    // "1\n2\n" and drops the 3, as it may be the start of a longer number.
    const qsizetype complete = output.lastIndexOf('\n') + 1;
    for (const QByteArray& line : output.left(complete).split('\n')) {
        // The piece after the last newline is empty and would otherwise count as 0, an entry the
        // writer never makes.
        if (!line.isEmpty()) {
            counts.append(line.toInt());
        }
    }
    return counts;
}

TEST(HistoryCrash, EverySaveThatReturnedSurvivesAKill) {
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("history.sqlite"));
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(0, 150);
    // Grows over the rounds, so a later kill must not cost an earlier round's entries either.
    QStringList saved;

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QProcess writer;
        writer.start(QStringLiteral(HISTORY_CRASH_WRITER), {path, QString::number(round)});
        // Waiting for the first output means that one save has returned before the random delay
        // starts.
        ASSERT_TRUE(writer.waitForReadyRead(10'000)) << writer.readAllStandardError().toStdString();
        QThread::msleep(killAfterMs(random));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10'000));
        // Tells the kill from the writer's own exits with 1 or 2.
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit)
            << writer.readAllStandardError().toStdString();
        const QList<int> counts = savedCounts(writer.readAllStandardOutput());
        ASSERT_FALSE(counts.isEmpty());
        for (const int count : counts) {
            saved.append(QStringLiteral("round %1 entry %2").arg(round).arg(count));
        }

        {
            test::RawConnection raw(path);
            EXPECT_EQ(raw.exec(QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
        }
        auto store = test::openOnDisk(path);
        ASSERT_NE(store, nullptr);
        const QStringList stored = test::textsOf(store->history());
        // Only this direction is checked: a save may land just before the kill without its count
        // being printed.
        for (const QString& text : saved) {
            EXPECT_TRUE(stored.contains(text)) << text.toStdString() << " is missing";
        }
    }
}

} // namespace
} // namespace tolvan
