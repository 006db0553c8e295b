// The History screen's state: what the list shows, the empty states, favourites and copying,
// deletion with its undo window, and the export.
#include "Views/HistoryViewState.h"

#include "Models/TranscriptHistory.h"
#include "Models/TranscriptHistoryModel.h"

#include "HistoryTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using test::addEntry;

// Short enough to wait out in a test, long enough to act within on a busy machine.
constexpr auto kUndoWindow = 400ms;

// The texts in the order of the rows, after search, favourites filter and pending deletion have
// had their effect, so one comparison covers both which entries are listed and where.
QStringList listedTexts(const HistoryViewState& history) {
    QStringList texts;
    for (const TranscriptEntry* entry : history.listedEntries()) {
        texts.append(entry->text());
    }
    return texts;
}

// Drives the state directly, without a window or QML. Tests fill the store, build the state with
// makeHistory(), call it as the screen would, and then look at both the listed rows and the store:
// a pending deletion changes the first at once and the second only when it becomes final.
class HistoryViewStateTest : public ::testing::Test {
protected:
    // Left to each test rather than done in a set-up, so that entries can be stored before the
    // state exists and formats other than US English in UTC can be given.
    std::unique_ptr<HistoryViewState>
    makeHistory(const TranscriptFormats& formats = test::usEnglishInUtc()) {
        return std::make_unique<HistoryViewState>(transcripts, clipboard, formats, kUndoWindow);
    }

    // The state built by a test is a local of that test, so it is destroyed before the store and
    // the clipboard it refers to.
    std::unique_ptr<HistoryStore> store = test::openInMemory();
    TranscriptHistory& transcripts = store->history();
    test::RecordingClipboard clipboard;
};

// One row of the filter table. The name is traced with every check, so a failure tells which row
// it came from; the expected texts are given newest first.
struct FilterCase {
    const char* name;
    QString searchText;
    bool favoritesOnly;
    QStringList listed;
};

TEST_F(HistoryViewStateTest, ListsWhatTheSearchAndTheFavouritesFilterKeep) {
    addEntry(transcripts, QStringLiteral("Meeting notes for Monday"), 0, true);
    addEntry(transcripts, QStringLiteral("café au lait"), 1);
    addEntry(transcripts, QStringLiteral("Grocery list: milk, eggs"), 2, true);
    addEntry(transcripts, QStringLiteral("nospace"), 3);
    addEntry(transcripts, QStringLiteral("Die Straße"), 4);
    // The same word written with a combining accent.
    addEntry(transcripts, QStringLiteral("cafe\u0301 noir"), 5);
    // The entries are added one minute apart, so newest first is the reverse of the order above.
    const QString all[] = {"cafe\u0301 noir",          "Die Straße",   "nospace",
                           "Grocery list: milk, eggs", "café au lait", "Meeting notes for Monday"};
    auto history = makeHistory();

    // Matching ignores case but respects accents, and a composed and a decomposed é count as the
    // same letter. Thus "e" finds neither café, even where the accent is a separate character
    // after a plain e. Spaces are searched as typed: " " drops only "nospace", and " meeting"
    // finds nothing because "Meeting" begins its text.
    const FilterCase cases[] = {
        {"empty search: everything, newest first", "", false,
         QStringList(std::begin(all), std::end(all))},
        {"capitals find lower case", "MEETING", false, {"Meeting notes for Monday"}},
        {"lower case finds capitals", "grocery", false, {"Grocery list: milk, eggs"}},
        {"no accent does not find an accented spelling", "cafe", false, {}},
        {"a plain letter is not found inside an accented one",
         "e",
         false,
         {"Die Straße", "nospace", "Grocery list: milk, eggs", "Meeting notes for Monday"}},
        {"accent in capitals finds both spellings",
         "CAFÉ",
         false,
         {"cafe\u0301 noir", "café au lait"}},
        {"decomposed search finds the composed text", "cafe\u0301 au", false, {"café au lait"}},
        {"letters fold as the locale folds them", "STRASSE", false, {"Die Straße"}},
        {"a single space keeps texts with a space",
         " ",
         false,
         {"cafe\u0301 noir", "Die Straße", "Grocery list: milk, eggs", "café au lait",
          "Meeting notes for Monday"}},
        {"not trimmed", " meeting", false, {}},
        {"no match: blank list", "zebra", false, {}},
        {"favourites only", "", true, {"Grocery list: milk, eggs", "Meeting notes for Monday"}},
        {"favourites only with a search", "MILK", true, {"Grocery list: milk, eggs"}},
        {"favourites only, search matching no favourite", "café", true, {}},
    };
    // One state goes through all the rows, so each filter also has to replace the one before it
    // completely, from narrow to wide as well as the other way.
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        history->setSearchText(c.searchText);
        history->setFavoritesOnly(c.favoritesOnly);

        EXPECT_EQ(listedTexts(*history), c.listed);
        EXPECT_EQ(history->hasListedEntries(), !c.listed.isEmpty());
        // Even a blank list shows no empty state here: the store has entries, and two of them are
        // favourites.
        EXPECT_FALSE(history->showsEmptyHistory());
        EXPECT_FALSE(history->showsEmptyFavorites());
    }
}

