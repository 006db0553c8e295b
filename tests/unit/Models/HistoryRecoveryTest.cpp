// Takes made while the history can't be written: kept in the recovery file, shown, and brought
// into the history once, on real files that really fail.
#include "HistoryTestSupport.h"

#include "Models/HistoryStore.h"
#include "Models/RecoveryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <sys/mount.h>
#include <unistd.h>

namespace tolvan {
namespace {

using test::makeEntry;
using test::textsOf;

const auto recoveryName = QStringLiteral("history-recovery.jsonl");

// A fixed base with one minute per step keeps the times the same in each run: takenAt(2) is
// 1'700'000'120'000 ms.
QDateTime takenAt(int minute) {
    return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + minute * 60'000, Qt::UTC);
}

// A file that is missing or can't be opened looks like an empty one, so a test that needs the
// bytes asserts that there are some.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void setUserVersion(const QString& path, int version) {
    // The connection is a temporary that ends with this statement, so it is gone before a store
    // opens the file.
    test::RawConnection(path).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

int rowCount(const QString& path) {
    // Counts through a connection of its own, so entries that a store lists but has not written
    // don't count.
    return test::RawConnection(path)
        .exec(QStringLiteral("SELECT count(*) FROM TranscriptEntry"))
        .toInt();
}

TEST(HistoryRecovery, WhatWasKeptIsBroughtInOnceOnTheNextCleanOpening) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("history.sqlite"));
    const QString state = root.filePath(QStringLiteral("state"));
    const QString recovery = root.filePath(recoveryName);
    {
        auto store = test::openOnDisk(path);
        store->history().insert(makeEntry(QStringLiteral("already saved"), takenAt(0)));
        ASSERT_TRUE(store->history().save());
    }
    // A newer Tolvan ran on this history; this one must not touch it.
    setUserVersion(path, 20000);
    {
        auto store = HistoryStore::openOrTerminate(path, state);
        TranscriptHistory& history = store->history();
        // The stored version 20000 is above the 10000 this program writes, which is what makes the
        // store refuse the file.
        ASSERT_EQ(history.problem(), HistoryProblem::newerVersion);
        // insert takes the entry over and returns a pointer to it, through which the later changes
        // are made. This one must not be used after deleteEntry.
        TranscriptEntry* deleted = history.insert(makeEntry(QStringLiteral("deleted"), takenAt(1)));
        TranscriptEntry* favorite =
            history.insert(makeEntry(QStringLiteral("favorite"), takenAt(2)));
        TranscriptEntry* edited =
            history.insert(makeEntry(QStringLiteral("before edit"), takenAt(3)));
        // A save follows each change, so the recovery file has to take in an insertion, a
        // favorite, an edit and a deletion one after another. The results are not checked here;
        // isRecoveryKept below is what counts.
        history.save();
        favorite->setFavorite(true);
        history.save();
        edited->setText(QStringLiteral("edited"));
        history.save();
        history.deleteEntry(deleted);
        history.save();
        ASSERT_TRUE(history.isRecoveryKept());
    }
    ASSERT_EQ(rowCount(path), 1) << "the history was left as it was";
    // Held in memory because the first clean opening removes the file, and the second run needs
    // the same bytes again.
    const QByteArray kept = contentsOf(recovery);
    ASSERT_FALSE(kept.isEmpty());

    // The user went back to this version of the history.
    setUserVersion(path, 10000);
    // "deleted" must not come back, and "before edit" must appear with its new text only. The
    // order is not that of the times: "edited" was made with minute 3, "favorite" with minute 2.
    const QStringList expected = {QStringLiteral("already saved"), QStringLiteral("edited"),
                                  QStringLiteral("favorite")};
    for (const char* run : {"first opening", "opening after a crash before the file was removed"}) {
        SCOPED_TRACE(run);
        {
            auto store = HistoryStore::openOrTerminate(path, state);
            TranscriptHistory& history = store->history();
            EXPECT_EQ(history.problem(), HistoryProblem::none);
            // What was imported is already saved, so nothing may be left pending.
            EXPECT_FALSE(history.hasChanges());
            EXPECT_EQ(textsOf(history), expected);
            // The flag has to survive the way through the recovery file, and must not spread to
            // the other entries.
            for (const TranscriptEntry* entry : history.entries()) {
                EXPECT_EQ(entry->favorite(), entry->text() == QStringLiteral("favorite"));
            }
            // Checked while the store is still open: the file goes with the import, not at quit.
            EXPECT_FALSE(QFileInfo::exists(recovery));
        }
        // One row from before plus two imported. It stays 3 in the second run, where the same file
        // is read again, so an entry that is already there must not be added twice.
        EXPECT_EQ(rowCount(path), 3);
        // The import committed, and the file comes back as if the program had died right then.
        QFile restored(recovery);
        // The file is closed, and so written out, at the end of this pass, before the next one
        // opens the store.
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
        restored.write(kept);
    }
}

