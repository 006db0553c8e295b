/*
 * Checks that the JSON preferences store keeps values with their types, makes its files private to
 * the user, sets aside what it cannot read and survives being killed while writing. The tests work
 * on real files in a temporary directory. Small helpers read, write and inspect those files
 * without the store, so that its work is judged from outside. A test either prepares a file and
 * then opens a store on it, or writes through a store and then looks at the file or opens a second
 * store. Files changed by hand are written before the store under test is opened, since opening
 * alone already narrows permissions and moves bad files aside.
 */
#include "Linux/JsonPreferencesStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// QString belongs to the global namespace, so this overload must stand there too for GoogleTest to
// find it by argument type.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using tolvan::JsonPreferencesStore;
using tolvan::PreferenceValue;

namespace {

// A file that is missing or cannot be opened gives the same empty result as an empty file. Tests
// that care about the difference check for existence separately.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders and replaces earlier content. A failed assertion leaves only this
// helper, not the calling test. The file is closed on return, so a store opened afterwards sees
// all the bytes.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The expectations are not fatal: for broken JSON this records a failure and returns an empty
// object, and the test goes on.
QJsonObject jsonObjectIn(const QString& path) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(readBytes(path), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

// The mask drops the file type from st_mode and keeps the permission bits together with setuid,
// setgid and sticky, so the result can be compared with 0600 directly.
mode_t modeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

class JsonPreferencesStoreTest : public testing::Test {
protected:
    // Must stay above path, whose initialiser uses it: members are initialised in the order of
    // declaration. The directory and its contents are removed with the fixture.
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("tolvan/preferences.json"));
};

TEST_F(JsonPreferencesStoreTest, EveryTypeReadsBackWithItsTypeAfterReopening) {
    // Some entries look alike on purpose, such as true, 1, "1" and "true", so that a lost type
    // shows up. The integer limits need all 64 bits and would not survive a trip through a double.
    // The strings with a NUL inside give their length, 12 and 7, because they would otherwise end
    // at the NUL.
    const std::pair<QString, PreferenceValue> entries[] = {
        {QStringLiteral("true"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("zero"), qint64(0)},
        {QStringLiteral("one"), qint64(1)},
        {QStringLiteral("negative"), qint64(-49)},
        {QStringLiteral("largest"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("smallest"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("beyond 32 bits"), qint64(4294967296)},
        {QStringLiteral("empty string"), QString()},
        {QStringLiteral("string of a number"), QStringLiteral("1")},
        {QStringLiteral("string of a bool"), QStringLiteral("true")},
        {QStringLiteral("odd text"),
         QStringLiteral(
             "Straße café 👋🏽 – “quoted” \"json\" \\ \t tab\nline\u2028sep")},
        {QStringLiteral("nul inside"),
         QString(reinterpret_cast<const QChar*>(u"before\0after"), 12)},
        {QStringLiteral("👋🏽 emoji key"), QStringLiteral("value")},
        {QString(reinterpret_cast<const QChar*>(u"nul\0key"), 7),
         QStringLiteral("value under a key with NUL")},
        {QString(), QStringLiteral("value under the empty key")},
        {QStringLiteral("empty list"), QStringList()},
        {QStringLiteral("list"), QStringList{QStringLiteral("Kubernetes"), QString(),
                                             QStringLiteral("👋🏽"), QStringLiteral("a\nb")}},
    };
    {
        // The inner scope destroys this store before the next one opens, so the values compared
        // below must have come from the file.
        JsonPreferencesStore store(path);
        for (const auto& [key, value] : entries) {
            store.setObject(key, value);
        }
    }
    const JsonPreferencesStore reopened(path);
    for (const auto& [key, value] : entries) {
        EXPECT_EQ(reopened.object(key), value) << key.toStdString();
    }
    // A key never written gives no value at all, which differs from the empty string and the empty
    // list stored above.
    EXPECT_EQ(reopened.object(QStringLiteral("never written")), std::nullopt);
}

TEST_F(JsonPreferencesStoreTest, TypedReadsGiveOnlyTheirOwnType) {
    // Nothing is converted between types: the integer 1 and the string "true" do not read as a
    // true boolean, nor does a one-element list read as a string.
    JsonPreferencesStore store(path);
    store.setBool(QStringLiteral("bool"), true);
    store.setInteger(QStringLiteral("integer"), 1);
    store.setString(QStringLiteral("string"), QStringLiteral("true"));
    store.setStringList(QStringLiteral("list"), {QStringLiteral("true")});

    EXPECT_TRUE(store.boolValue(QStringLiteral("bool")));
    EXPECT_FALSE(store.boolValue(QStringLiteral("integer")));
    EXPECT_FALSE(store.boolValue(QStringLiteral("string")));
    EXPECT_FALSE(store.boolValue(QStringLiteral("missing")));
    EXPECT_EQ(store.integer(QStringLiteral("integer")), 1);
    EXPECT_EQ(store.integer(QStringLiteral("bool")), std::nullopt);
    EXPECT_EQ(store.string(QStringLiteral("string")), QStringLiteral("true"));
    EXPECT_EQ(store.string(QStringLiteral("list")), std::nullopt);
    EXPECT_EQ(store.stringList(QStringLiteral("list")), QStringList{QStringLiteral("true")});
    EXPECT_EQ(store.stringList(QStringLiteral("string")), std::nullopt);
}

TEST_F(JsonPreferencesStoreTest, JsonValuesMapToTypedValues) {
    struct Case {
        const char* json;
        std::optional<PreferenceValue> expected;
    };
    // A number counts as an integer by its value and not its spelling, so 49.0 and 4.9e1 both give
    // 49. A fraction, as in 49.5, gives no value, and neither does 9223372036854775808, one above
    // the largest qint64. An array counts as a string list only if each element is a string; one
    // number, null or nested array makes the whole value unreadable.
    const Case cases[] = {
        {"true", true},
        {"false", false},
        {"2048", qint64(2048)},
        {"-1", qint64(-1)},
        {"49.0", qint64(49)},
        {"4.9e1", qint64(49)},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"1e300", std::nullopt},
        {"49.5", std::nullopt},
        {"\"text\"", QStringLiteral("text")},
        {"\"\\u0000\"", QString(QChar(0))},
        {"[]", QStringList()},
        {"[\"um\", \"uh\"]", QStringList{QStringLiteral("um"), QStringLiteral("uh")}},
        {"[\"um\", 1]", std::nullopt},
        {"[\"um\", null]", std::nullopt},
        {"[[\"um\"]]", std::nullopt},
        {"null", std::nullopt},
        {"{\"nested\": true}", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file and opens a new store on it, so nothing read for the
        // case before is left.
        writeBytes(path, QByteArray("{\"key\": ") + c.json + "}");
        EXPECT_EQ(JsonPreferencesStore(path).object(QStringLiteral("key")), c.expected) << c.json;
    }
}

TEST_F(JsonPreferencesStoreTest, ValuesOfUnknownTypesStayInTheFileAcrossWrites) {
    // Apart from "kept", each of these has a form for which the store returns no value. A write
    // still has to carry them along, or changing one setting would delete the others.
    writeBytes(path, R"({"nested": {"a": [1, 2]}, "fraction": 0.5, "nothing": null,
                        "mixed": ["a", 1], "kept": true})");
    JsonPreferencesStore store(path);
    store.setBool(QStringLiteral("kept"), false);
    store.setString(QStringLiteral("added"), QStringLiteral("new"));

    // Read as plain JSON, because the store itself would give no value for the untouched entries.
    const QJsonObject written = jsonObjectIn(path);
    EXPECT_EQ(written.value(QStringLiteral("nested")).toObject().value(QStringLiteral("a")),
              QJsonArray({1, 2}));
    EXPECT_EQ(written.value(QStringLiteral("fraction")), QJsonValue(0.5));
    EXPECT_TRUE(written.contains(QStringLiteral("nothing")));
    EXPECT_EQ(written.value(QStringLiteral("mixed")), QJsonArray({QStringLiteral("a"), 1}));
    EXPECT_EQ(written.value(QStringLiteral("kept")), QJsonValue(false));
    EXPECT_EQ(written.value(QStringLiteral("added")), QJsonValue(QStringLiteral("new")));
}

TEST_F(JsonPreferencesStoreTest, FirstWriteCreatesAPrivateDirectoryAndFile) {
    JsonPreferencesStore store(path);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath())) << "reading creates nothing";

    store.setBool(QStringLiteral("trimSilence"), false);
    EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);