TEST_F(HistoryViewStateTest, SearchesByTheCaseRulesOfTheUsersLanguage) {
    addEntry(transcripts, QStringLiteral("kırmızı elma"), 0);
    addEntry(transcripts, QStringLiteral("İstanbul"), 1);
    const TranscriptFormats turkish(QLocale(QLocale::Turkish, QLocale::Turkey), QTimeZone::utc());
    auto history = makeHistory(turkish);

    history->setSearchText(QStringLiteral("KIRMIZI"));
    EXPECT_EQ(listedTexts(*history), QStringList({"kırmızı elma"}));
    history->setSearchText(QStringLiteral("istanbul"));
    EXPECT_EQ(listedTexts(*history), QStringList({"İstanbul"}));
}

TEST_F(HistoryViewStateTest, FollowsChangesOfTheStoreWhileFiltered) {
    TranscriptEntry* tea = addEntry(transcripts, QStringLiteral("tea"), 0, true);
    addEntry(transcripts, QStringLiteral("coffee"), 1, true);
    auto history = makeHistory();
    // Both filters are set before the changes, so each later check shows the list following the
    // store by itself, with no new search.
    history->setFavoritesOnly(true);
    history->setSearchText(QStringLiteral("TEA"));

    addEntry(transcripts, QStringLiteral("green tea"), 2, true);
    EXPECT_EQ(listedTexts(*history), QStringList({"green tea", "tea"}));

    // A changed text is searched as it now reads.
    tea->setText(QStringLiteral("herbal infusion"));
    EXPECT_EQ(listedTexts(*history), QStringList({"green tea"}));
    tea->setText(QStringLiteral("black tea"));
    // Back in its place by creation time: "black tea" is from minute 0 and stays below the "green
    // tea" of minute 2, although it was changed last.
    EXPECT_EQ(listedTexts(*history), QStringList({"green tea", "black tea"}));

    // Still matches the search, but is no longer a favourite, and one failed filter is enough to
    // drop it.
    history->toggleFavorite(tea);
    EXPECT_EQ(listedTexts(*history), QStringList({"green tea"}));
}