// The history and its folder on a file system of their own that can be filled to the last byte;
// the recovery folder is elsewhere. Mounting needs root, as in CI.
class FullDisk : public testing::Test {
protected:
    // Declared first because the paths below are built from it. It is also destroyed last, after
    // TearDown has unmounted the file system inside it.
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("data"));
    const QString path = data + QStringLiteral("/tolvan/history.sqlite");
    const QString state = root.filePath(QStringLiteral("state/tolvan"));
    const QString recovery = state + QLatin1Char('/') + recoveryName;
    // TearDown also runs when SetUp skipped the test, so it must know whether there is something
    // to unmount.
    bool mounted_ = false;

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(data));
        // 512 KiB holds the database and a few long takes and is quickly filled. The recovery
        // folder is under root but outside this mount, so it still has room.
        if (mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                  "size=512k,mode=0700") != 0) {
            GTEST_SKIP() << "cannot mount a small file system: " << std::strerror(errno);
        }
        mounted_ = true;
    }

    void TearDown() override {
        if (mounted_) {
            // MNT_DETACH takes the mount out of the tree even if a file on it is still open, where
            // a plain unmount would fail as busy.
            EXPECT_EQ(umount2(QFile::encodeName(data).constData(), MNT_DETACH), 0)
                << std::strerror(errno);
        }
    }

    // Takes every byte that is left.
    void fill() {
        const int descriptor =
            ::open(QFile::encodeName(data + QStringLiteral("/filler")).constData(),
                   O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(descriptor, 0);
        const QByteArray block(4096, 'x');
        // A short write still returns a positive number and goes on; the loop ends when not even a
        // part of a block fits. The single bytes below then use up what is left.
        while (::write(descriptor, block.constData(), size_t(block.size())) > 0) {
        }
        const QByteArray byte(1, 'x');
        while (::write(descriptor, byte.constData(), 1) > 0) {
        }
        // Read before close, which may change errno. It shows that the writes stopped for lack of
        // space and not for another reason.
        EXPECT_EQ(errno, ENOSPC);
        ::close(descriptor);
    }

    // Deleting the filler gives its space back, so the next save can succeed without the store
    // being opened again.
    void makeRoom() { ASSERT_TRUE(QFile::remove(data + QStringLiteral("/filler"))); }

    // Long enough to need new pages in the log.
    static QString take(const char* name) { return QString::fromUtf8(name).repeated(2000); }
};

// One store lives through the whole outage: a save that works, two that fail on the full disk, and
// one after space is back that has to write all that was pending.
TEST_F(FullDisk, AFailedSaveIsShownKeptAndRetriedUntilItLands) {
    auto store = HistoryStore::openOrTerminate(path, state);
    TranscriptHistory& history = store->history();
    history.insert(makeEntry(take("before "), takenAt(0)));
    // Saved before the disk fills, so the database and its table exist and only the new take is at
    // stake. The text is 7 characters repeated 2000 times, 14,000 in all, which can't fit in the
    // free part of one page.
    ASSERT_TRUE(history.save());
    fill();

    // Attached after the good save, so it counts only what the failure causes.
    QSignalSpy told(&history, &TranscriptHistory::problemChanged);
    history.insert(makeEntry(take("full one "), takenAt(1)));
    EXPECT_FALSE(history.save());
    EXPECT_EQ(history.problem(), HistoryProblem::diskFull);
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(history.isRecoveryKept());
    // Beside the history there is no byte left, so the store has to fall back to the state folder.
    EXPECT_EQ(history.recoveryPath(), recovery) << "the history's folder is full as well";

    // The next take retries the first one too.
    history.insert(makeEntry(take("full two "), takenAt(2)));
    EXPECT_FALSE(history.save());
    EXPECT_EQ(textsOf(history).size(), 3) << "every take is still listed";

    makeRoom();
    history.insert(makeEntry(take("with room "), takenAt(3)));
    // This one save has to write three entries: the two that failed and the new one.
    EXPECT_TRUE(history.save());
    EXPECT_EQ(history.problem(), HistoryProblem::none);
    EXPECT_FALSE(history.hasChanges());
    EXPECT_FALSE(QFileInfo::exists(recovery)) << "the history holds what it kept";
    // Closes the store first, so the rows are counted from the file alone: one from before, two
    // from the full disk, one with room.
    store.reset();
    EXPECT_EQ(rowCount(path), 4);
}

