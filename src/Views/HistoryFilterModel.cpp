/*
 * Keeps an ascending list of the source rows that pass the filters, and presents it as a list
 * model whose data and roles come from the source. A new search text or favourites filter rebuilds
 * that list in one reset; the source's row signals and a hidden entry adjust it in place. Removal
 * takes two steps: rows leave this list while the source still holds them, and the remaining
 * numbers are shifted once it no longer does. Search keys are cached by entry id, so shifting rows
 * does not disturb them.
 */
#include "Views/HistoryFilterModel.h"

#include "Models/TranscriptEntry.h"
#include "Models/TranscriptHistoryModel.h"

#include <algorithm>

namespace tolvan {

HistoryFilterModel::HistoryFilterModel(TranscriptHistoryModel& entries, const QLocale& locale,
                                       QObject* parent)
    : QAbstractListModel(parent)
    , entries_(entries)
    , search_(locale) {
    connect(&entries, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsInserted(first, last); });
    connect(&entries, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                sourceRowsAboutToBeRemoved(first, last);
            });
    connect(&entries, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { sourceRowsRemoved(first, last); });
    connect(&entries, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                sourceDataChanged(first.row(), last.row(), roles);
            });
    connect(&entries, &QAbstractItemModel::modelReset, this, [this] {
        // A reset may bring other entries or texts, so the old keys go before refilter searches
        // again.
        searchKeys_.clear();
        refilter();
    });
    refilter();
}

int HistoryFilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant HistoryFilterModel::data(const QModelIndex& index, int role) const {
    // Also checks the row's range, so rows_ is never indexed beyond its end.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    return entries_.data(entries_.index(rows_[size_t(index.row())]), role);
}

QHash<int, QByteArray> HistoryFilterModel::roleNames() const {
    return entries_.roleNames();
}

void HistoryFilterModel::setSearchText(const QString& text) {
    if (searchText_ == text) {
        return;
    }
    searchText_ = text;
    // Made by the same search_ as the entries' keys, so the two can be compared, and before
    // refilter, which reads it.
    queryKey_ = search_.key(text);
    refilter();
}

void HistoryFilterModel::setFavoritesOnly(bool favoritesOnly) {
    if (favoritesOnly_ == favoritesOnly) {
        return;
    }
    favoritesOnly_ = favoritesOnly;
    refilter();
}

void HistoryFilterModel::setHiddenEntry(std::optional<qint64> id) {
    if (hiddenID_ == id) {
        return;
    }
    const std::optional<qint64> shownAgain = hiddenID_;
    // Set before both updates, because accepts() reads it. Going from entry 5 to 9 first lists 5
    // again, if the other filters let it through, and then takes 9 out.
    hiddenID_ = id;
    updateEntry(shownAgain);
    updateEntry(id);
}

TranscriptEntry* HistoryFilterModel::entryAt(int row) const {
    return row >= 0 && row < rowCount() ? entries_.entryAt(rows_[size_t(row)]) : nullptr;
}

bool HistoryFilterModel::accepts(const TranscriptEntry& entry) const {
    // An empty hiddenID_ equals no id, so nothing is hidden then.
    if (entry.id() == hiddenID_) {
        return false;
    }
    if (favoritesOnly_ && !entry.favorite()) {
        return false;
    }
    // Tested last, so a key is built only for an entry that passed the cheaper tests, and only
    // while there is a search text.
    return searchText_.isEmpty() || LocalizedSearch::contains(searchKeyOf(entry), queryKey_);
}

// The reference points into the cache. It survives later insertions, but not the erasing of its
// entry or a clear, so it must not be kept.
const std::u16string& HistoryFilterModel::searchKeyOf(const TranscriptEntry& entry) const {
    auto found = searchKeys_.find(entry.id());
    if (found == searchKeys_.end()) {
        found = searchKeys_.emplace(entry.id(), search_.key(entry.text())).first;
    }
    return found->second;
}

void HistoryFilterModel::refilter() {
    beginResetModel();
    rows_.clear();
    for (int sourceRow = 0; sourceRow < entries_.rowCount(); ++sourceRow) {
        if (accepts(*entries_.entryAt(sourceRow))) {
            rows_.push_back(sourceRow);
        }
    }
    endResetModel();
}