    // Widens the file to 0644, so that the 0600 found afterwards can only come from the second
    // write.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
    store.setBool(QStringLiteral("trimSilence"), true);
    EXPECT_EQ(modeOf(path), 0600u) << "a rewrite makes the file private again";
}

// Earlier versions, or the user's umask, may have left them readable by others.
TEST_F(JsonPreferencesStoreTest, OpeningNarrowsAFolderAndFileOthersCouldReadToTheUser) {
    writeBytes(path, R"({"trimSilence": false})");
    const QString folder = QFileInfo(path).absolutePath();
    // The folder becomes 0755 and the file 0644. Opening the store has to narrow both with no
    // write in between, and the content must stay readable.
    ASSERT_TRUE(QFile::setPermissions(
        folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));

    JsonPreferencesStore store(path);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(store.boolValue(QStringLiteral("trimSilence")), false);
}

TEST_F(JsonPreferencesStoreTest, AnUnreadableFileReadsAsEmptyAndIsMovedAsideAtOnce) {
    struct Case {
        const char* name;
        QByteArray content;
    };
    // Valid JSON is not enough: the array and the string count as unreadable because the top level
    // must be an object. The empty file is set aside as well. The garbage gives its length because
    // its first byte is a NUL.
    const Case cases[] = {
        {"garbage", QByteArray("\x00\xff not json at all", 19)},
        {"a JSON array", R"(["trimSilence", false])"},
        {"a JSON string", R"("trimSilence")"},
        {"truncated JSON", R"({"trimSilence": false, "customVocabulary": ["Kube)"},
        {"an empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a directory of its own. In a shared one the copy left by the first case
        // would push the next to another name.
        QTemporaryDir scratch;
        const QString file = scratch.filePath(QStringLiteral("preferences.json"));
        writeBytes(file, c.content);

        JsonPreferencesStore store(file);
        EXPECT_EQ(store.object(QStringLiteral("trimSilence")), std::nullopt);
        // Set aside before anything is written, so the user can be told where it is.
        EXPECT_EQ(store.unreadableFileKeptAs(), file + QStringLiteral(".corrupt"));
        EXPECT_EQ(readBytes(file + QStringLiteral(".corrupt")), c.content);
        EXPECT_FALSE(QFileInfo::exists(file));

        // Two writes, because the second one finds a file that the store wrote itself and must not
        // set that aside. The new file holds just these two values.
        store.setBool(QStringLiteral("copyToClipboard"), false);
        store.setBool(QStringLiteral("trimSilence"), true);
        EXPECT_EQ(jsonObjectIn(file), QJsonObject({{QStringLiteral("copyToClipboard"), false},
                                                   {QStringLiteral("trimSilence"), true}}));
        EXPECT_EQ(readBytes(file + QStringLiteral(".corrupt")), c.content);
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".corrupt.1")))
            << "the file is moved aside once";
    }
}

