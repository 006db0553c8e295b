#include "Models/HistoryStore.h"

#include "Models/HistoryDatabase.h"

#include <QStandardPaths>
#include <QtGlobal>

#include <utility>

namespace tolvan {

QString HistoryStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tolvan/history.sqlite");
}

std::unique_ptr<HistoryStore> HistoryStore::openOrTerminate(const QString& path) {
    QString error;
    if (auto store = openFile(path, error)) {
        return store;
    }
    // The file is left exactly as it is: it may hold a history that a later version can read.
    if (auto store = openInMemory(error)) {
        return store;
    }
    qFatal("Could not create even an in-memory ModelContainer: %s", qUtf8Printable(error));
}

std::unique_ptr<HistoryStore> HistoryStore::openFile(const QString& path, QString& error) {
    HistoryContents contents;
    auto database = HistoryDatabase::openFile(path, contents, error);
    if (database == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<HistoryStore>(
        new HistoryStore(std::move(database), std::move(contents), false));
}

std::unique_ptr<HistoryStore> HistoryStore::openInMemory(QString& error) {
    HistoryContents contents;
    auto database = HistoryDatabase::openInMemory(contents, error);
    if (database == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<HistoryStore>(
        new HistoryStore(std::move(database), std::move(contents), true));
}

HistoryStore::HistoryStore(std::unique_ptr<HistoryDatabase> database, HistoryContents contents,
                           bool isStoredInMemoryOnly)
    : database_(std::move(database))
    , mainContext_(new ModelContext(*database_, std::move(contents)))
    , isStoredInMemoryOnly_(isStoredInMemoryOnly) {}

HistoryStore::~HistoryStore() = default;

} // namespace tolvan
