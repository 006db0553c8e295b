// The transcript detail screen's state: reading and editing, what Done keeps, copying, and going
// back in the middle of an edit.
#include "Views/TranscriptDetailState.h"

#include "Models/TranscriptHistory.h"
#include "Models/TranscriptHistoryModel.h"

#include "HistoryTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace tolvan {
namespace {

using test::addEntry;

// Each test begins with one stored entry open for reading. The order of the fields matters:
// history refers into store, and detail is built on history and clipboard, so both must come
// before it and outlive it.
class TranscriptDetailStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        entry = addEntry(history, stored, 0);
        detail.open(entry);
    }

    // Works only from the reading state, since the toggle would otherwise end the edit. The draft
    // is set second because starting an edit fills it with the stored text.
    void edit(const QString& text) {
        detail.toggleEditing();
        detail.setDraft(text);
    }

    const QString stored = QStringLiteral("The stored text.");
    std::unique_ptr<HistoryStore> store = test::openInMemory();
    TranscriptHistory& history = store->history();
    test::RecordingClipboard clipboard;
    TranscriptDetailState detail{history, clipboard};
    TranscriptEntry* entry = nullptr;
};

TEST_F(TranscriptDetailStateTest, EditStartsWithTheFullTextInAFocusedEditor) {
    EXPECT_FALSE(detail.isEditing());
    EXPECT_EQ(detail.currentText(), stored);

    detail.toggleEditing();

    EXPECT_TRUE(detail.isEditing());
    EXPECT_TRUE(detail.editorFocused());
    EXPECT_EQ(detail.draft(), stored);
    detail.setDraft(QStringLiteral("typing"));
    // While editing, the shown text follows the draft; the entry keeps its own until Done.
    EXPECT_EQ(detail.currentText(), "typing");
    EXPECT_EQ(entry->text(), stored);
}

// One edit: the draft typed over the stored text, and what the entry must hold after Done.
struct EditCase {
    const char* name;
    QString draft;
    QString storedAfterDone;
};

TEST_F(TranscriptDetailStateTest, DoneKeepsOnlyAChangedTextThatIsNotBlank) {
    const EditCase cases[] = {
        {"unchanged: nothing saved", stored, stored},
        {"spaces and line breaks only: the old text stays", " \n\t \n", stored},
        {"empty: the old text stays", "", stored},
        {"leading and trailing spaces are kept as typed", "  New words. \n", "  New words. \n"},
        {"a plain change", "Changed.", "Changed."},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back what the case before may have changed and saves it, so that hasChanges()
        // starts out false. The spy comes after this, or it would count the reset as well.
        entry->setText(stored);
        ASSERT_TRUE(history.save());
        QSignalSpy textChanges(entry, &TranscriptEntry::textChanged);
        edit(c.draft);

        // The second toggle is Done.
        detail.toggleEditing();

        EXPECT_FALSE(detail.isEditing());
        EXPECT_FALSE(detail.editorFocused());
        EXPECT_EQ(entry->text(), c.storedAfterDone);
        EXPECT_EQ(detail.currentText(), c.storedAfterDone);
        // A kept draft changes the entry exactly once, as "Changed." does; an unchanged or blank
        // one must not signal at all.
        EXPECT_EQ(textChanges.count(), c.storedAfterDone == stored ? 0 : 1);
        // Done saves by itself, so nothing is left pending even when the text changed.
        EXPECT_FALSE(history.hasChanges());
    }
}

TEST_F(TranscriptDetailStateTest, CopyWhileEditingCopiesTheDraftButSavesOnlyTheCopiedMark) {
    edit(QStringLiteral("unsaved draft"));

    detail.copy();

    EXPECT_EQ(clipboard.texts, QStringList({"unsaved draft"}));
    EXPECT_TRUE(entry->copiedToClipboard());
    EXPECT_EQ(entry->text(), stored);
    // The copied mark is saved at once, while the draft stays out of the entry and the edit goes
    // on.
    EXPECT_FALSE(history.hasChanges());
    EXPECT_TRUE(detail.isEditing());
}

TEST_F(TranscriptDetailStateTest, SharingByCopyCopiesTheShownTextAndMarksNothing) {
    detail.copyToShare();
    edit(QStringLiteral("draft"));
    detail.copyToShare();

    // The first copy is made while reading and gives the stored text, the second during the edit
    // and gives the draft.
    EXPECT_EQ(clipboard.texts, QStringList({stored, "draft"}));
    EXPECT_FALSE(entry->copiedToClipboard());
}

TEST_F(TranscriptDetailStateTest, GoingBackMidEditDropsTheDraft) {
    edit(QStringLiteral("abandoned"));

    // Leaving the edit this way, rather than by the toggle, stores nothing and lets go of the
    // entry, which itself lives on and can be opened again.
    detail.close();

    EXPECT_EQ(entry->text(), stored);
    EXPECT_FALSE(history.hasChanges());
    EXPECT_EQ(detail.entry(), nullptr);
    EXPECT_FALSE(detail.isEditing());
    EXPECT_FALSE(detail.editorFocused());
    EXPECT_EQ(detail.draft(), QString());

    // Opened again, it reads the stored text.
    detail.open(entry);
    EXPECT_EQ(detail.currentText(), stored);
    EXPECT_FALSE(detail.isEditing());
}

TEST_F(TranscriptDetailStateTest, ASavedEditShowsInTheHistoryListAtOnce) {
    TranscriptHistoryModel list(history);
    // Watching from before the edit starts, the spy shows that starting it and typing leave the
    // row alone: the one change comes from Done.
    QSignalSpy rowChanges(&list, &QAbstractItemModel::dataChanged);
    edit(QStringLiteral("Edited in detail."));

    detail.toggleEditing();

    EXPECT_EQ(list.data(list.index(0), TranscriptHistoryModel::TextRole).toString(),
              "Edited in detail.");
    EXPECT_EQ(rowChanges.count(), 1);
}

TEST_F(TranscriptDetailStateTest, ShowsAChangeMadeElsewhereWhileReading) {
    QSignalSpy shown(&detail, &TranscriptDetailState::currentTextChanged);

    // Set on the entry directly, past the detail state, which must pick it up from the entry and
    // announce it once.
    entry->setText(QStringLiteral("Changed on the Record screen."));

    EXPECT_EQ(detail.currentText(), "Changed on the Record screen.");
    EXPECT_EQ(shown.count(), 1);
}

} // namespace
} // namespace tolvan