// Covers both a file that does not exist yet and one that reads well; neither may be reported as
// set aside.
TEST_F(JsonPreferencesStoreTest, AReadableOrMissingFileIsKeptNowhereElse) {
    EXPECT_EQ(JsonPreferencesStore(path).unreadableFileKeptAs(), std::nullopt);
    writeBytes(path, R"({"trimSilence": false})");
    EXPECT_EQ(JsonPreferencesStore(path).unreadableFileKeptAs(), std::nullopt);
}

TEST_F(JsonPreferencesStoreTest, EarlierSetAsideCopiesAreKept) {
    writeBytes(path + QStringLiteral(".corrupt"), "first");
    writeBytes(path + QStringLiteral(".corrupt.1"), "second");
    writeBytes(path, "third");

    // The first free name is used: .corrupt and .corrupt.1 are taken, so the third file goes to
    // .corrupt.2 and the older copies keep their content.
    JsonPreferencesStore store(path);
    EXPECT_EQ(store.unreadableFileKeptAs(), path + QStringLiteral(".corrupt.2"));
    store.setBool(QStringLiteral("trimSilence"), false);

    EXPECT_EQ(readBytes(path + QStringLiteral(".corrupt")), "first");
    EXPECT_EQ(readBytes(path + QStringLiteral(".corrupt.1")), "second");
    EXPECT_EQ(readBytes(path + QStringLiteral(".corrupt.2")), "third");
    EXPECT_EQ(jsonObjectIn(path), QJsonObject({{QStringLiteral("trimSilence"), false}}));
}

