/*
 * Presents the history to Qt views as a flat list, held as a sorted vector of pointers to entries
 * the history owns. The constructor copies and sorts the entries, and from then on four signals of
 * the history drive the changes, with insertions and removals wrapped in the begin and end calls
 * that views depend on. Rows are found by binary search on creation time and id, so the vector
 * must stay sorted and an entry must still be in it when its row is looked up.
 */
#include "Models/TranscriptHistoryModel.h"

#include "Models/TranscriptEntry.h"
#include "Models/TranscriptHistory.h"

#include <algorithm>

namespace tolvan {

namespace {

// Newest first; ids only break ties between equal creation times, so the order is total and an
// entry's row can be found by binary search (createdAt never changes).
bool newerFirst(const TranscriptEntry* left, const TranscriptEntry* right) {
    const qint64 leftTime = left->createdAt().toMSecsSinceEpoch();
    const qint64 rightTime = right->createdAt().toMSecsSinceEpoch();
    if (leftTime != rightTime) {
        return leftTime > rightTime;
    }
    // Of two entries created in the same millisecond with ids 5 and 8, 8 comes first.
    return left->id() > right->id();
}

int roleOf(TranscriptProperty property) {
    switch (property) {
    case TranscriptProperty::text:
        return TranscriptHistoryModel::TextRole;
    case TranscriptProperty::duration:
        return TranscriptHistoryModel::DurationRole;
    case TranscriptProperty::source:
        return TranscriptHistoryModel::SourceRole;
    case TranscriptProperty::copiedToClipboard:
        return TranscriptHistoryModel::CopiedToClipboardRole;
    case TranscriptProperty::favorite:
        return TranscriptHistoryModel::FavoriteRole;
    }
    // Without a default case, compilers can warn when a property is added that has no role here.
    Q_UNREACHABLE();
}

} // namespace

TranscriptHistoryModel::TranscriptHistoryModel(TranscriptHistory& history, QObject* parent)
    : QAbstractListModel(parent) {
    const QList<TranscriptEntry*> entries = history.entries();
    entries_.assign(entries.begin(), entries.end());
    // The history lists its entries in hash order, which is arbitrary.
    std::sort(entries_.begin(), entries_.end(), newerFirst);
    connect(&history, &TranscriptHistory::entryInserted, this,
            &TranscriptHistoryModel::entryInserted);
    connect(&history, &TranscriptHistory::entryDeleted, this,
            &TranscriptHistoryModel::entryDeleted);
    connect(&history, &TranscriptHistory::allEntriesDeleted, this,
            &TranscriptHistoryModel::allEntriesDeleted);
    connect(&history, &TranscriptHistory::entryChanged, this,
            &TranscriptHistoryModel::entryChanged);
}

int TranscriptHistoryModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant TranscriptHistoryModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid, out-of-range and nested indexes, and those of another model, before the
    // row is used to reach into the vector.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    TranscriptEntry* entry = entries_[size_t(index.row())];
    switch (role) {
    case TextRole:
        return entry->text();
    case CreatedAtRole:
        return entry->createdAt();
    case DurationRole:
        return entry->duration();
    case SourceRole:
        return entry->source();
    case CopiedToClipboardRole:
        return entry->copiedToClipboard();
    case FavoriteRole:
        return entry->favorite();
    case EntryIDRole:
        return entry->id();
    case EntryRole:
        // The object itself, so a delegate can write to it and follow its signals.
        return QVariant::fromValue(entry);
    default:
        return {};
    }
}

QHash<int, QByteArray> TranscriptHistoryModel::roleNames() const {
    return {{TextRole, "text"},
            {CreatedAtRole, "createdAt"},
            {DurationRole, "duration"},
            {SourceRole, "source"},
            {CopiedToClipboardRole, "copiedToClipboard"},
            {FavoriteRole, "favorite"},
            {EntryIDRole, "entryID"},
            {EntryRole, "entry"}};
}

TranscriptEntry* TranscriptHistoryModel::entryAt(int row) const {
    return row >= 0 && row < rowCount() ? entries_[size_t(row)] : nullptr;
}

void TranscriptHistoryModel::entryInserted(TranscriptEntry* entry) {
    // Finds the first entry that is not newer. With times 300, 200 and 100, a new entry at 250
    // goes to row 1.
    const auto position = std::lower_bound(entries_.begin(), entries_.end(), entry, newerFirst);
    const int row = int(position - entries_.begin());
    // Views must be told before the vector changes. position stays usable, as nothing touches the
    // vector in between.
    beginInsertRows({}, row, row);
    entries_.insert(position, entry);
    endInsertRows();
}

void TranscriptHistoryModel::entryDeleted(TranscriptEntry* entry) {
    // The history emits this signal before it detaches the entry, so its time and id can still be
    // compared.
    const int row = rowOf(entry);
    beginRemoveRows({}, row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}

void TranscriptHistoryModel::allEntriesDeleted() {
    // For an empty list the range below would be 0 to -1, which beginRemoveRows() doesn't accept.
    if (entries_.empty()) {
        return;
    }
    beginRemoveRows({}, 0, rowCount() - 1);
    entries_.clear();
    endRemoveRows();
}

void TranscriptHistoryModel::entryChanged(TranscriptEntry* entry, TranscriptProperty property) {
    const QModelIndex changed = index(rowOf(entry));
    // Naming the one role lets views refresh just what depends on it. The row can't move, because
    // neither sort key is a property that changes.
    emit dataChanged(changed, changed, {roleOf(property)});
}

int TranscriptHistoryModel::rowOf(const TranscriptEntry* entry) const {
    // Gives the position where the entry belongs without checking that it is there; for an absent
    // entry that would be another entry's row or the end.
    return int(std::lower_bound(entries_.begin(), entries_.end(), entry, newerFirst) -
               entries_.begin());
}

} // namespace tolvan
