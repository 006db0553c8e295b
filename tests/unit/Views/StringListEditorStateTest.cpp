// The word-list editor: adding a trimmed entry unless it is blank or already there in any case,
// removing chosen rows in one write, the count header, and the reset to the given list.
#include "Views/StringListEditorState.h"

#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

// Checks an editor for one string list in the settings: adding, removing, counting and resetting
// entries. Each test sets the list through AppSettings, acts through the editor and then compares
// the list, the stored copy and the number of change signals. Two editors work on the same
// settings, one with a list to reset to and one without, so a change through either is seen by
// both. The printer sits in the global namespace, where GoogleTest's lookup for Qt's list type
// finds it.
void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace tolvan {
namespace {

// Getter, setter and change signal of the list to edit. The editor reaches the settings through
// these three, so it isn't tied to the vocabulary.
const StringListEditorState::Binding vocabularyBinding{&AppSettings::customVocabulary,
                                                       &AppSettings::setCustomVocabulary,
                                                       &AppSettings::customVocabularyChanged};
const StringListEditorState::Texts texts{QStringLiteral("Custom vocabulary"),
                                         QStringLiteral("Add a name or term"),
                                         QStringLiteral("Names and jargon…")};
// Order and case count when a list is compared with this one.
const QStringList defaultList{"um", "uh", "umm"};

class StringListEditorStateTest : public ::testing::Test {
protected:
    // The list as the next launch reads it from the store.
    QStringList stored() const {
        // A new AppSettings on a copy of the store has to read the list afresh, so a value held
        // only in the memory of settings would not show up. The copy also keeps this check from
        // touching the original store.
        InMemoryPreferencesStore copy = preferences;
        return AppSettings(copy).customVocabulary();
    }

    InMemoryPreferencesStore preferences;
    AppSettings settings{preferences};
    // Has no list to go back to, unlike the next one, which resets to defaultList.
    StringListEditorState editor{settings, vocabularyBinding, texts, std::nullopt};
    StringListEditorState resettable{settings, vocabularyBinding, texts, defaultList};
};

struct AddCase {
    const char* name;
    QStringList before;
    QString typed;
    QStringList after;
};

// Trimming comes before the comparison, so " KUBERNETES " counts as a duplicate of "Kubernetes".
// The comparison ignores case beyond ASCII too, as "åSA" against "Åsa" shows.
TEST_F(StringListEditorStateTest, AddsTheTrimmedEntryAtTheEndUnlessBlankOrThereInAnyCase) {
    const AddCase cases[] = {
        {"trimmed", {}, QStringLiteral("  Kubernetes  "), {"Kubernetes"}},
        {"line breaks and tabs trimmed",
         {"Tolvan"},
         QStringLiteral("\n\tPostgreSQL \n"),
         {"Tolvan", "PostgreSQL"}},
        {"at the end, not sorted",
         {"zebra", "yak"},
         QStringLiteral("aardvark"),
         {"zebra", "yak", "aardvark"}},
        {"inner spaces kept", {}, QStringLiteral(" New York "), {"New York"}},
        {"only spaces", {"Um"}, QStringLiteral("   \n "), {"Um"}},
        {"empty", {"Um"}, QString(), {"Um"}},
        {"duplicate in another case", {"Um"}, QStringLiteral("um"), {"Um"}},
        {"duplicate once trimmed", {"Kubernetes"}, QStringLiteral(" KUBERNETES "), {"Kubernetes"}},
        {"accented duplicate", {"Åsa"}, QStringLiteral("åSA"), {"Åsa"}},
        // Entries already there are never normalised.
        {"others left as they are",
         {" spaced ", "Dup", "dup"},
         QStringLiteral("new"),
         {" spaced ", "Dup", "dup", "new"}},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setCustomVocabulary(c.before);
        // Made after the starting list is set, so it counts only what add() writes.
        QSignalSpy writes(&settings, &AppSettings::customVocabularyChanged);
        editor.setNewItem(c.typed);

        editor.add();

        EXPECT_EQ(settings.customVocabulary(), c.after);
        EXPECT_EQ(stored(), c.after);
        // A refused entry must not write at all, not even the same list again.
        EXPECT_EQ(writes.count(), c.after == c.before ? 0 : 1);
        // Emptied after every attempt.
        EXPECT_EQ(editor.newItem(), QString());
        EXPECT_FALSE(editor.canAdd());
    }
}

TEST_F(StringListEditorStateTest, TheAddButtonWaitsForSomethingBesidesWhiteSpace) {
    QSignalSpy changes(&editor, &StringListEditorState::newItemChanged);
    const std::pair<QString, bool> typed[] = {
        {QString(), false},
        {QStringLiteral("  "), false},
        {QStringLiteral(" \n\t"), false},
        {QStringLiteral(" x"), true},
        {QStringLiteral("Tolvan"), true},
    };
    for (const auto& [text, canAdd] : typed) {
        SCOPED_TRACE(text.toStdString());
        editor.setNewItem(text);
        EXPECT_EQ(editor.canAdd(), canAdd);
    }
    // Five texts are set but only 4 changes arrive, because the first is empty and so was the
    // field.
    EXPECT_EQ(changes.count(), 4);
}

// Rows are positions in the list as it was before the call. Removing 3, 0 and 2 from a, b, c, d
// leaves b, whereas deleting one by one in that order would shift the later positions and take the
// wrong entry.
TEST_F(StringListEditorStateTest, RemovesTheChosenRowsInOneWrite) {
    struct RemoveCase {
        const char* name;
        QList<int> rows;
        QStringList after;
        int writes;
    };
    // Row 4 is just past the end of four entries and is skipped like -1, while the valid row 0
    // beside them is still removed. An empty choice writes nothing.
    const RemoveCase cases[] = {
        {"one row", {1}, {"a", "c", "d"}, 1},
        {"several rows, in any order", {3, 0, 2}, {"b"}, 1},
        {"a row chosen twice", {2, 2}, {"a", "b", "d"}, 1},
        {"positions outside the list are skipped", {-1, 4, 0}, {"b", "c", "d"}, 1},
        {"nothing chosen", {}, {"a", "b", "c", "d"}, 0},
        {"every row", {0, 1, 2, 3}, {}, 1},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setCustomVocabulary({"a", "b", "c", "d"});
        QSignalSpy writes(&settings, &AppSettings::customVocabularyChanged);

        editor.remove(c.rows);

        EXPECT_EQ(settings.customVocabulary(), c.after);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(writes.count(), c.writes);
    }
}

TEST_F(StringListEditorStateTest, TheHeaderCountsTheEntries) {
    // An empty list has no header at all, and a single entry takes the singular.
    const std::pair<QStringList, QString> cases[] = {
        {{}, QString()},
        {{"Um"}, QStringLiteral("1 entry")},
        {{"a", "b"}, QStringLiteral("2 entries")},
        {{"a", "b", "c"}, QStringLiteral("3 entries")},
    };
    for (const auto& [list, header] : cases) {
        SCOPED_TRACE(header.toStdString());
        settings.setCustomVocabulary(list);
        EXPECT_EQ(editor.countHeader(), header);
        EXPECT_EQ(editor.count(), list.size());
    }
}

TEST_F(StringListEditorStateTest, TheListIsFollowedWhereverItChanges) {
    QSignalSpy changes(&editor, &StringListEditorState::itemsChanged);

    settings.setCustomVocabulary({"Tolvan"});
    editor.setNewItem(QStringLiteral("Qt"));
    editor.add();

    EXPECT_EQ(editor.items(), (QStringList{"Tolvan", "Qt"}));
    // One change comes from the settings directly and one from add(). Typing into the field
    // changes no items and adds none.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(StringListEditorStateTest, ResetRestoresTheGivenListExactlyAndOnlyWhenItDiffers) {
    settings.setCustomVocabulary(defaultList);
    EXPECT_FALSE(resettable.canReset());

    // Each list differs from the default in one way: an entry missing, another order, another
    // case, an entry too many, or nothing left at all.
    const QStringList changed[] = {
        {"um", "uh"}, {"uh", "um", "umm"}, {"Um", "uh", "umm"}, {"um", "uh", "umm", "er"}, {},
    };
    for (const QStringList& list : changed) {
        SCOPED_TRACE(list.join(u',').toStdString());
        settings.setCustomVocabulary(list);
        // Stops the test if there is nothing to reset, since the checks after reset() would then
        // prove nothing.
        ASSERT_TRUE(resettable.canReset());

        resettable.reset();

        EXPECT_EQ(settings.customVocabulary(), defaultList);
        EXPECT_EQ(stored(), defaultList);
        EXPECT_FALSE(resettable.canReset());
    }
}

TEST_F(StringListEditorStateTest, WithoutAListToResetToThereIsNoReset) {
    settings.setCustomVocabulary({"Tolvan"});
    EXPECT_FALSE(editor.canReset());

    // Called although canReset() is false: it must leave the list alone and not empty it.
    editor.reset();

    EXPECT_EQ(settings.customVocabulary(), (QStringList{"Tolvan"}));
}

} // namespace
} // namespace tolvan
