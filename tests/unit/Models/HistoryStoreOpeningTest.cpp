/*
 * Checks what opening the history does to the files it finds. A new or usable history must end up
 * readable by its user alone. One that can't be used must stay byte for byte as it was, while the
 * store works in memory and keeps takes in a recovery file. The parameterized cases each prepare
 * one kind of bad path, and one shared test opens it twice, so the second run also shows that the
 * first run's take is found again. The last test covers the point where not even memory works and
 * the program ends.
 */
#include "HistoryTestSupport.h"

#include "Models/HistoryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sys/stat.h>

namespace tolvan {
namespace {

using test::makeEntry;

mode_t modeOf(const QString& path) {
    // Zeroed, so a failed stat gives mode 0, which matches none of the expected modes.
    struct stat status {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // Drops the file type and keeps the permission bits: 0100600, a regular file, becomes 0600.
    return status.st_mode & 07777;
}

TEST(HistoryStoreOpening, CreatesAPrivateFileInTheUsersDataFolder) {
    QTemporaryDir home;
    // Set before defaultPath is asked, so the default location falls inside the temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    const QString expected = home.filePath(QStringLiteral("data/tolvan/history.sqlite"));
    // Has to be an ASSERT: going on with another path would open the real history of whoever runs
    // the tests.
    ASSERT_EQ(HistoryStore::defaultPath(), expected);

    auto store = HistoryStore::openOrTerminate();
    EXPECT_FALSE(store->isStoredInMemoryOnly());
    EXPECT_EQ(modeOf(home.filePath(QStringLiteral("data/tolvan"))), 0700u);
    EXPECT_EQ(modeOf(expected), 0600u);
    store->history().insert(makeEntry(QStringLiteral("private")));
    ASSERT_TRUE(store->history().save());
    store.reset();
    // The environment belongs to the whole process, so the variables must not reach the tests that
    // run after this one.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_STATE_HOME");

    test::RawConnection raw(expected);
    // 10000 is the schema version this program writes; the tests for a newer history use 20000.
    EXPECT_EQ(raw.exec(QStringLiteral("PRAGMA user_version")).toInt(), 10000);
    EXPECT_EQ(raw.exec(QStringLiteral("SELECT text FROM TranscriptEntry")).toString(),
              QStringLiteral("private"));
}

// Earlier versions left the history as the umask made it, and SQLite gives the write-ahead log
// and its index the database's mode: another user could read transcripts from any of them.
TEST(HistoryStoreOpening, NarrowsAHistoryOthersCouldReadToTheUser) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("tolvan"));
    const QString path = folder + QStringLiteral("/history.sqlite");
    // The store is a temporary and is closed at the end of this statement, before the modes are
    // widened.
    test::openOnDisk(path)->history().insert(makeEntry(QStringLiteral("written before")));
    // This makes the folder 0755 and the file below 0644.
    ASSERT_TRUE(QFile::setPermissions(
        folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
    // Another connection keeps a log and an index made with the old mode.
    test::RawConnection other(path);
    other.exec(
        QStringLiteral("INSERT INTO TranscriptEntry (text, createdAt, duration, source, "
                       "copiedToClipboard, favorite) VALUES ('in the log', 0, 1, 's', 0, 0)"));
    // The precondition of the test: if the log were private already, the checks below would prove
    // nothing.
    ASSERT_EQ(modeOf(path + QStringLiteral("-wal")), 0644u);

    auto store = HistoryStore::openOrTerminate(path, root.filePath(QStringLiteral("state")));
    EXPECT_EQ(store->history().problem(), HistoryProblem::none);
    EXPECT_EQ(modeOf(folder), 0700u);
    // The empty suffix stands for the database file itself.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(modeOf(path + QLatin1String(suffix)), 0600u) << suffix;
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A well-formed SQLite history of a later schema version, with one row in it.
void writeNewerHistory(const QString& path) {
    test::RawConnection raw(path);
    // The table has the expected name and one more column, language, so the file is sound and it
    // is the version number that rules it out.
    raw.exec(QStringLiteral("CREATE TABLE TranscriptEntry (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "text TEXT, createdAt INTEGER, duration REAL, source TEXT, "
                            "copiedToClipboard INTEGER, favorite INTEGER, language TEXT)"));
    raw.exec(QStringLiteral("INSERT INTO TranscriptEntry VALUES "
                            "(1, 'later', 0, 1.0, 'engine', 1, 0, 'en')"));
    raw.exec(QStringLiteral("PRAGMA user_version = 20000"));
}

void writeOtherDatabase(const QString& path) {
    test::RawConnection raw(path);
    // Sound SQLite as well, but without a TranscriptEntry table, and with user_version left at
    // SQLite's default of 0.
    raw.exec(QStringLiteral("CREATE TABLE notes (body TEXT)"));
}

// What is at a path, to show that opening left it exactly as it was.
QByteArray snapshot(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        // A folder has no bytes to read, so its list of names stands in; a file created inside it
        // would change the result.
        return "folder: " +
               QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(',').toUtf8();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// One kind of path that the store can't use, with the problem it has to report for it.
struct UnusableCase {
    const char* name;
    // Returns the path the store is pointed at; `watched` is what must stay untouched.
    std::function<QString(const QDir& root, QString& watched)> prepare;
    // Expected right after opening and again after the failed save, which must not replace it with
    // another problem.
    HistoryProblem problem;
    // Whether the recovery file can be beside the history, or goes to the fallback folder.
    bool besideHistory = true;
};

// Gives GoogleTest the case's name to print in place of the raw bytes of the struct.
void PrintTo(const UnusableCase& test, std::ostream* out) {
    *out << test.name;
}

class UnusableHistory : public testing::TestWithParam<UnusableCase> {};

QDateTime takenAt(int minute) {
    return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + minute * 60'000, Qt::UTC);
}

// Both runs use the same path. The first starts with nothing kept and leaves "run 0"; the second
// has to list "run 0" on opening and then adds "run 1".
TEST_P(UnusableHistory, LeavesTheFileUntouchedAndKeepsEveryTakeInTheRecoveryFile) {
    QTemporaryDir root;
    QString watched;
    const QString path = GetParam().prepare(QDir(root.path()), watched);
    const QString recoveryFolder = root.filePath(QStringLiteral("state/tolvan"));
    // Normally the recovery file is beside the history. Where that folder can't exist, it has to
    // be in the folder passed to openOrTerminate.
    const QString recoveryFile =
        GetParam().besideHistory
            ? QFileInfo(path).absoluteDir().filePath(QStringLiteral("history-recovery.jsonl"))
            : QDir(recoveryFolder).filePath(QStringLiteral("history-recovery.jsonl"));
    // Taken after prepare and before the first opening, and compared once both stores are closed,
    // so changes made at quit are caught too.
    const QByteArray before = snapshot(watched);
    QStringList kept;

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        auto store = HistoryStore::openOrTerminate(path, recoveryFolder);
        TranscriptHistory& history = store->history();
        EXPECT_TRUE(store->isStoredInMemoryOnly());
        EXPECT_EQ(history.problem(), GetParam().problem);
        // The History screen lists what earlier runs kept.
        EXPECT_EQ(test::textsOf(history), kept);

        const QString text = QStringLiteral("run %1").arg(run);
        history.insert(makeEntry(text, takenAt(run)));
        // false although the take is kept: save reports on the history, not on the recovery file.
        EXPECT_FALSE(history.save()) << "the history does not hold it";
        EXPECT_EQ(history.problem(), GetParam().problem);
        EXPECT_TRUE(history.isRecoveryKept());
        EXPECT_EQ(history.recoveryPath(), recoveryFile);
        kept.append(text);
    }
    EXPECT_EQ(snapshot(watched), before);
    // The file has to outlast both runs, because the history never took its entries in.
    EXPECT_TRUE(QFileInfo::exists(recoveryFile));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, UnusableHistory,
    testing::Values(UnusableCase{"Garbage",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     QByteArray garbage;
                                     for (int i = 0; i < 8192; ++i) {
                                         // The same bytes in each run: 0, 138, 25 and so on. The
                                         // first is 0, so the file can't begin with SQLite's
                                         // header text, and the largest product, 8191 * 7919,
                                         // still fits an int.
                                         garbage.append(char((i * 7919) % 251));
                                     }
                                     writeFile(watched, garbage);
                                     return watched;
                                 },
                                 HistoryProblem::damaged},
                    UnusableCase{"TruncatedDatabase",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     {
                                         // The inner scope closes the store before the file is
                                         // cut, so the size is that of the finished database.
                                         auto store = test::openOnDisk(watched);
                                         // The texts are 140 to 180 characters long, about 34,000
                                         // together, so they fill several pages and halving the
                                         // file really loses some.
                                         for (int i = 0; i < 200; ++i) {
                                             store->history().insert(makeEntry(
                                                 QStringLiteral("entry %1").arg(i).repeated(20)));
                                         }
                                         store->history().save();
                                     }
                                     QFile file(watched);
                                     // The start of the file stays intact, so it still looks like
                                     // SQLite and the damage lies in the missing pages.
                                     file.resize(file.size() / 2);
                                     return watched;
                                 },
                                 HistoryProblem::damaged},
                    UnusableCase{"NewerSchemaVersion",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     writeNewerHistory(watched);
                                     return watched;
                                 },
                                 HistoryProblem::newerVersion},
                    UnusableCase{"AnotherProgramsDatabase",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     writeOtherDatabase(watched);
                                     return watched;
                                 },
                                 HistoryProblem::otherProgram},
                    UnusableCase{"FolderInPlaceOfTheFile",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     // The folder has the history's own name, so the path exists
                                     // but can't be opened as a file.
                                     root.mkdir(QStringLiteral("history.sqlite"));
                                     return watched;
                                 },
                                 HistoryProblem::folderInPlace},
                    UnusableCase{"DataFolderUnderARegularFile",
                                 [](const QDir& root, QString& watched) {
                                     // Here the file to watch is not the history: "share" is a
                                     // regular file where the path needs a folder, so neither
                                     // share/tolvan nor a recovery file in it can be created. That
                                     // is why besideHistory is false.
                                     watched = root.filePath(QStringLiteral("share"));
                                     writeFile(watched, "not a folder");
                                     return root.filePath(
                                         QStringLiteral("share/tolvan/history.sqlite"));
                                 },
                                 HistoryProblem::folderUnavailable, false}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

// Without any SQLite driver even the in-memory history cannot be made. The death test runs in a
// fresh process, so no driver has been loaded there before the library path is emptied.
TEST(HistoryStoreOpeningDeathTest, EndsTheProgramWhenNotEvenMemoryWorks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("history.sqlite"));
    // The block runs in the child process only, so the emptied library path doesn't reach other
    // tests. The temporary folder has no plugins in it, so Qt finds no SQL driver there. The child
    // has to end with an error and print the message.
    EXPECT_DEATH(
        {
            QCoreApplication::setLibraryPaths({root.path()});
            HistoryStore::openOrTerminate(path, root.path());
        },
        "Could not create even an in-memory history: .+");
}

} // namespace
} // namespace tolvan
