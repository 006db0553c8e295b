#pragma once

#include "Models/HistoryProblem.h"
#include "Models/TranscriptEntry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>

namespace tolvan {

class HistoryDatabase;
class RecoveryFile;
struct HistoryChanges;
struct HistoryContents;
struct RecoveryRecord;

// The transcript history as the app works with it, on the main thread only. It holds every
// entry, shows each insertion, deletion and property write to the live lists at once, and
// writes the collected changes to the database on save(). What the history file can't take
// goes to the recovery file, and problem() says why, until a save succeeds.
class TranscriptHistory : public QObject {
    Q_OBJECT

public:
    // Takes the entry over and gives it its id; it is in every live list before any save.
    TranscriptEntry* insert(std::unique_ptr<TranscriptEntry> entry);
    // The entry leaves the live lists at once and is destroyed later; hold it with a QPointer.
    void deleteEntry(TranscriptEntry* entry);
    // Every entry, in one batch.
    void deleteAll();
    // Writes every pending change in one transaction; true when the history holds them all. On
    // failure nothing is written, the entries keep their values, the changes stay pending for
    // the next save, and those not yet in the recovery file are appended to it.
    bool save();
    bool hasChanges() const;
    // At quit: one more save. From then on, what a save can keep in neither file is announced
    // by changesWouldBeLost at once: the program may end before anything else could tell.
    void saveBeforeQuit();

    // None while the history holds every change.
    HistoryProblem problem() const { return problem_; }
    QString historyPath() const { return places_.historyPath; }
    // Where the changes the history can't take are kept.
    QString recoveryPath() const;
    // Every change the history can't take is in the recovery file.
    bool isRecoveryKept() const { return isRecoveryKept_; }

    // Records of the recovery file become changes of this history, as they were made: an entry
    // is found by its creation time. The file already holds them.
    void applyRecovered(const std::vector<RecoveryRecord>& records);

    // The entry with this id, or nullptr when there is none (or no longer).
    TranscriptEntry* entry(qint64 id) const;
    QList<TranscriptEntry*> entries() const;

signals:
    void entryInserted(tolvan::TranscriptEntry* entry);
    void entryDeleted(tolvan::TranscriptEntry* entry);
    void allEntriesDeleted();
    void entryChanged(tolvan::TranscriptEntry* entry, tolvan::TranscriptProperty property);
    void problemChanged();
    // The texts of the entries that will be lost when the program ends.
    void changesWouldBeLost(const QStringList& texts);

private:
    friend class HistoryStore;
    friend class TranscriptEntry;

    // Where the history keeps its entries. Without a recovery file the database is all there
    // is; a database that is not the history file (`historyPath` could not be opened, for
    // `openingProblem`) only lets the entries be listed, and every change goes to the recovery
    // file.
    struct Places {
        HistoryDatabase& database;
        RecoveryFile* recovery = nullptr;
        QString historyPath;
        HistoryProblem openingProblem = HistoryProblem::none;
    };

    // Changes that have not reached one of the places yet.
    struct PendingChanges {
        bool deleteAll = false;
        // The id of each deleted entry, with its creation time in milliseconds.
        QHash<qint64, qint64> deletions;
        QSet<TranscriptEntry*> inserts;
        QSet<TranscriptEntry*> updates;

        bool isEmpty() const;
        void inserted(TranscriptEntry* entry);
        void changed(TranscriptEntry* entry);
        void deleted(TranscriptEntry* entry);
        void deletedAll(const QList<TranscriptEntry*>& entries);
    };

    TranscriptHistory(Places places, HistoryContents contents);

    void attach(TranscriptEntry* entry, qint64 id);
    void detach(TranscriptEntry* entry);
    void entryDidChange(TranscriptEntry* entry, TranscriptProperty property);
    HistoryChanges databaseChanges() const;
    std::vector<RecoveryRecord> recoveryRecords() const;
    QStringList unkeptTexts() const;
    void setProblem(HistoryProblem problem, bool isRecoveryKept);

    Places places_;
    QHash<qint64, TranscriptEntry*> entries_;
    qint64 lastAssignedID_ = 0;
    qint64 savedSequence_ = 0;

    PendingChanges unsaved_;
    PendingChanges unrecovered_;
    // The recovery file holds changes that the history does not.
    bool recoveryHoldsChanges_ = false;
    HistoryProblem problem_ = HistoryProblem::none;
    bool isRecoveryKept_ = true;
    bool isQuitting_ = false;
};

} // namespace tolvan
