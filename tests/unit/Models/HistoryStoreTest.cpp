/*
 * Exercises the history store against real SQLite files in a temporary folder. Tests insert, edit
 * or delete entries through the store's history, save, and usually drop the store and open the
 * same path again, so that the final checks see what the file holds and not what was left in
 * memory. Entries are destroyed with their store, so ids, not pointers, are carried across a
 * reopen. Two parameterized suites repeat one scenario, the first for several edits and the second
 * for several ways of making a save fail.
 */
#include "HistoryTestSupport.h"

#include "Models/HistoryStore.h"
#include "Models/TranscriptHistoryModel.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <sys/resource.h>

namespace tolvan {
namespace {

using test::makeEntry;
using test::openOnDisk;
using test::textsOf;

class HistoryStoreTest : public testing::Test {
protected:
    QTemporaryDir directory;
    // Must stay below the directory, since members are initialized in order of declaration and
    // this one is derived from it. Nothing here creates the "tolvan" subfolder, so opening the
    // store has to.
    const QString path = directory.filePath(QStringLiteral("tolvan/history.sqlite"));
};

TEST_F(HistoryStoreTest, EveryValueSurvivesAReopen) {
    // The 123 milliseconds would be lost if creation times were stored in whole seconds.
    const QDateTime createdAt = QDateTime::fromMSecsSinceEpoch(1'710'000'000'123, Qt::UTC);
    qint64 id = 0;
    {
        auto store = openOnDisk(path);
        // The values differ from those of makeEntry, with both flags the other way round. 3.0625
        // is 49/16 and so exact in binary, which lets the duration be compared with plain equality
        // below.
        id = store->history()
                 .insert(std::make_unique<TranscriptEntry>(QStringLiteral("Grüße, \"world\" 👋"),
                                                           createdAt, 3.0625,
                                                           QStringLiteral("engine"), false, true))
                 ->id();
        ASSERT_TRUE(store->history().save());
    }
    // The first store was destroyed at the end of the block above, so everything checked from here
    // on was read from the file.
    auto store = openOnDisk(path);
    const TranscriptEntry* entry = store->history().entry(id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Grüße, \"world\" 👋"));
    EXPECT_EQ(entry->createdAt(), createdAt);
    EXPECT_EQ(entry->duration(), 3.0625);
    EXPECT_EQ(entry->source(), QStringLiteral("engine"));
    EXPECT_FALSE(entry->copiedToClipboard());
    EXPECT_TRUE(entry->favorite());
}

TEST_F(HistoryStoreTest, EqualContentsAreStillDifferentEntries) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto store = openOnDisk(path);
    // Both entries share text, time and every other value, which leaves the id as the only thing
    // that can tell them apart.
    TranscriptEntry* first = store->history().insert(makeEntry(QStringLiteral("same"), now));
    TranscriptEntry* second = store->history().insert(makeEntry(QStringLiteral("same"), now));