// Here the take has to cross two restarts: one with the disk still full, where it must be listed
// and stay kept, and one with room, where it moves into the history.
TEST_F(FullDisk, WhatIsUnsavedAtQuitIsBroughtInWhenThereIsRoomAgain) {
    auto store = HistoryStore::openOrTerminate(path, state);
    store->history().insert(makeEntry(take("before "), takenAt(0)));
    ASSERT_TRUE(store->history().save());
    fill();
    store->history().insert(makeEntry(take("while full "), takenAt(1)));
    store->history().save();
    // Quitting retries once more, in vain.
    store.reset();

    store = HistoryStore::openOrTerminate(path, state);
    EXPECT_EQ(store->history().problem(), HistoryProblem::diskFull)
        << "still full: the kept take is listed and waits";
    EXPECT_EQ(textsOf(store->history()).size(), 2);
    // The disk is still full at this quit too, so the kept take must outlast a run that added
    // nothing new.
    store.reset();

    makeRoom();
    store = HistoryStore::openOrTerminate(path, state);
    EXPECT_EQ(store->history().problem(), HistoryProblem::none);
    EXPECT_EQ(textsOf(store->history()), QStringList({take("before "), take("while full ")}));
    EXPECT_FALSE(QFileInfo::exists(recovery));
    store.reset();
    EXPECT_EQ(rowCount(path), 2);
}

// Both ways of keeping a take are blocked: the full disk stops the history and a recovery file
// beside it, and a plain file stops the fallback folder. The texts can then only be handed to
// whoever listens for changesWouldBeLost.
TEST_F(FullDisk, WhenNeitherFileCanKeepATakeTheTextsAreHandedOnAtQuit) {
    auto store = HistoryStore::openOrTerminate(path, state);
    TranscriptHistory& history = store->history();
    fill();
    // Something that is not a folder stands where the recovery folder would be.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(state).absolutePath()));
    // mkpath made only the parent above, so this creates a regular file under the folder's own
    // name, and no folder can be made there.
    QFile blocker(state);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    history.insert(makeEntry(QStringLiteral("nowhere to go"), takenAt(1)));
    EXPECT_FALSE(history.save());
    EXPECT_EQ(history.problem(), HistoryProblem::diskFull);
    EXPECT_FALSE(history.isRecoveryKept());

    // Attached after the failed save, so the one signal counted comes from saveBeforeQuit.
    QSignalSpy lost(&history, &TranscriptHistory::changesWouldBeLost);
    history.saveBeforeQuit();
    ASSERT_EQ(lost.size(), 1);
    // The signal's first argument is the list of texts that would be lost.
    EXPECT_EQ(lost.at(0).at(0).toStringList(), QStringList({QStringLiteral("nowhere to go")}));
}

// Modes mean nothing to root, so the store runs as an ordinary user in a program of its own.
struct PermissionCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ
    // between cases.
    const char* name;
    // Takes write permission away, or gives it back.
    std::function<void(const QString& folder, const QString& history, bool writable)> set;
    // With only the file read-only, its folder still takes new files and the recovery file goes
    // there. With the folder read-only, it has to go to the state folder.
    bool recoveryBesideHistory;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of PermissionCase.
void PrintTo(const PermissionCase& test, std::ostream* out) {
    *out << test.name;
}

class ReadOnlyHistory : public testing::TestWithParam<PermissionCase> {};

