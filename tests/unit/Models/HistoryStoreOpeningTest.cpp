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
    struct stat status {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

TEST(HistoryStoreOpening, CreatesAPrivateFileInTheUsersDataFolder) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    const QString expected = home.filePath(QStringLiteral("data/tolvan/history.sqlite"));
    ASSERT_EQ(HistoryStore::defaultPath(), expected);

    auto store = HistoryStore::openOrTerminate();
    EXPECT_FALSE(store->isStoredInMemoryOnly());
    EXPECT_EQ(modeOf(home.filePath(QStringLiteral("data/tolvan"))), 0700u);
    EXPECT_EQ(modeOf(expected), 0600u);
    store->mainContext().insert(makeEntry(QStringLiteral("private")));
    ASSERT_TRUE(store->mainContext().save());
    store.reset();
    qunsetenv("XDG_DATA_HOME");

    test::RawConnection raw(expected);
    EXPECT_EQ(raw.exec(QStringLiteral("PRAGMA user_version")).toInt(), 10000);
    EXPECT_EQ(raw.exec(QStringLiteral("SELECT text FROM TranscriptEntry")).toString(),
              QStringLiteral("private"));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A well-formed SQLite history of a later schema version, with one row in it.
void writeNewerHistory(const QString& path) {
    test::RawConnection raw(path);
    raw.exec(QStringLiteral("CREATE TABLE TranscriptEntry (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "text TEXT, createdAt INTEGER, duration REAL, source TEXT, "
                            "copiedToClipboard INTEGER, favorite INTEGER, language TEXT)"));
    raw.exec(QStringLiteral("INSERT INTO TranscriptEntry VALUES "
                            "(1, 'later', 0, 1.0, 'engine', 1, 0, 'en')"));
    raw.exec(QStringLiteral("PRAGMA user_version = 20000"));
}

void writeOtherDatabase(const QString& path) {
    test::RawConnection raw(path);
    raw.exec(QStringLiteral("CREATE TABLE notes (body TEXT)"));
}

// What is at a path, to show that opening left it exactly as it was.
QByteArray snapshot(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return "folder: " +
               QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(',').toUtf8();
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

struct UnusableCase {
    const char* name;
    // Returns the path the store is pointed at; `watched` is what must stay untouched.
    std::function<QString(const QDir& root, QString& watched)> prepare;
};

void PrintTo(const UnusableCase& test, std::ostream* out) {
    *out << test.name;
}

class UnusableHistory : public testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableHistory, FallsBackToMemoryAndLeavesTheFileUntouched) {
    QTemporaryDir root;
    QString watched;
    const QString path = GetParam().prepare(QDir(root.path()), watched);
    const QByteArray before = snapshot(watched);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        auto store = HistoryStore::openOrTerminate(path);
        EXPECT_TRUE(store->isStoredInMemoryOnly());
        // Nothing of the first run's history is left in the second.
        EXPECT_TRUE(store->mainContext().entries().isEmpty());
        store->mainContext().insert(makeEntry(QStringLiteral("this run only")));
        EXPECT_TRUE(store->mainContext().save());
        EXPECT_EQ(store->mainContext().entries().size(), 1);
    }
    EXPECT_EQ(snapshot(watched), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, UnusableHistory,
    testing::Values(UnusableCase{"Garbage",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     QByteArray garbage;
                                     for (int i = 0; i < 8192; ++i) {
                                         garbage.append(char((i * 7919) % 251));
                                     }
                                     writeFile(watched, garbage);
                                     return watched;
                                 }},
                    UnusableCase{"TruncatedDatabase",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     {
                                         auto store = test::openOnDisk(watched);
                                         for (int i = 0; i < 200; ++i) {
                                             store->mainContext().insert(makeEntry(
                                                 QStringLiteral("entry %1").arg(i).repeated(20)));
                                         }
                                         store->mainContext().save();
                                     }
                                     QFile file(watched);
                                     file.resize(file.size() / 2);
                                     return watched;
                                 }},
                    UnusableCase{"NewerSchemaVersion",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     writeNewerHistory(watched);
                                     return watched;
                                 }},
                    UnusableCase{"AnotherProgramsDatabase",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     writeOtherDatabase(watched);
                                     return watched;
                                 }},
                    UnusableCase{"FolderInPlaceOfTheFile",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("history.sqlite"));
                                     root.mkdir(QStringLiteral("history.sqlite"));
                                     return watched;
                                 }},
                    UnusableCase{"DataFolderUnderARegularFile",
                                 [](const QDir& root, QString& watched) {
                                     watched = root.filePath(QStringLiteral("share"));
                                     writeFile(watched, "not a folder");
                                     return root.filePath(
                                         QStringLiteral("share/tolvan/history.sqlite"));
                                 }}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

// Without any SQLite driver even the in-memory history cannot be made. The death test runs in a
// fresh process, so no driver has been loaded there before the library path is emptied.
TEST(HistoryStoreOpeningDeathTest, EndsTheProgramWhenNotEvenMemoryWorks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("history.sqlite"));
    EXPECT_DEATH(
        {
            QCoreApplication::setLibraryPaths({root.path()});
            HistoryStore::openOrTerminate(path);
        },
        "Could not create even an in-memory ModelContainer: .+");
}

} // namespace
} // namespace tolvan
