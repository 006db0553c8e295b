/*
 * Checks the recovery file, which holds one JSON record per line and lies beside the history or,
 * when that place can't take it, in a fallback folder. Tests write through append or put raw lines
 * on disk themselves, then read the records of both places back as one list. A separate function
 * reduces such a list to the latest state of each entry. Each fixture test starts with only the
 * history's own folder in place and creates whatever obstacle or fallback folder it needs.
 */
#include "Models/RecoveryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tolvan {
namespace {

// The id stays 0 in each record, so the creation time is what tells one entry from another in
// these tests.
RecoveryRecord snapshot(qint64 createdAt, const QString& text, bool favorite = false) {
    RecoveryRecord record;
    record.row = {.id = 0,
                  .text = text,
                  .createdAt = createdAt,
                  .duration = 1.5,
                  .source = QStringLiteral("pocketsphinx-en-us"),
                  .copiedToClipboard = true,
                  .favorite = favorite};
    return record;
}

// The creation time and the flag are all a deletion needs to be matched with its entry.
RecoveryRecord deletion(qint64 createdAt) {
    RecoveryRecord record;
    record.row.createdAt = createdAt;
    record.deleted = true;
    return record;
}

// Turns deletions into text such as "<deleted 2>", so one string list can check kind and order
// together. The records are not sorted, because their order is part of what is tested.
QStringList textsOf(const std::vector<RecoveryRecord>& records) {
    QStringList texts;
    for (const RecoveryRecord& record : records) {
        texts.append(record.deleted ? QStringLiteral("<deleted %1>").arg(record.row.createdAt)
                                    : record.row.text);
    }
    return texts;
}

// Creates the file if needed but not its folder. The bytes are on disk on return, because the
// QFile closes when it goes out of scope. A failed ASSERT leaves only this helper, not the calling
// test.
void appendBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

class RecoveryFileTest : public testing::Test {
protected:
    QTemporaryDir root;
    const QString history = root.filePath(QStringLiteral("data/tolvan/history.sqlite"));
    const QString fallback = root.filePath(QStringLiteral("state/tolvan"));
    const QString beside = root.filePath(QStringLiteral("data/tolvan/history-recovery.jsonl"));

    // The fallback folder is left missing, so append has to create it when it turns there.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(QFileInfo(history).absolutePath())); }
};

TEST_F(RecoveryFileTest, AnyTextComesBackAsItWasWrittenOneRecordPerLine) {
    const QStringList texts = {
        QStringLiteral("two\nlines and a\r\ncarriage return"),
        QStringLiteral("quotes \" and \\ backslashes, {\"json\": true}"),
        QString::fromUtf8(
            "emoji 👩🏽‍💻 and flags 🇸🇪, combining e\u0301, RTL שלום"),
        QString::fromUtf16(u"line\u2028separator and paragraph\u2029separator"),
        QString(QChar(0)) + QStringLiteral("a NUL first, then a tab\t"),
        QString(),
    };
    RecoveryFile file(history, fallback);
    std::vector<RecoveryRecord> written;
    for (int i = 0; i < texts.size(); ++i) {
        // Creation times run from 1000 to 1005, which makes these six separate entries.
        written.push_back(snapshot(1000 + i, texts[i]));
    }
    ASSERT_EQ(file.append(written), HistoryProblem::none);

    QFile raw(beside);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The first text alone contains two newlines. The count matches the six records only if line
    // breaks inside a text are escaped.
    EXPECT_EQ(raw.readAll().count('\n'), texts.size()) << "one line per record";
    // A new object does the reading, so nothing can come from what the writing one remembers.
    EXPECT_EQ(textsOf(RecoveryFile(history, fallback).read()), texts);
}

TEST_F(RecoveryFileTest, ALineTornByACrashIsSkippedAndLaterRecordsStartOnTheirOwnLine) {
    RecoveryFile file(history, fallback);
    ASSERT_EQ(file.append({snapshot(1, QStringLiteral("before"))}), HistoryProblem::none);
    // The line ends inside its text, with no closing quote and no newline. The next append must
    // first start a new line, or "after" would be glued to the torn record and lost with it.
    appendBytes(beside, R"({"createdAt":2,"writtenAt":1,"text":"torn aw)");
    ASSERT_EQ(file.append({snapshot(3, QStringLiteral("after"))}), HistoryProblem::none);

    EXPECT_EQ(textsOf(file.read()),
              QStringList({QStringLiteral("before"), QStringLiteral("after")}));
}

TEST_F(RecoveryFileTest, IsTheUsersAloneBesideTheHistory) {
    RecoveryFile file(history, fallback);
    ASSERT_EQ(file.append({snapshot(1, QStringLiteral("private"))}), HistoryProblem::none);
    EXPECT_EQ(file.path(), beside);
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(beside).constData(), &status), 0);
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky, so exactly read and write for the owner must remain.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(RecoveryFileTest, GoesToTheFallbackFolderWhenTheHistorysFolderCantTakeIt) {
    // A folder where the file should be fails for root as for anyone.
    ASSERT_TRUE(QDir().mkpath(beside));
    RecoveryFile file(history, fallback);
    ASSERT_EQ(file.append({snapshot(1, QStringLiteral("kept elsewhere"))}), HistoryProblem::none);

    EXPECT_EQ(file.path(), QDir(fallback).filePath(QStringLiteral("history-recovery.jsonl")));
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(fallback).constData(), &status), 0);
    // append made this folder itself, so its owner-only mode is part of what is tested.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(textsOf(RecoveryFile(history, fallback).read()),
              QStringList({QStringLiteral("kept elsewhere")}));
}