// Runs the probe, as nobody when this is root; gives what it printed, by key.
QHash<QString, QString> probe(const QStringList& arguments) {
    QProcess process;
    if (geteuid() == 0) {
        // --clear-groups drops root's extra groups, which could still grant access. The "--" ends
        // setpriv's own options, so what follows is the program and its arguments.
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--"),
                                  QStringLiteral(HISTORY_STORE_PROBE)} +
                          arguments);
    } else {
        process.start(QStringLiteral(HISTORY_STORE_PROBE), arguments);
    }
    // EXPECT and not ASSERT, since ASSERT returns without a value and can't be used in a function
    // that returns one.
    EXPECT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QHash<QString, QString> printed;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        // Splits at the first space only, so "saved 1" gives "saved" and "1", and a value may
        // contain spaces itself. Empty lines are passed over.
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space > 0) {
            printed.insert(line.left(space), line.mid(space + 1));
        }
    }
    return printed;
}

// Three runs of the probe on the same paths: the first creates the history, the second finds it
// read-only and must keep its take elsewhere, the third can write again and must bring that take
// in.
TEST_P(ReadOnlyHistory, IsLeftAsItIsWhileTakesAreKeptThenBroughtIn) {
    QTemporaryDir root;
    // The probe's user reaches its own folders only.
    ASSERT_TRUE(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ExeOther));
    const QString home = root.filePath(QStringLiteral("home"));
    const QString folder = home + QStringLiteral("/data/tolvan");
    const QString path = folder + QStringLiteral("/history.sqlite");
    const QString state = home + QStringLiteral("/state/tolvan");
    ASSERT_TRUE(QDir().mkpath(home));
    if (geteuid() == 0) {
        // The probe creates its data and state folders itself, so its user has to own the folder
        // above them.
        ASSERT_EQ(chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
    }
    const QHash<QString, QString> first = probe({path, state, QStringLiteral("first"), "0"});
    ASSERT_EQ(first.value(QStringLiteral("saved")), QStringLiteral("1"));

    GetParam().set(folder, path, false);
    // Read after the mode has changed and before the second run, so a difference later can only
    // come from that run.
    const QByteArray before = contentsOf(path);
    const QHash<QString, QString> second = probe({path, state, QStringLiteral("second"), "1"});
    EXPECT_EQ(second.value(QStringLiteral("memory")), QStringLiteral("1"));
    EXPECT_EQ(second.value(QStringLiteral("saved")), QStringLiteral("0"));
    EXPECT_EQ(second.value(QStringLiteral("problem")),
              QString::number(int(HistoryProblem::notWritable)));
    EXPECT_EQ(second.value(QStringLiteral("kept")), QStringLiteral("1"));
    EXPECT_EQ(second.value(QStringLiteral("recovery")),
              (GetParam().recoveryBesideHistory ? folder : state) + QLatin1Char('/') +
                  recoveryName);
    EXPECT_EQ(contentsOf(path), before);
    // A log left here would mean the store had begun to write beside a history it can't change.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-wal")));

    GetParam().set(folder, path, true);
    const QHash<QString, QString> third = probe({path, state, QStringLiteral("third"), "2"});
    EXPECT_EQ(third.value(QStringLiteral("memory")), QStringLiteral("0"));
    EXPECT_EQ(third.value(QStringLiteral("problem")), QStringLiteral("0"));
    EXPECT_EQ(third.value(QStringLiteral("texts")), QStringLiteral("first,second,third"));
    // Looks where the second run said it had put the file: once imported, it must be gone from
    // there.
    EXPECT_FALSE(QFileInfo::exists(second.value(QStringLiteral("recovery"))));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ReadOnlyHistory,
    testing::Values(
        PermissionCase{"ReadOnlyFolder",
                       [](const QString& folder, const QString&, bool writable) {
                           // Read and execute stay, so the history can still be found and read,
                           // but no file can be created in the folder.
                           ASSERT_TRUE(QFile::setPermissions(
                               folder, QFile::ReadOwner | QFile::ExeOwner |
                                           (writable ? QFile::WriteOwner : QFile::Permissions())));
                       },
                       false},
        PermissionCase{"ReadOnlyFile",
                       [](const QString&, const QString& history, bool writable) {
                           // Only the history itself loses its write permission; the folder is
                           // left alone.
                           ASSERT_TRUE(QFile::setPermissions(
                               history, QFile::ReadOwner |
                                            (writable ? QFile::WriteOwner : QFile::Permissions())));
                       },
                       true}),
    [](const testing::TestParamInfo<PermissionCase>& info) { return info.param.name; });

} // namespace
} // namespace tolvan
