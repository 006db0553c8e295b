/*
 * Holds the transcript entries in memory and carries their changes to a database and a recovery
 * file, either of which can fail on its own. Insertions, deletions and property writes are noted
 * in two sets, unsaved_ for the database and unrecovered_ for the recovery file, before a signal
 * tells the live lists. save() tries the database first and turns to the recovery file while a
 * problem remains; once the history holds everything, both sets and the recovery file are emptied.
 * applyRecovered() replays recovery records through the same insert, write and delete paths, so a
 * later save() takes them to the database.
 */
#include "Models/TranscriptHistory.h"

#include "Models/HistoryDatabase.h"
#include "Models/RecoveryFile.h"

#include <utility>

namespace tolvan {

namespace {

TranscriptRow rowOf(const TranscriptEntry& entry) {
    // The values are read when a save runs, so several writes to one entry end as one row with the
    // latest values.
    return {.id = entry.id(),
            .text = entry.text(),
            .createdAt = entry.createdAt().toMSecsSinceEpoch(),
            .duration = entry.duration(),
            .source = entry.source(),
            .copiedToClipboard = entry.copiedToClipboard(),
            .favorite = entry.favorite()};
}

} // namespace

bool TranscriptHistory::PendingChanges::isEmpty() const {
    return !deleteAll && deletions.isEmpty() && inserts.isEmpty() && updates.isEmpty();
}

void TranscriptHistory::PendingChanges::inserted(TranscriptEntry* entry) {
    inserts.insert(entry);
}

void TranscriptHistory::PendingChanges::changed(TranscriptEntry* entry) {
    // An entry still waiting for its insert needs no update, as the inserted row is built from its
    // current values.
    if (!inserts.contains(entry)) {
        updates.insert(entry);
    }
}

// An entry that never reached the place leaves nothing to delete there.
void TranscriptHistory::PendingChanges::deleted(TranscriptEntry* entry) {
    // remove() tells whether the insert was still waiting. Insert, edit and delete between two
    // saves leave nothing behind; with a save after the insert, they leave one deletion.
    if (!inserts.remove(entry)) {
        updates.remove(entry);
        // Copied out, because the entry object may be destroyed before the next save.
        deletions.insert(entry->id(), entry->createdAt().toMSecsSinceEpoch());
    }
}

// The database deletes everything in one statement; the recovery file needs each entry.
void TranscriptHistory::PendingChanges::deletedAll(const QList<TranscriptEntry*>& entries) {
    // The flag stays set until the set is cleared, so entries inserted later travel in the same
    // batch as the deletion and must be written after it.
    deleteAll = true;
    inserts.clear();
    updates.clear();
    for (const TranscriptEntry* entry : entries) {
        deletions.insert(entry->id(), entry->createdAt().toMSecsSinceEpoch());
    }
}

TranscriptHistory::TranscriptHistory(Places places, HistoryContents contents)
    : places_(std::move(places))
    , lastAssignedID_(contents.sequence)
    , savedSequence_(contents.sequence) {
    entries_.reserve(qsizetype(contents.rows.size()));
    for (TranscriptRow& row : contents.rows) {
        auto* entry = new TranscriptEntry(
            std::move(row.text), QDateTime::fromMSecsSinceEpoch(row.createdAt, Qt::UTC),
            row.duration, std::move(row.source), row.copiedToClipboard, row.favorite);
        // attach() rather than insert(): rows just read are not changes and must stay out of the
        // pending sets.
        attach(entry, row.id);
    }
}

TranscriptEntry* TranscriptHistory::insert(std::unique_ptr<TranscriptEntry> owned) {
    // Ownership passes to the QObject parent that attach() sets.
    TranscriptEntry* entry = owned.release();
    // Ids are handed out here, above any id the file has ever held, so the live lists can use
    // them at once and a failed save never makes one come back.
    attach(entry, ++lastAssignedID_);
    // Noted before the signal, so a slot that saves or edits the entry finds it already pending.
    unsaved_.inserted(entry);
    unrecovered_.inserted(entry);
    emit entryInserted(entry);
    return entry;
}

void TranscriptHistory::deleteEntry(TranscriptEntry* entry) {
    // A detached entry has no history, so deleting it again before its deferred destruction does
    // nothing.
    if (entry == nullptr || entry->history_ != this) {
        return;
    }
    unsaved_.deleted(entry);
    unrecovered_.deleted(entry);
    entries_.remove(entry->id());
    emit entryDeleted(entry);
    detach(entry);
}

void TranscriptHistory::deleteAll() {
    // Copied before the hash is cleared, since the pointers are still needed for detaching.
    const QList<TranscriptEntry*> deleted = entries_.values();
    unsaved_.deletedAll(deleted);
    unrecovered_.deletedAll(deleted);
    entries_.clear();
    emit allEntriesDeleted();
    for (TranscriptEntry* entry : deleted) {
        detach(entry);
    }
}

bool TranscriptHistory::save() {
    // Starting from the opening problem keeps a successful write to a database that isn't the
    // history file from counting as a save.
    HistoryProblem problem = places_.openingProblem;
    // The sequence can be ahead with nothing else pending: at 7, an insert takes 8 and a deletion
    // cancels it, yet 8 must be recorded as used.
    if (!unsaved_.isEmpty() || lastAssignedID_ > savedSequence_) {
        const HistoryProblem written = places_.database.write(databaseChanges());
        if (written == HistoryProblem::none) {
            unsaved_ = {};
            savedSequence_ = lastAssignedID_;
        } else if (problem == HistoryProblem::none) {
            problem = written;
        }
    }
    if (problem == HistoryProblem::none && unsaved_.isEmpty()) {
        unrecovered_ = {};
        // Only now does the history hold what the recovery file kept.
        if (recoveryHoldsChanges_) {
            places_.recovery->remove();
            recoveryHoldsChanges_ = false;
        }
        setProblem(HistoryProblem::none, true);
        return true;
    }
    // Clearing the set after an append means repeated failures add just the newer changes, while
    // unsaved_ goes on collecting all of them for the database.
    if (places_.recovery != nullptr && !unrecovered_.isEmpty() &&
        places_.recovery->append(recoveryRecords()) == HistoryProblem::none) {
        unrecovered_ = {};
        recoveryHoldsChanges_ = true;
    }
    // Must come before the test below, which reads the isRecoveryKept_ set here.
    setProblem(problem, places_.recovery != nullptr && unrecovered_.isEmpty());
    if (isQuitting_ && !isRecoveryKept_) {
        emit changesWouldBeLost(unkeptTexts());
    }
    return false;
}

bool TranscriptHistory::hasChanges() const {
    // With an opening problem, the write can empty unsaved_ although the append failed; the last
    // test keeps those changes waiting for another try.
    return !unsaved_.isEmpty() || lastAssignedID_ > savedSequence_ ||
           (places_.recovery != nullptr && !unrecovered_.isEmpty());
}

void TranscriptHistory::saveBeforeQuit() {
    isQuitting_ = true;
    if (hasChanges()) {
        save();
    }
}

QString TranscriptHistory::recoveryPath() const {
    return places_.recovery != nullptr ? places_.recovery->path() : QString();
}

void TranscriptHistory::applyRecovered(const std::vector<RecoveryRecord>& records) {
    if (records.empty()) {
        return;
    }
    // Not updated inside the loop, which is enough because latestStates() gives one record per
    // creation time.
    QHash<qint64, TranscriptEntry*> byCreation;
    for (TranscriptEntry* entry : std::as_const(entries_)) {
        byCreation.insert(entry->createdAt().toMSecsSinceEpoch(), entry);
    }
    for (const RecoveryRecord& record : latestStates(records)) {
        TranscriptEntry* found = byCreation.value(record.row.createdAt, nullptr);
        if (record.deleted) {
            // found is null when the entry didn't reach the history, which deleteEntry() accepts.
            deleteEntry(found);
        } else if (found != nullptr) {
            // Each setter ignores an equal value, so a record that matches the entry adds no
            // pending update.
            found->setText(record.row.text);
            found->setDuration(record.row.duration);
            found->setSource(record.row.source);
            found->setCopiedToClipboard(record.row.copiedToClipboard);
            found->setFavorite(record.row.favorite);
        } else {
            // The entry gets a new id; the one in the record is not used.
            insert(std::make_unique<TranscriptEntry>(
                record.row.text, QDateTime::fromMSecsSinceEpoch(record.row.createdAt, Qt::UTC),
                record.row.duration, record.row.source, record.row.copiedToClipboard,
                record.row.favorite));
        }
    }
    // The replay filled this set with changes the file already has. Changes pending from before
    // the call are dropped from it too, so apply records first.
    unrecovered_ = {};
    recoveryHoldsChanges_ = true;
}

TranscriptEntry* TranscriptHistory::entry(qint64 id) const {
    return entries_.value(id, nullptr);
}

QList<TranscriptEntry*> TranscriptHistory::entries() const {
    return entries_.values();
}

void TranscriptHistory::attach(TranscriptEntry* entry, qint64 id) {
    entry->setParent(this);
    entry->id_ = id;
    entry->history_ = this;
    entries_.insert(id, entry);
    emit entry->idChanged();
}

// Deferred, because a screen may still be showing the entry while the list drops it.
void TranscriptHistory::detach(TranscriptEntry* entry) {
    // Writes made by a screen before the destruction must not put a dying entry into the pending
    // sets.
    entry->history_ = nullptr;
    entry->deleteLater();
}

void TranscriptHistory::entryDidChange(TranscriptEntry* entry, TranscriptProperty property) {
    unsaved_.changed(entry);
    unrecovered_.changed(entry);
    emit entryChanged(entry, property);
}

HistoryChanges TranscriptHistory::databaseChanges() const {
    HistoryChanges changes;
    changes.deleteAll = unsaved_.deleteAll;
    // With deleteAll set, the ids are redundant: entries created since then are still in inserts
    // and leave no deletion.
    if (!unsaved_.deleteAll) {
        changes.deletedIds = unsaved_.deletions.keys();
    }
    for (const TranscriptEntry* entry : std::as_const(unsaved_.inserts)) {
        changes.inserted.push_back(rowOf(*entry));
    }
    for (const TranscriptEntry* entry : std::as_const(unsaved_.updates)) {
        changes.updated.push_back(rowOf(*entry));
    }
    if (lastAssignedID_ > savedSequence_) {
        changes.sequence = lastAssignedID_;
    }
    return changes;
}

// Deletions first: an entry deleted and another created in the same millisecond stays created.
std::vector<RecoveryRecord> TranscriptHistory::recoveryRecords() const {
    std::vector<RecoveryRecord> records;
    // Iterating a QHash yields its values, here the creation times, not the ids.
    for (const qint64 createdAt : std::as_const(unrecovered_.deletions)) {
        RecoveryRecord deletion;
        deletion.row.createdAt = createdAt;
        deletion.deleted = true;
        records.push_back(deletion);
    }
    // Inserts and updates give the same kind of record; applyRecovered() tells them apart by
    // looking up the creation time.
    for (const TranscriptEntry* entry : std::as_const(unrecovered_.inserts)) {
        records.push_back({.row = rowOf(*entry)});
    }
    for (const TranscriptEntry* entry : std::as_const(unrecovered_.updates)) {
        records.push_back({.row = rowOf(*entry)});
    }
    return records;
}

QStringList TranscriptHistory::unkeptTexts() const {
    QStringList texts;
    // Pending deletions have no text to rescue and are left out.
    for (const TranscriptEntry* entry : std::as_const(unrecovered_.inserts)) {
        texts.append(entry->text());
    }
    for (const TranscriptEntry* entry : std::as_const(unrecovered_.updates)) {
        texts.append(entry->text());
    }
    return texts;
}

void TranscriptHistory::setProblem(HistoryProblem problem, bool isRecoveryKept) {
    // Repeated failures of the same kind stay silent; one signal covers both values.
    if (problem_ == problem && isRecoveryKept_ == isRecoveryKept) {
        return;
    }
    problem_ = problem;
    isRecoveryKept_ = isRecoveryKept;
    emit problemChanged();
}

} // namespace tolvan
