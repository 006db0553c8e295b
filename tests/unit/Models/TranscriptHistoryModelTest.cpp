/*
 * Checks the list model that shows a history newest first and follows it live. Tests open a store,
 * attach one or more models to its history, then insert, edit or delete through the history or its
 * entries and watch the model's signals with spies. No save or reload is needed for a change to
 * show. The store is declared before the models in each test, so it is destroyed after them.
 */
#include "HistoryTestSupport.h"

#include "Models/HistoryStore.h"
#include "Models/TranscriptHistoryModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

using test::makeEntry;
using test::openOnDisk;

// A fixed moment, so the order of entries depends on the offsets given and not on the clock.
const QDateTime noon = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);

// Reads each row through index and data, as a view would.
QStringList textsInRows(const TranscriptHistoryModel& list) {
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row) {
        texts.append(list.data(list.index(row), TranscriptHistoryModel::TextRole).toString());
    }
    return texts;
}

class TranscriptHistoryModelTest : public testing::Test {
protected:
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("history.sqlite"));
};

TEST_F(TranscriptHistoryModelTest, ListsTheStoredHistoryNewestFirst) {
    {
        auto store = openOnDisk(path);
        // The order is mixed so that neither the order of insertion nor its reverse gives the
        // expected list.
        for (const int minutes : {5, -3, 0, 12, 7}) {
            store->history().insert(
                makeEntry(QStringLiteral("at %1").arg(minutes), noon.addSecs(60 * minutes)));
        }
        ASSERT_TRUE(store->history().save());
    }
    auto store = openOnDisk(path);
    const TranscriptHistoryModel list(store->history());
    EXPECT_EQ(textsInRows(list), QStringList({"at 12", "at 7", "at 5", "at 0", "at -3"}));
}

// Each insertion lands in its sorted place before any save, and is announced as one row.
TEST_F(TranscriptHistoryModelTest, ShowsAnInsertionAtOnceInItsPlace) {
    auto store = openOnDisk(path);
    TranscriptHistory& history = store->history();
    history.insert(makeEntry(QStringLiteral("noon"), noon));
    history.insert(makeEntry(QStringLiteral("noon + 10"), noon.addSecs(600)));
    TranscriptHistoryModel list(history);

    struct Case {
        const char* text;
        qint64 secondsAfterNoon;
        int expectedRow;
    };
    // The list starts as "noon + 10", "noon". The newest goes to row 0 and makes three rows, so
    // the oldest lands in row 3. At 300 seconds, "between" then falls after "newest" and "noon +
    // 10", in row 2.
    for (const Case& test :
         {Case{"newest", 3600, 0}, Case{"oldest", -3600, 3}, Case{"between", 300, 2}}) {
        SCOPED_TRACE(test.text);
        // A new spy for each case, so the count covers this insertion alone.
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        TranscriptEntry* entry = history.insert(
            makeEntry(QString::fromLatin1(test.text), noon.addSecs(test.secondsAfterNoon)));
        ASSERT_EQ(inserted.count(), 1);
        // Arguments 1 and 2 of rowsInserted are the first and last new row. Being equal, they
        // announce a single row.
        EXPECT_EQ(inserted.at(0).at(1).toInt(), test.expectedRow);
        EXPECT_EQ(inserted.at(0).at(2).toInt(), test.expectedRow);
        EXPECT_EQ(list.entryAt(test.expectedRow), entry);
    }
    EXPECT_EQ(textsInRows(list), QStringList({"newest", "noon + 10", "between", "noon", "oldest"}));
    EXPECT_TRUE(history.hasChanges());
}

TEST_F(TranscriptHistoryModelTest, KeepsEntriesWithEqualCreationTimesApart) {
    auto store = openOnDisk(path);
    TranscriptHistory& history = store->history();
    TranscriptHistoryModel list(history);
    TranscriptEntry* first = history.insert(makeEntry(QStringLiteral("twin"), noon));
    TranscriptEntry* second = history.insert(makeEntry(QStringLiteral("twin"), noon));
    ASSERT_EQ(list.rowCount(), 2);

    // The test does not prescribe which twin comes first, so it looks up the row.
    const int secondRow = list.entryAt(0) == second ? 0 : 1;
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    second->setFavorite(true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), secondRow);

    QSignalSpy removed(&list, &QAbstractItemModel::rowsAboutToBeRemoved);
    history.deleteEntry(first);
    ASSERT_EQ(removed.count(), 1);
    // With only rows 0 and 1, the other twin is in row 1 - secondRow. Removing the wrong twin
    // would fail here or in the pointer check below.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1 - secondRow);
    EXPECT_EQ(list.entryAt(0), second);
}