    EXPECT_NE(first, second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(store->history().entry(first->id()), first);
    EXPECT_EQ(store->history().entry(second->id()), second);

    // Only one twin is changed, so a save that wrote to the wrong row would show up after the
    // reopen.
    second->setFavorite(true);
    // The ids are copied now because resetting the store destroys both entries and leaves these
    // pointers dangling.
    const qint64 firstId = first->id();
    const qint64 secondId = second->id();
    ASSERT_TRUE(store->history().save());
    // Without this reset, the assignment below would open the second store while the first was
    // still alive, since its right side is evaluated first.
    store.reset();
    store = openOnDisk(path);
    EXPECT_FALSE(store->history().entry(firstId)->favorite());
    EXPECT_TRUE(store->history().entry(secondId)->favorite());
}

// One kind of change: edit makes it, and holdsEdit tells whether an entry read back from the file
// still shows it. The name becomes the test's suffix, so it must be unique and made of letters,
// digits or underscores.
struct EditCase {
    const char* name;
    std::function<void(TranscriptEntry&)> edit;
    std::function<bool(const TranscriptEntry&)> holdsEdit;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const EditCase& test, std::ostream* out) {
    *out << test.name;
}

class HistoryStoreEdit : public HistoryStoreTest, public testing::WithParamInterface<EditCase> {};

// The same write is made once to an entry already saved and once to one still waiting for its
// first save.
TEST_P(HistoryStoreEdit, PersistsAcrossAReopen) {
    qint64 savedId = 0;
    qint64 freshId = 0;
    {
        auto store = openOnDisk(path);
        savedId = store->history().insert(makeEntry(QStringLiteral("saved")))->id();
        ASSERT_TRUE(store->history().save());
        // Reopening here means that the edit below is made to an entry loaded from the file, not
        // to the object that was inserted.
        store.reset();
        store = openOnDisk(path);

        GetParam().edit(*store->history().entry(savedId));
        TranscriptEntry* fresh = store->history().insert(makeEntry(QStringLiteral("fresh")));
        freshId = fresh->id();
        // Edited between insert and first save, so the single save below has to write the edited
        // state of this entry as well as the change to the loaded one.
        GetParam().edit(*fresh);
        ASSERT_TRUE(store->history().save());
    }
    auto store = openOnDisk(path);
    for (const qint64 id : {savedId, freshId}) {
        const TranscriptEntry* entry = store->history().entry(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(GetParam().holdsEdit(*entry)) << "entry " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLaterChange, HistoryStoreEdit,
    testing::Values(
        EditCase{"ToggleFavourite", [](TranscriptEntry& e) { e.setFavorite(!e.favorite()); },
                 [](const TranscriptEntry& e) { return e.favorite(); }},
        EditCase{"EditText", [](TranscriptEntry& e) { e.setText(QStringLiteral("edited")); },
                 [](const TranscriptEntry& e) { return e.text() == QStringLiteral("edited"); }},
        EditCase{"MarkCopied",
                 [](TranscriptEntry& e) {
                     // makeEntry builds entries that already count as copied, so setting true
                     // alone would change nothing. Going from true to false and back makes both
                     // writes real changes.
                     e.setCopiedToClipboard(false);
                     e.setCopiedToClipboard(true);
                 },
                 [](const TranscriptEntry& e) { return e.copiedToClipboard(); }}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(HistoryStoreTest, ToggledTwiceFavouriteIsBackToItsFirstState) {
    auto store = openOnDisk(path);
    TranscriptEntry* entry = store->history().insert(makeEntry(QStringLiteral("a")));
    ASSERT_TRUE(store->history().save());
    // The first round takes the flag from false to true and the second back to false. Each must
    // mark the history as changed, and each save must clear that mark.
    for (int toggle = 0; toggle < 2; ++toggle) {
        entry->setFavorite(!entry->favorite());
        EXPECT_TRUE(store->history().hasChanges());
        ASSERT_TRUE(store->history().save());
        EXPECT_FALSE(store->history().hasChanges());
    }
    const qint64 id = entry->id();
    store.reset();
    store = openOnDisk(path);
    EXPECT_FALSE(store->history().entry(id)->favorite());
}

TEST_F(HistoryStoreTest, DeletedEntryIsGoneAtOnceAndAfterAReopen) {
    auto store = openOnDisk(path);
    TranscriptHistory& history = store->history();
    history.insert(makeEntry(QStringLiteral("keep 1")));
    const qint64 doomed = history.insert(makeEntry(QStringLiteral("doomed")))->id();
    history.insert(makeEntry(QStringLiteral("keep 2")));
    ASSERT_TRUE(history.save());

    history.deleteEntry(history.entry(doomed));
    EXPECT_EQ(history.entry(doomed), nullptr);
    EXPECT_EQ(textsOf(history), QStringList({"keep 1", "keep 2"}));
    // The id no longer finds an entry, so this passes a null pointer, which deleteEntry has to
    // accept without effect.
    history.deleteEntry(history.entry(doomed));
    ASSERT_TRUE(history.save());

    store.reset();
    store = openOnDisk(path);
    EXPECT_EQ(store->history().entry(doomed), nullptr);
    EXPECT_EQ(textsOf(store->history()), QStringList({"keep 1", "keep 2"}));
}

TEST_F(HistoryStoreTest, DeleteAllEmptiesTheHistoryInOneBatch) {
    auto store = openOnDisk(path);
    TranscriptHistory& history = store->history();
    const qint64 saved = history.insert(makeEntry(QStringLiteral("saved")))->id();
    ASSERT_TRUE(history.save());
    // With one entry saved and one still pending, deleteAll has to remove a stored row and also
    // drop an insert that has not reached the file.
    history.insert(makeEntry(QStringLiteral("not yet saved")));
    TranscriptHistoryModel list(history);

    history.deleteAll();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(history.entries().isEmpty());
    EXPECT_EQ(history.entry(saved), nullptr);

    // Inserted after deleteAll but written by the same save, so the deletion must not take this
    // entry with it.
    history.insert(makeEntry(QStringLiteral("after")));
    ASSERT_TRUE(history.save());
    store.reset();
    store = openOnDisk(path);
    EXPECT_EQ(textsOf(store->history()), QStringList({"after"}));
}

// Ids name entries awaiting deletion; a reused id could name the wrong one.
TEST_F(HistoryStoreTest, IdsOfDeletedNewestEntriesAreNeverHandedOutAgain) {
    struct Case {
        const char* name;
        bool saveBeforeDeleting;
    };
    for (const Case& test : {Case{"saved, then deleted", true}, Case{"deleted unsaved", false}}) {
        SCOPED_TRACE(test.name);
        // Each case gets a file of its own, so ids handed out in one cannot affect the other. The
        // name hides the fixture's path on purpose of the loop body alone.
        const QString path = directory.filePath(QString::fromLatin1(test.name) + ".sqlite");
        qint64 newest = 0;
        {
            auto store = openOnDisk(path);
            TranscriptHistory& history = store->history();
            history.insert(makeEntry(QStringLiteral("older")));
            TranscriptEntry* entry = history.insert(makeEntry(QStringLiteral("newest")));
            newest = entry->id();
            if (test.saveBeforeDeleting) {
                ASSERT_TRUE(history.save());
            }
            history.deleteEntry(entry);
            ASSERT_TRUE(history.save());
        }
        auto store = openOnDisk(path);
        // If "older" had id 1 and "newest" id 2, taking the largest remaining id plus one would
        // give 2 again after the reopen. The check demands at least 3.
        EXPECT_GT(store->history().insert(makeEntry(QStringLiteral("next")))->id(), newest);
    }
}

// Makes the next save really fail inside SQLite; the returned function clears the fault.
using Fault = std::function<std::function<void()>(const QString& path)>;

// apply sets up the fault for the given history file and returns the function that lifts it, which
// must run before a later save can succeed.
struct FaultCase {
    const char* name;
    Fault apply;
};

void PrintTo(const FaultCase& test, std::ostream* out) {
    *out << test.name;
}

// Another program holds the write lock, as a backup tool might.
std::function<void()> holdWriteLock(const QString& path) {
    // The returned function shares ownership of the connection, which keeps the lock held after
    // this function returns. A shared pointer is needed because std::function copies its target
    // and RawConnection can't be copied.
    auto locker = std::make_shared<test::RawConnection>(path);
    // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first
    // write.
    locker->exec(QStringLiteral("BEGIN IMMEDIATE"));
    return [locker] { locker->exec(QStringLiteral("ROLLBACK")); };
}

// Every write to a file fails, as on a full disk.
std::function<void()> failFileWrites(const QString&) {
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error instead, so this must come before the limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to zero. Keeping the hard limit lets an ordinary user raise the
    // soft one again.
    const rlimit none{0, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &none);
    return [previous, previousHandler] {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    };
}

// Messages of the history's own category apart from any other.
QStringList messages;
QStringList historyMessages;

// Qt takes a plain function pointer as its message handler, which can't carry state, so the
// messages are gathered in the two lists above.
void collectMessage(QtMsgType, const QMessageLogContext& context, const QString& message) {
    (qstrcmp(context.category, "tolvan.history") == 0 ? historyMessages : messages).append(message);
}

class HistoryStoreFault : public HistoryStoreTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(HistoryStoreFault, FailedSaveKeepsTheChangesForALaterSave) {
    auto store = openOnDisk(path);
    TranscriptHistory& history = store->history();
    TranscriptEntry* edited = history.insert(makeEntry(QStringLiteral("edited")));
    const qint64 editedId = edited->id();
    const qint64 doomed = history.insert(makeEntry(QStringLiteral("doomed")))->id();
    ASSERT_TRUE(history.save());
    TranscriptHistoryModel list(history);

    // The fault starts after a good save, so the failing save has an insert, an edit and a
    // deletion to write together.
    const std::function<void()> clearFault = GetParam().apply(path);
    const qint64 addedId = history.insert(makeEntry(QStringLiteral("added")))->id();
    edited->setText(QStringLiteral("edited again"));
    edited->setFavorite(true);
    history.deleteEntry(history.entry(doomed));
    messages.clear();
    historyMessages.clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(collectMessage);
    // The result is kept rather than checked on the spot, so that the handler and the fault are
    // undone before anything is reported. Under the zero file size limit, test output sent to a
    // file would fail too.
    const bool saved = history.save();
    qInstallMessageHandler(previousHandler);
    clearFault();

    EXPECT_FALSE(saved);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(historyMessages.size(), 1) << "why the save failed";
    EXPECT_TRUE(history.hasChanges());
    EXPECT_EQ(edited->text(), QStringLiteral("edited again"));
    EXPECT_TRUE(edited->favorite());
    // Two saved entries plus the added one less the deleted one: the list keeps showing the user's
    // changes although none reached the file.
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(textsOf(history), QStringList({"added", "edited again"}));

    // No change is repeated before this call, so the history itself must have remembered all
    // three.
    ASSERT_TRUE(history.save());
    EXPECT_FALSE(history.hasChanges());
    store.reset();
    store = openOnDisk(path);
    EXPECT_EQ(textsOf(store->history()), QStringList({"added", "edited again"}));
    EXPECT_TRUE(store->history().entry(editedId)->favorite());
    EXPECT_NE(store->history().entry(addedId), nullptr);
    EXPECT_EQ(store->history().entry(doomed), nullptr);
}

INSTANTIATE_TEST_SUITE_P(RealFaults, HistoryStoreFault,
                         testing::Values(FaultCase{"WriteLockHeldElsewhere", holdWriteLock},
                                         FaultCase{"FileWritesFail", failFileWrites}),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace tolvan
