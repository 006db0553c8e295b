/*
 * Keeps the live entries by id and gathers what has changed since the last save. Each insertion,
 * deletion and property write is noted in the pending members and signalled at once; save() later
 * turns those members into rows for the database. An entry sits in at most one of pendingInserts_
 * and pendingUpdates_. Entries are children of the context, so they are destroyed with it.
 */
#include "Models/ModelContext.h"

#include "Models/HistoryDatabase.h"

#include <utility>

namespace tolvan {

namespace {

// Values are read when save() runs, so several writes to one entry between two saves become one
// row with the latest state.
TranscriptRow rowOf(const TranscriptEntry& entry) {
    return {.id = entry.persistentModelID(),
            .text = entry.text(),
            .createdAt = entry.createdAt().toMSecsSinceEpoch(),
            .duration = entry.duration(),
            .source = entry.source(),
            .copiedToClipboard = entry.copiedToClipboard(),
            .favorite = entry.favorite()};
}

} // namespace

// Loaded rows go through attach() and not insert(), so they keep their ids and a fresh context has
// nothing to save.
ModelContext::ModelContext(HistoryDatabase& database, HistoryContents contents)
    : database_(database)
    , lastAssignedID_(contents.sequence)
    , savedSequence_(contents.sequence) {
    entries_.reserve(qsizetype(contents.rows.size()));
    for (TranscriptRow& row : contents.rows) {
        auto* entry = new TranscriptEntry(
            std::move(row.text), QDateTime::fromMSecsSinceEpoch(row.createdAt, Qt::UTC),
            row.duration, std::move(row.source), row.copiedToClipboard, row.favorite);
        attach(entry, row.id);
    }
}

TranscriptEntry* ModelContext::insert(std::unique_ptr<TranscriptEntry> owned) {
    TranscriptEntry* entry = owned.release();
    // Ids are handed out here, above any id the file has ever held, so the live lists can use
    // them at once and a failed save never makes one come back.
    attach(entry, ++lastAssignedID_);
    pendingInserts_.insert(entry);
    emit entryInserted(entry);
    return entry;
}

void ModelContext::deleteEntry(TranscriptEntry* entry) {
    if (entry == nullptr || entry->modelContext_ != this) {
        return;
    }
    // An entry still waiting for its first save has no row to delete, so dropping the insertion is
    // enough. Otherwise its id is noted and any update is dropped.
    if (!pendingInserts_.remove(entry)) {
        pendingUpdates_.remove(entry);
        pendingDeletions_.append(entry->persistentModelID());
    }
    entries_.remove(entry->persistentModelID());
    // Slots run while the entry is still intact, though model() no longer finds it.
    emit entryDeleted(entry);
    detach(entry);
}

void ModelContext::deleteAll() {
    pendingDeleteAll_ = true;
    // Deleting every row covers this earlier work. Entries inserted afterwards are pending beside
    // pendingDeleteAll_ and go out in the same save.
    pendingDeletions_.clear();
    pendingInserts_.clear();
    pendingUpdates_.clear();
    const QList<TranscriptEntry*> deleted = entries_.values();
    entries_.clear();
    emit allEntriesDeleted();
    for (TranscriptEntry* entry : deleted) {
        detach(entry);
    }
}

bool ModelContext::save() {
    if (!hasChanges()) {
        return true;
    }
    HistoryChanges changes;
    changes.deleteAll = pendingDeleteAll_;
    changes.deletedIds = pendingDeletions_;
    for (const TranscriptEntry* entry : std::as_const(pendingInserts_)) {
        changes.inserted.push_back(rowOf(*entry));
    }
    for (const TranscriptEntry* entry : std::as_const(pendingUpdates_)) {
        changes.updated.push_back(rowOf(*entry));
    }
    // With 7 saved, inserting entry 8 and deleting it leaves no row to write, yet 8 > 7 makes
    // hasChanges() true and sends 8 as the sequence.
    if (lastAssignedID_ > savedSequence_) {
        changes.sequence = lastAssignedID_;
    }
    if (!database_.write(changes)) {
        return false;
    }
    pendingDeleteAll_ = false;
    pendingDeletions_.clear();
    pendingInserts_.clear();
    pendingUpdates_.clear();
    savedSequence_ = lastAssignedID_;
    return true;
}

bool ModelContext::hasChanges() const {
    return pendingDeleteAll_ || !pendingDeletions_.isEmpty() || !pendingInserts_.isEmpty() ||
           !pendingUpdates_.isEmpty() || lastAssignedID_ > savedSequence_;
}

TranscriptEntry* ModelContext::model(qint64 persistentModelID) const {
    return entries_.value(persistentModelID, nullptr);
}

QList<TranscriptEntry*> ModelContext::entries() const {
    return entries_.values();
}

void ModelContext::attach(TranscriptEntry* entry, qint64 persistentModelID) {
    entry->setParent(this);
    entry->persistentModelID_ = persistentModelID;
    entry->modelContext_ = this;
    entries_.insert(persistentModelID, entry);
    emit entry->persistentModelIDChanged();
}

// Deferred, because a screen may still be showing the entry while the list drops it.
void ModelContext::detach(TranscriptEntry* entry) {
    // With no context, a second deleteEntry() on this entry returns early.
    entry->modelContext_ = nullptr;
    entry->deleteLater();
}

void ModelContext::entryDidChange(TranscriptEntry* entry, TranscriptProperty property) {
    if (!pendingInserts_.contains(entry)) {
        pendingUpdates_.insert(entry);
    }
    emit entryChanged(entry, property);
}

} // namespace tolvan