// Each change of the live list lands where it belongs among the listed rows.
TEST_F(HistoryViewStateTest, StaysInStepWithTheLiveListThroughInsertionsAndDeletions) {
    QList<TranscriptEntry*> stored;
    // Minutes 0, 3, 6 and 9 are coffee and the rest tea, so hidden rows lie between the listed
    // ones and a row's number differs between the live and the filtered list. The index in stored
    // is also the minute.
    for (int minute = 0; minute < 12; ++minute) {
        stored.append(addEntry(
            transcripts, QStringLiteral("%1 %2").arg(minute % 3 ? "tea" : "coffee").arg(minute),
            minute));
    }
    auto history = makeHistory();
    history->setSearchText(QStringLiteral("tea"));
    // Works out the answer from the store alone, without the filtered list: it goes from minute
    // 40, beyond the latest entry at 30, down to 0 and keeps the texts with "tea". The plain
    // comparison is enough, as these texts are all in lower case.
    const auto expected = [&] {
        QStringList texts;
        for (int minute = 40; minute >= 0; --minute) {
            for (const TranscriptEntry* entry : transcripts.entries()) {
                if (entry->createdAt() == test::tuesdayNight.addSecs(60 * minute) &&
                    entry->text().contains(QStringLiteral("tea"))) {
                    texts.append(entry->text());
                }
            }
        }
        return texts;
    };

    // Deletes a listed row and then a hidden one; the second must not remove anything from the
    // list.
    transcripts.deleteEntry(stored[4]);
    transcripts.deleteEntry(stored[0]);
    addEntry(transcripts, QStringLiteral("tea 30"), 30);
    addEntry(transcripts, QStringLiteral("tea 5b"), 5);
    addEntry(transcripts, QStringLiteral("coffee 6b"), 6);
    transcripts.deleteEntry(stored[11]);
    // A hidden row starts to match and a listed one stops matching, with no entry added or
    // removed.
    stored[3]->setText(QStringLiteral("tea 3, after all"));
    stored[5]->setText(QStringLiteral("water 5"));

    // By now this is tea 30, 10, 8, 7, 5b, "tea 3, after all", 2 and 1.
    EXPECT_EQ(listedTexts(*history), expected());
}