// Compares whether the row is listed with whether it should be. With rows_ {0, 2, 5}, source row 3
// has position 2, where 5 stands, so it is not listed; if accepted, it goes in there and gives {0,
// 2, 3, 5}. A row neither listed nor accepted causes no signal.
void HistoryFilterModel::updateSourceRow(int sourceRow, const QList<int>& roles) {
    const int position = positionOf(sourceRow);
    const bool listed = position < rowCount() && rows_[size_t(position)] == sourceRow;
    const bool accepted = accepts(*entries_.entryAt(sourceRow));
    if (listed && accepted) {
        emit dataChanged(index(position), index(position), roles);
    } else if (listed) {
        beginRemoveRows({}, position, position);
        rows_.erase(rows_.begin() + position);
        endRemoveRows();
    } else if (accepted) {
        beginInsertRows({}, position, position);
        rows_.insert(rows_.begin() + position, sourceRow);
        endInsertRows();
    }
}

void HistoryFilterModel::updateEntry(std::optional<qint64> id) {
    if (!id) {
        return;
    }
    for (int sourceRow = 0; sourceRow < entries_.rowCount(); ++sourceRow) {
        if (entries_.entryAt(sourceRow)->id() == *id) {
            updateSourceRow(sourceRow);
            return;
        }
    }
}

// A binary search, which works only while rows_ is ascending; it gives rowCount() when each listed
// row is smaller.
int HistoryFilterModel::positionOf(int sourceRow) const {
    return int(std::lower_bound(rows_.begin(), rows_.end(), sourceRow) - rows_.begin());
}

void HistoryFilterModel::sourceRowsInserted(int first, int last) {
    const int count = last - first + 1;
    // The rows after the insertion move down; then each new one is taken in or not.
    for (int& row : rows_) {
        // The shift must come before positionOf is used. With rows_ {0, 2, 5} and two rows
        // inserted at 2, it gives {0, 4, 7}. It needs no signal, as the listed entries keep their
        // places here.
        if (row >= first) {
            row += count;
        }
    }
    for (int sourceRow = first; sourceRow <= last; ++sourceRow) {
        if (accepts(*entries_.entryAt(sourceRow))) {
            const int position = positionOf(sourceRow);
            beginInsertRows({}, position, position);
            rows_.insert(rows_.begin() + position, sourceRow);
            endInsertRows();
        }
    }
}

void HistoryFilterModel::sourceRowsAboutToBeRemoved(int first, int last) {
    for (int sourceRow = first; sourceRow <= last; ++sourceRow) {
        // The ids can be read only while the source still has the entries.
        searchKeys_.erase(entries_.entryAt(sourceRow)->id());
    }
    // Because rows_ is ascending, the rows to go lie side by side and one removal covers them.
    // With rows_ {0, 2, 3, 7} and source rows 2 to 5 leaving, from is 1, to is 3, and {0, 7}
    // remains.
    const int from = positionOf(first);
    const int to = positionOf(last + 1);
    if (from < to) {
        beginRemoveRows({}, from, to - 1);
        rows_.erase(rows_.begin() + from, rows_.begin() + to);
        endRemoveRows();
    }
}

void HistoryFilterModel::sourceRowsRemoved(int first, int last) {
    const int count = last - first + 1;
    for (int& row : rows_) {
        // No listed row lies between first and last by now. In the example of rows 2 to 5, count
        // is 4 and the 7 becomes 3.
        if (row > last) {
            row -= count;
        }
    }
}

void HistoryFilterModel::sourceDataChanged(int first, int last, const QList<int>& roles) {
    // In Qt an empty role list means that anything may have changed, so the text counts as changed
    // too.
    const bool textChanged = roles.isEmpty() || roles.contains(TranscriptHistoryModel::TextRole);
    for (int sourceRow = first; sourceRow <= last; ++sourceRow) {
        if (textChanged) {
            // Dropped before the row is updated, or accepts() would search the old text.
            searchKeys_.erase(entries_.entryAt(sourceRow)->id());
        }
        updateSourceRow(sourceRow, roles);
    }
}

} // namespace tolvan
