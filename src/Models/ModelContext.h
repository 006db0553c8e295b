#pragma once

#include "Models/TranscriptEntry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>

namespace tolvan {

class HistoryDatabase;
struct HistoryContents;

// The history's one context, used on the main thread only. It holds every entry, shows each
// insertion, deletion and property write to the live lists at once, and writes the collected
// changes to the database on save().
class ModelContext : public QObject {
    Q_OBJECT

public:
    // Takes the entry over and gives it its id; it is in every live list before any save.
    TranscriptEntry* insert(std::unique_ptr<TranscriptEntry> entry);
    // The entry leaves the live lists at once and is destroyed later; hold it with a QPointer.
    void deleteEntry(TranscriptEntry* entry);
    // Every entry, in one batch.
    void deleteAll();
    // Writes every pending change in one transaction. On failure nothing is written, the entries
    // keep their values and the changes stay pending for the next save.
    bool save();
    bool hasChanges() const;

    // The entry with this id, or nullptr when there is none (or no longer).
    TranscriptEntry* model(qint64 persistentModelID) const;
    QList<TranscriptEntry*> entries() const;

signals:
    void entryInserted(tolvan::TranscriptEntry* entry);
    void entryDeleted(tolvan::TranscriptEntry* entry);
    void allEntriesDeleted();
    void entryChanged(tolvan::TranscriptEntry* entry, tolvan::TranscriptProperty property);

private:
    friend class HistoryStore;
    friend class TranscriptEntry;

    ModelContext(HistoryDatabase& database, HistoryContents contents);

    void attach(TranscriptEntry* entry, qint64 persistentModelID);
    void detach(TranscriptEntry* entry);
    void entryDidChange(TranscriptEntry* entry, TranscriptProperty property);

    HistoryDatabase& database_;
    QHash<qint64, TranscriptEntry*> entries_;
    qint64 lastAssignedID_ = 0;
    qint64 savedSequence_ = 0;

    bool pendingDeleteAll_ = false;
    QList<qint64> pendingDeletions_;
    QSet<TranscriptEntry*> pendingInserts_;
    QSet<TranscriptEntry*> pendingUpdates_;
};

} // namespace tolvan