TEST_F(RecoveryFileTest, SaysWhyWhenNeitherPlaceCanTakeIt) {
    ASSERT_TRUE(QDir().mkpath(beside));
    // With a folder standing in both places neither file can be opened, and append must name that
    // reason.
    ASSERT_TRUE(QDir().mkpath(QDir(fallback).filePath(QStringLiteral("history-recovery.jsonl"))));
    RecoveryFile file(history, fallback);
    EXPECT_EQ(file.append({snapshot(1, QStringLiteral("nowhere"))}), HistoryProblem::folderInPlace);
}

TEST_F(RecoveryFileTest, RecordsOfBothPlacesAreReadInTheOrderTheyWereWritten) {
    const QString inFallback = QDir(fallback).filePath(QStringLiteral("history-recovery.jsonl"));
    ASSERT_TRUE(QDir().mkpath(fallback));
    // An earlier run wrote beside the history, a later one in the fallback folder, and the
    // earliest one there too.
    appendBytes(inFallback, R"({"createdAt":1,"writtenAt":100,"text":"first"})"
                            "\n"
                            R"({"createdAt":1,"writtenAt":300,"text":"third"})"
                            "\n");
    // Reading one file after the other would put "third" next to "first". The records have to be
    // merged by writtenAt, 100, 200 and 300, since createdAt is 1 in all three and can't decide.
    appendBytes(beside, R"({"createdAt":1,"writtenAt":200,"text":"second"})"
                        "\n");

    EXPECT_EQ(
        textsOf(RecoveryFile(history, fallback).read()),
        QStringList({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
}

TEST(RecoveryRecords, TheLatestStateOfEachEntryWinsInTheOrderEntriesFirstAppear) {
    const std::vector<RecoveryRecord> records = {
        snapshot(1, QStringLiteral("one")),         snapshot(2, QStringLiteral("two")),
        snapshot(1, QStringLiteral("one, edited")), deletion(2),
        snapshot(3, QStringLiteral("three")),       deletion(4),
    };
    // Entry 1 keeps its first position but takes its edited text, and entry 2 keeps its position
    // as a deletion. The deletion of 4 stays in the list although no snapshot came before it.
    const std::vector<RecoveryRecord> latest = latestStates(records);
    EXPECT_EQ(textsOf(latest),
              QStringList({QStringLiteral("one, edited"), QStringLiteral("<deleted 2>"),
                           QStringLiteral("three"), QStringLiteral("<deleted 4>")}));
}

TEST_F(RecoveryFileTest, RemovingEmptiesBothPlaces) {
    ASSERT_TRUE(QDir().mkpath(fallback));
    appendBytes(QDir(fallback).filePath(QStringLiteral("history-recovery.jsonl")),
                R"({"createdAt":1,"writtenAt":1,"text":"a"})"
                "\n");
    RecoveryFile file(history, fallback);
    // This record goes beside the history, so both places hold one before the removal.
    ASSERT_EQ(file.append({snapshot(2, QStringLiteral("b"))}), HistoryProblem::none);
    file.remove();
    EXPECT_TRUE(file.read().empty());
}

} // namespace
} // namespace tolvan
