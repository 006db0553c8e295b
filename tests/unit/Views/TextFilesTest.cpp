// The share menu's text files: written whole, as UTF-8, or not at all.
#include "Views/TextFiles.h"

#include "HistoryTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

// A file that can't be opened reads as a null string, which equals an empty one, so the text
// expected of it must not be empty. Without QIODevice::Text the line breaks arrive as stored, and
// a "\r\n" would not match "\n".
QString contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(TextFilesTest, WritesTheTextAsUtf8ReplacingTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Transcripts.txt"));
    // In UTF-8 é takes two bytes and ☕ three, so another encoding would not read back the same.
    const QString text = QStringLiteral("Nov 14, 2023\nCafé ☕\n\nsecond");

    // An empty answer means success; on failure the answer carries text.
    EXPECT_EQ(TextFiles::write(QUrl::fromLocalFile(path), QStringLiteral("an older, longer text")),
              QString());
    EXPECT_EQ(TextFiles::write(QUrl::fromLocalFile(path), text), QString());

    EXPECT_EQ(contents(path), text);
}

// Qt's own file dialog names a file it is to create by its bare path.
TEST(TextFilesTest, TakesABareAbsolutePathForALocalFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Transcript.txt"));

    // Made from a path such as /tmp/x/Transcript.txt, this URL has no scheme, and isLocalFile() is
    // false for it.
    EXPECT_EQ(TextFiles::write(QUrl(path), QStringLiteral("text")), QString());

    EXPECT_EQ(contents(path), "text");
}

TEST(TextFilesTest, SaysWhyAFileCouldNotBeWritten) {
    QTemporaryDir folder;
    // The folder "missing" is never created, so the file has nowhere to go.
    const QUrl missingFolder =
        QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing/Transcripts.txt")));

    EXPECT_NE(TextFiles::write(missingFolder, QStringLiteral("text")), QString());
    EXPECT_NE(
        TextFiles::write(QUrl(QStringLiteral("https://example.org/a.txt")), QStringLiteral("text")),
        QString());
}

TEST(TextFilesTest, SuggestsTheNameInTheDocumentsFolder) {
    const QUrl suggested = TextFiles::suggestedFile(QStringLiteral("Transcript.txt"));

    EXPECT_TRUE(suggested.isLocalFile());
    EXPECT_EQ(suggested.fileName(), "Transcript.txt");
}

} // namespace
} // namespace tolvan
