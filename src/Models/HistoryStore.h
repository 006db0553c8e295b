#pragma once

#include "Models/TranscriptHistory.h"

#include <QString>

#include <memory>

namespace tolvan {

class HistoryDatabase;
class RecoveryFile;
struct HistoryContents;

// The transcript history's storage: its database, its recovery file and the one main-thread
// TranscriptHistory that reads and writes them.
class HistoryStore {
public:
    // $XDG_DATA_HOME/tolvan/history.sqlite, by default ~/.local/share/tolvan/history.sqlite.
    static QString defaultPath();

    // The history at `path`, with what the recovery file kept since it was last written brought
    // in. When the file can't be opened it is left as it is, the history lists what the recovery
    // file kept and every change goes there; `recoveryFolder` takes the recovery file when the
    // history's folder can't. When not even memory works, the program ends.
    static std::unique_ptr<HistoryStore>
    openOrTerminate(const QString& path = defaultPath(),
                    const QString& recoveryFolder = defaultRecoveryFolder());
    // The history at `path` alone, without a recovery file; nothing when it can't be opened.
    static std::unique_ptr<HistoryStore> openFile(const QString& path, QString& error);
    // A history for this run only, with nothing kept anywhere.
    static std::unique_ptr<HistoryStore> openInMemory(QString& error);
    // $XDG_STATE_HOME/tolvan, by default ~/.local/state/tolvan.
    static QString defaultRecoveryFolder();

    // Saves what is still pending, or keeps it in the recovery file, as the application quits.
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    TranscriptHistory& history() { return *history_; }
    bool isStoredInMemoryOnly() const { return isStoredInMemoryOnly_; }

private:
    HistoryStore(std::unique_ptr<HistoryDatabase> database, std::unique_ptr<RecoveryFile> recovery,
                 HistoryContents contents, const QString& path, HistoryProblem openingProblem,
                 bool isStoredInMemoryOnly);

    std::unique_ptr<HistoryDatabase> database_;
    std::unique_ptr<RecoveryFile> recovery_;
    // Declared after the database and the recovery file, so it is destroyed before them.
    std::unique_ptr<TranscriptHistory> history_;
    bool isStoredInMemoryOnly_;
};

} // namespace tolvan