TEST_F(JsonPreferencesStoreTest, ADirectoryInPlaceOfTheFileIsMovedAsideWithItsContents) {
    // The helper creates parent folders, so this makes a directory at the very path where the
    // store expects its file.
    writeBytes(path + QStringLiteral("/inside.txt"), "kept");

    JsonPreferencesStore store(path);
    EXPECT_EQ(store.object(QStringLiteral("inside.txt")), std::nullopt);
    store.setBool(QStringLiteral("trimSilence"), false);

    EXPECT_EQ(readBytes(path + QStringLiteral(".corrupt/inside.txt")), "kept");
    EXPECT_EQ(jsonObjectIn(path), QJsonObject({{QStringLiteral("trimSilence"), false}}));
}

TEST_F(JsonPreferencesStoreTest, AFileWithoutReadPermissionIsMovedAsideNotOverwritten) {
    // Permission bits do not stop root from reading, so the file would open normally and there
    // would be nothing to test.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const QByteArray content = R"({"trimSilence": false})";
    writeBytes(path, content);
    // The content is valid JSON; only the missing read permission makes it unreadable. Starting
    // empty and writing over it would lose settings that are still good.
    QFile::setPermissions(path, QFile::WriteOwner);

    JsonPreferencesStore store(path);
    EXPECT_EQ(store.object(QStringLiteral("trimSilence")), std::nullopt);
    store.setBool(QStringLiteral("copyToClipboard"), false);

    // The copy has to be made readable again before its content can be compared.
    QFile::setPermissions(path + QStringLiteral(".corrupt"), QFile::ReadOwner);
    EXPECT_EQ(readBytes(path + QStringLiteral(".corrupt")), content);
    EXPECT_EQ(jsonObjectIn(path), QJsonObject({{QStringLiteral("copyToClipboard"), false}}));
}

TEST_F(JsonPreferencesStoreTest, AStoreThatCannotWriteKeepsValuesForThisRun) {
    // A regular file in place of a parent folder makes creating the directory fail for every user,
    // root included, which permission bits would not do.
    writeBytes(home.filePath(QStringLiteral("blocker")), "a file where a directory should be");
    const QString unreachable = home.filePath(QStringLiteral("blocker/tolvan/preferences.json"));

    JsonPreferencesStore store(unreachable);
    store.setString(QStringLiteral("latestTranscriptText"), QStringLiteral("kept in memory"));

    EXPECT_EQ(store.string(QStringLiteral("latestTranscriptText")),
              QStringLiteral("kept in memory"));
    EXPECT_EQ(readBytes(home.filePath(QStringLiteral("blocker"))),
              "a file where a directory should be");
}