// A write through the shared entry, from any holder, refreshes exactly the row and the value
// that changed.
TEST_F(TranscriptHistoryModelTest, ReportsEachRealChangeOnItsRowAndRole) {
    auto store = openOnDisk(path);
    TranscriptHistory& history = store->history();
    for (int minutes = 0; minutes < 3; ++minutes) {
        history.insert(
            makeEntry(QStringLiteral("entry %1").arg(minutes), noon.addSecs(60 * minutes)));
    }
    TranscriptHistoryModel list(history);
    TranscriptEntry* middle = list.entryAt(1);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

    struct Case {
        const char* name;
        std::function<void(TranscriptEntry&)> write;
        int role;
        QVariant expected;
    };
    // Each write must differ from what makeEntry sets, which is why copied goes to false while
    // favourite goes to true.
    const Case cases[] = {
        {"favourite", [](TranscriptEntry& e) { e.setFavorite(true); },
         TranscriptHistoryModel::FavoriteRole, true},
        {"text", [](TranscriptEntry& e) { e.setText(QStringLiteral("edited")); },
         TranscriptHistoryModel::TextRole, QStringLiteral("edited")},
        {"copied", [](TranscriptEntry& e) { e.setCopiedToClipboard(false); },
         TranscriptHistoryModel::CopiedToClipboardRole, false},
        {"duration", [](TranscriptEntry& e) { e.setDuration(9.5); },
         TranscriptHistoryModel::DurationRole, 9.5},
        {"source", [](TranscriptEntry& e) { e.setSource(QStringLiteral("other")); },
         TranscriptHistoryModel::SourceRole, QStringLiteral("other")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        changed.clear();
        test.write(*middle);
        // The repeated write changes nothing, so both calls together must give one signal.
        test.write(*middle);
        ASSERT_EQ(changed.count(), 1);
        // dataChanged carries the first index, the last index and the roles. Equal indexes mean
        // one row, and the single role spares a view from refreshing the other values.
        const QModelIndex index = changed.at(0).at(0).toModelIndex();
        EXPECT_EQ(index.row(), 1);
        EXPECT_EQ(changed.at(0).at(1).toModelIndex(), index);
        EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>({test.role}));
        EXPECT_EQ(list.data(index, test.role), test.expected);
    }
    // This role hands out the history's own entry and not a copy, so a write through it reaches
    // every holder.
    EXPECT_EQ(qvariant_cast<TranscriptEntry*>(
                  list.data(list.index(1), TranscriptHistoryModel::EntryRole)),
              history.entry(middle->id()));
}

TEST_F(TranscriptHistoryModelTest, EveryLiveListFollowsDeletions) {
    auto store = openOnDisk(path);
    TranscriptHistory& history = store->history();
    for (int minutes = 0; minutes < 4; ++minutes) {
        history.insert(
            makeEntry(QStringLiteral("entry %1").arg(minutes), noon.addSecs(60 * minutes)));
    }
    TranscriptHistoryModel historyList(history);
    TranscriptHistoryModel otherList(history);

    // Newest first, the rows are entries 3, 2, 1 and 0, so row 2 is "entry 1".
    history.deleteEntry(historyList.entryAt(2));
    for (const TranscriptHistoryModel* list : {&historyList, &otherList}) {
        EXPECT_EQ(textsInRows(*list), QStringList({"entry 3", "entry 2", "entry 0"}));
    }
    QSignalSpy removed(&historyList, &QAbstractItemModel::rowsRemoved);
    history.deleteAll();
    // The three remaining rows must go in one announced range, not one signal per row.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(historyList.rowCount(), 0);
    EXPECT_EQ(otherList.rowCount(), 0);
}

} // namespace
} // namespace tolvan
