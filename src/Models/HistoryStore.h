#pragma once

#include "Models/ModelContext.h"

#include <QString>

#include <memory>

namespace tolvan {

class HistoryDatabase;
struct HistoryContents;

// The transcript history: its database and the one main-thread context that reads and writes it.
class HistoryStore {
public:
    // $XDG_DATA_HOME/tolvan/history.sqlite, by default ~/.local/share/tolvan/history.sqlite.
    static QString defaultPath();

    // The history at `path`; when that cannot be opened, an empty history that lasts for this
    // run only; when even that fails, the program ends.
    static std::unique_ptr<HistoryStore> openOrTerminate(const QString& path = defaultPath());
    static std::unique_ptr<HistoryStore> openFile(const QString& path, QString& error);
    static std::unique_ptr<HistoryStore> openInMemory(QString& error);

    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    ModelContext& mainContext() { return *mainContext_; }
    bool isStoredInMemoryOnly() const { return isStoredInMemoryOnly_; }

private:
    HistoryStore(std::unique_ptr<HistoryDatabase> database, HistoryContents contents,
                 bool isStoredInMemoryOnly);

    std::unique_ptr<HistoryDatabase> database_;
    // Declared after the database, so it is destroyed before it.
    std::unique_ptr<ModelContext> mainContext_;
    bool isStoredInMemoryOnly_;
};

} // namespace tolvan