TEST_F(JsonPreferencesStoreTest, DefaultPathFollowsXdgConfigHome) {
    // The environment belongs to the whole process, so the value is kept here and set again after
    // both cases.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    EXPECT_EQ(JsonPreferencesStore::defaultFilePath(),
              home.path() + QStringLiteral("/tolvan/preferences.json"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(JsonPreferencesStore::defaultFilePath(),
              QDir::homePath() + QStringLiteral("/.config/tolvan/preferences.json"));
    qputenv("XDG_CONFIG_HOME", saved);
}

// Each state names its own number and carries a payload derived from it, so a file mixing two
// states, or holding half of one, is detected.
QStringList writerState(qint64 number) {
    // For example, 27 gives the text "27" and 20000 times the letter b, since 27 % 26 is 1.
    return {QString::number(number), QString(20000, QChar(char16_t(u'a' + number % 26)))};
}

// Runs in the forked child until SIGKILL ends it. It must never return, or the child would carry
// on with the parent's test code.
[[noreturn]] void writeUntilKilled(const QString& path) {
    JsonPreferencesStore store(path);
    // Counting goes on from the number in the file, so numbers rise from round to round. The file
    // must already hold a state, which the test ensures by writing state 0 first.
    qint64 number = store.stringList(QStringLiteral("state")).value().first().toLongLong();
    for (;;) {
        store.setStringList(QStringLiteral("state"), writerState(++number));
    }
}

TEST_F(JsonPreferencesStoreTest, AWriterKilledAtAnyMomentLeavesACompleteEarlierState) {
    {
        JsonPreferencesStore store(path);
        store.setBool(QStringLiteral("stable"), true);
        store.setStringList(QStringLiteral("state"), writerState(0));
    }
    // The seed appears in the trace of a failure, so the same delays can be used again.
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    // From 0.5 to 30 ms, so that kills fall at different points: before the first write, within
    // one or between two.
    std::uniform_int_distribution<int> delayMicroseconds(500, 30000);
    qint64 lastNumber = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
        const pid_t writer = ::fork();
        ASSERT_NE(writer, -1);
        if (writer == 0) {
            writeUntilKilled(path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);

        // The child has been killed and reaped by now, so nothing writes to the file while it is
        // checked.
        const QJsonObject written = jsonObjectIn(path);
        EXPECT_EQ(written.value(QStringLiteral("stable")), QJsonValue(true));
        const std::optional<QStringList> state =
            JsonPreferencesStore(path).stringList(QStringLiteral("state"));
        ASSERT_TRUE(state.has_value());
        ASSERT_EQ(state->size(), 2);
        const qint64 number = state->first().toLongLong();
        // The expected payload is built again from the number read, so a number from one state
        // with the text of another does not pass.
        EXPECT_EQ(*state, writerState(number));
        // Equal is allowed, because the child may be killed before its first write of the round is
        // complete.
        EXPECT_GE(number, lastNumber) << "never an older state than the last one seen";
        lastNumber = number;
    }
    EXPECT_GT(lastNumber, 0) << "the writer never got a write done";
    // A kill in mid-write may leave the save's own temporary file behind; it never takes the
    // preferences file's place.
    const QStringList entries =
        QDir(QFileInfo(path).absolutePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(entries.contains(QStringLiteral("preferences.json")));
    // Besides the file itself only names with six word characters after the last dot may appear. A
    // set-aside copy ending in .corrupt has seven and would fail, which shows that no round left a
    // file the store could not read.
    for (const QString& entry : entries) {
        EXPECT_TRUE(entry == QStringLiteral("preferences.json") ||
                    QRegularExpression(QStringLiteral("^preferences\\.json\\.\\w{6}$"))
                        .match(entry)
                        .hasMatch())
            << entry.toStdString();
    }
}

} // namespace