TEST_F(HistoryViewStateTest, ANewSearchRedrawsTheListWhileADeletionClosesOneRow) {
    TranscriptEntry* entry = addEntry(transcripts, QStringLiteral("one"), 0);
    addEntry(transcripts, QStringLiteral("two"), 1);
    auto history = makeHistory();
    // The signals are watched, not just the final rows, because a view treats them differently: a
    // reset rebuilds the whole list, while a removal or insertion lets it move the one row
    // concerned.
    QSignalSpy resets(history->filtered(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(history->filtered(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy insertions(history->filtered(), &QAbstractItemModel::rowsInserted);

    history->setSearchText(QStringLiteral("o"));
    // Both texts contain an "o", so the rows stay the same, and the new search still counts as one
    // reset.
    EXPECT_EQ(resets.count(), 1);

    history->deleteEntry(entry);
    history->undoDelete();
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(removals.count(), 1);
    // The arguments are the parent, the first and the last row. "two" is newer and has row 0, so
    // "one" leaves from row 1 alone.
    EXPECT_EQ(removals.constFirst().at(1).toInt(), 1);
    EXPECT_EQ(removals.constFirst().at(2).toInt(), 1);
    // Undo puts the row back as a single insertion, again without a reset.
    EXPECT_EQ(insertions.count(), 1);
}

TEST_F(HistoryViewStateTest, ShowsAnEmptyStateOnlyForAnEmptyStoreOrNoFavouriteAtAll) {
    auto history = makeHistory();
    EXPECT_TRUE(history->showsEmptyHistory());
    EXPECT_FALSE(history->hasEntries());

    TranscriptEntry* only = addEntry(transcripts, QStringLiteral("only"), 0);
    EXPECT_FALSE(history->showsEmptyHistory());
    history->setFavoritesOnly(true);
    // The store has an entry but no favourite, so the filter has its own empty state.
    EXPECT_TRUE(history->showsEmptyFavorites());
    history->toggleFavorite(only);
    EXPECT_FALSE(history->showsEmptyFavorites());

    // The only favourite pending deletion: a blank list rather than "No favorites yet".
    history->deleteEntry(only);
    EXPECT_TRUE(listedTexts(*history).isEmpty());
    // A pending entry is hidden from the list but still stored, and the questions about the whole
    // store go on counting it.
    EXPECT_TRUE(history->hasFavorites());
    EXPECT_FALSE(history->showsEmptyFavorites());
    history->setFavoritesOnly(false);
    EXPECT_FALSE(history->showsEmptyHistory());
    EXPECT_TRUE(history->hasEntries());

    // Once the deletion is final, the store is empty.
    QSignalSpy emptied(history.get(), &HistoryViewState::hasEntriesChanged);
    history->disappear();
    EXPECT_TRUE(history->showsEmptyHistory());
    // Told once, when the deletion became final, and not earlier when the row was hidden.
    EXPECT_EQ(emptied.count(), 1);
}

TEST_F(HistoryViewStateTest, CopyPutsTheTextOnTheClipboardAndMarksItSaved) {
    TranscriptEntry* entry = addEntry(transcripts, QStringLiteral("to copy"), 0);
    auto history = makeHistory();

    history->copy(entry);

    EXPECT_EQ(clipboard.texts, QStringList({"to copy"}));
    EXPECT_TRUE(entry->copiedToClipboard());
    // The mark on the entry has already been saved, not left as an unsaved change.
    EXPECT_FALSE(transcripts.hasChanges());
}

TEST_F(HistoryViewStateTest, ToggleFavoriteFlipsItAndSaves) {
    TranscriptEntry* entry = addEntry(transcripts, QStringLiteral("liked"), 0);
    auto history = makeHistory();
    QSignalSpy favorites(history.get(), &HistoryViewState::hasFavoritesChanged);

    history->toggleFavorite(entry);
    EXPECT_TRUE(entry->favorite());
    EXPECT_TRUE(history->hasFavorites());
    EXPECT_FALSE(transcripts.hasChanges());

    history->toggleFavorite(entry);
    EXPECT_FALSE(entry->favorite());
    EXPECT_FALSE(history->hasFavorites());
    // One signal for the first favourite gained and one for the last one lost.
    EXPECT_EQ(favorites.count(), 2);
}

TEST_F(HistoryViewStateTest, UndoBringsTheEntryBackInItsPlaceWithAllItsValues) {
    addEntry(transcripts, QStringLiteral("older"), 0);
    TranscriptEntry* middle = addEntry(transcripts, QStringLiteral("middle"), 1, true, 12.96);
    addEntry(transcripts, QStringLiteral("newer"), 2);
    // Set away from its default, so that the check after the undo would notice an entry made anew
    // without it.
    middle->setCopiedToClipboard(true);
    ASSERT_TRUE(transcripts.save());
    const qint64 id = middle->id();
    auto history = makeHistory();
    QSignalSpy banner(history.get(), &HistoryViewState::pendingDeletedIDChanged);

    history->deleteEntry(middle);
    EXPECT_EQ(listedTexts(*history), QStringList({"newer", "older"}));
    EXPECT_TRUE(history->hasPendingDeletion());
    EXPECT_EQ(history->pendingDeletedID(), id);
    // Deleting only hides the entry: the store still has the very same object, which is why undo
    // can give back every value.
    EXPECT_EQ(transcripts.entry(id), middle);

    history->undoDelete();
    EXPECT_EQ(listedTexts(*history), QStringList({"newer", "middle", "older"}));
    EXPECT_FALSE(history->hasPendingDeletion());
    // Once when the deletion became pending and once when it was undone.
    EXPECT_EQ(banner.count(), 2);
    EXPECT_EQ(middle->text(), "middle");
    EXPECT_TRUE(middle->favorite());
    EXPECT_TRUE(middle->copiedToClipboard());
    EXPECT_EQ(middle->duration(), 12.96);

    // The cancelled timer deletes nothing.
    QTest::qWait(int((kUndoWindow + 200ms).count()));
    // Checked 600 ms after the undo, well past the 400 ms window.
    EXPECT_EQ(transcripts.entry(id), middle);
    EXPECT_EQ(listedTexts(*history).size(), 3);
}

TEST_F(HistoryViewStateTest, ADeletionBecomesFinalWhenTheUndoWindowHasPassed) {
    TranscriptEntry* entry = addEntry(transcripts, QStringLiteral("gone"), 0);
    addEntry(transcripts, QStringLiteral("kept"), 1);
    // Taken while the entry exists; after the deletion its pointer must no longer be used.
    const qint64 id = entry->id();
    auto history = makeHistory();

    history->deleteEntry(entry);
    // 200 ms into a window of 400 ms: hidden, but still stored.
    QTest::qWait(int((kUndoWindow / 2).count()));
    EXPECT_NE(transcripts.entry(id), nullptr);
    EXPECT_TRUE(history->hasPendingDeletion());

    // Waits for the state to change instead of for a fixed time, so a late timer on a busy machine
    // does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !history->hasPendingDeletion(); }, 3000));
    EXPECT_EQ(transcripts.entry(id), nullptr);
    // The timer's deletion is also saved, not just made in memory.
    EXPECT_FALSE(transcripts.hasChanges());
    EXPECT_EQ(listedTexts(*history), QStringList({"kept"}));
}

TEST_F(HistoryViewStateTest, ASecondDeletionMakesTheFirstFinalAndOnlyItselfUndoable) {
    TranscriptEntry* first = addEntry(transcripts, QStringLiteral("first"), 0);
    TranscriptEntry* second = addEntry(transcripts, QStringLiteral("second"), 1);
    addEntry(transcripts, QStringLiteral("third"), 2);
    const qint64 firstID = first->id();
    const qint64 secondID = second->id();
    auto history = makeHistory();

    history->deleteEntry(first);
    QTest::qWait(int((kUndoWindow / 2).count()));
    history->deleteEntry(second);

    // Only about 200 ms of the first one's window had passed: it is the second deletion that makes
    // it final, as one entry at most can be pending.
    EXPECT_EQ(transcripts.entry(firstID), nullptr);
    EXPECT_FALSE(transcripts.hasChanges());
    EXPECT_EQ(history->pendingDeletedID(), secondID);
    EXPECT_EQ(listedTexts(*history), QStringList({"third"}));

    // The second has its own full window, counted from its own deletion.
    QTest::qWait(int((kUndoWindow * 3 / 4).count()));
    // About 500 ms after the first deletion, when its timer would have fired, but only 300 ms
    // after the second, whose window runs to 400.
    EXPECT_TRUE(history->hasPendingDeletion());
    history->undoDelete();
    // Undo brings back the second only; the first is no longer in the store.
    EXPECT_EQ(listedTexts(*history), QStringList({"third", "second"}));
    EXPECT_EQ(transcripts.entry(secondID), second);
}

TEST_F(HistoryViewStateTest, LeavingTheListMakesAPendingDeletionFinalAtOnce) {
    TranscriptEntry* entry = addEntry(transcripts, QStringLiteral("gone"), 0);
    const qint64 id = entry->id();
    auto history = makeHistory();

    // With nothing pending, leaving the list must delete nothing.
    history->disappear();
    EXPECT_NE(transcripts.entry(id), nullptr);

    history->deleteEntry(entry);
    history->disappear();

    // No wait comes before this, so the entry went because the list was left and not because time
    // ran out.
    EXPECT_EQ(transcripts.entry(id), nullptr);
    EXPECT_FALSE(history->hasPendingDeletion());
    EXPECT_FALSE(transcripts.hasChanges());
}

TEST_F(HistoryViewStateTest, DeleteAllTakesThePendingEntryWithEverythingElse) {
    TranscriptEntry* pending = addEntry(transcripts, QStringLiteral("pending"), 0);
    addEntry(transcripts, QStringLiteral("other"), 1);
    auto history = makeHistory();
    history->deleteEntry(pending);
    // The question is open, as it is on the screen when the user confirms.
    history->setConfirmDeleteAll(true);

    history->deleteAll();

    // The pending entry is still in the store, so it has to go with the others, and its pending
    // state with it.
    EXPECT_TRUE(transcripts.entries().isEmpty());
    EXPECT_FALSE(transcripts.hasChanges());
    EXPECT_FALSE(history->hasPendingDeletion());
    EXPECT_TRUE(history->showsEmptyHistory());
    // The cancelled timer finds nothing to do later, and a new entry is safe from it.
    TranscriptEntry* later = addEntry(transcripts, QStringLiteral("later"), 2);
    QTest::qWait(int((kUndoWindow + 200ms).count()));
    // 600 ms later the deleted entry's window is over, and the new entry must still be there.
    EXPECT_EQ(transcripts.entry(later->id()), later);
}

TEST_F(HistoryViewStateTest, FinalizingLeavesAnythingButThePendingEntryAlone) {
    TranscriptEntry* pending = addEntry(transcripts, QStringLiteral("pending"), 0);
    TranscriptEntry* other = addEntry(transcripts, QStringLiteral("other"), 1);
    auto history = makeHistory();
    history->deleteEntry(pending);

    // An id that is not the pending one is ignored: neither that entry nor the pending deletion
    // changes.
    history->finalizePendingDeletion(other->id());
    EXPECT_EQ(transcripts.entry(other->id()), other);
    EXPECT_TRUE(history->hasPendingDeletion());

    // Gone some other way meanwhile: dropped without error.
    transcripts.deleteEntry(pending);
    // Deleting the entry directly in the store leaves the state holding its id, so there is still
    // one to finalize here.
    history->finalizePendingDeletion(*history->pendingDeletedID());
    EXPECT_FALSE(history->hasPendingDeletion());
    EXPECT_EQ(listedTexts(*history), QStringList({"other"}));
}

TEST_F(HistoryViewStateTest, ExportsWhatTheListShowsNewestFirst) {
    addEntry(transcripts, QStringLiteral("first note"), 0);
    addEntry(transcripts, QStringLiteral("skipped"), 30);
    // 660 minutes after 22:13 is 9:13 the next morning, so the dates differ as well. The line
    // break in the text must come through the export unchanged.
    addEntry(transcripts, QStringLiteral("Second note\nwith two lines"), 11 * 60);
    auto history = makeHistory();
    history->setSearchText(QStringLiteral("NOTE"));

    // Each entry is its date line and its text, with an empty line between entries and nothing
    // after the last. The time and AM or PM are joined by a narrow no-break space, so an ordinary
    // space would not compare equal.
    const QString expected = QStringLiteral("Nov 15, 2023, 9:13\u202FAM\n"
                                            "Second note\nwith two lines\n\n"
                                            "Nov 14, 2023, 10:13\u202FPM\n"
                                            "first note");
    EXPECT_EQ(history->exportText(), expected);
    history->copyExportText();
    EXPECT_EQ(clipboard.texts, QStringList({expected}));

    history->setSearchText(QStringLiteral("nothing like it"));
    // Nothing listed gives an empty export, although the store still has its three entries.
    EXPECT_EQ(history->exportText(), QString());
    EXPECT_FALSE(history->hasListedEntries());
    EXPECT_TRUE(history->hasEntries());
}

TEST_F(HistoryViewStateTest, OpensTheDetailOnTheClickedEntry) {
    TranscriptEntry* entry = addEntry(transcripts, QStringLiteral("details"), 0);
    auto history = makeHistory();

    // The detail has the entry as soon as the call returns, and opens for reading rather than
    // editing.
    history->openDetail(entry);

    EXPECT_EQ(history->detail()->entry(), entry);
    EXPECT_FALSE(history->detail()->isEditing());
}

} // namespace
} // namespace tolvan
