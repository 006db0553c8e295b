#include "Models/HistoryStore.h"

#include "Models/HistoryDatabase.h"
#include "Models/HistoryLog.h"
#include "Models/RecoveryFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#include <utility>

namespace tolvan {

QString HistoryStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tolvan/history.sqlite");
}

QString HistoryStore::defaultRecoveryFolder() {
    // Qt 6.4 has no standard location for state yet.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base =
        QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/tolvan");
}

std::unique_ptr<HistoryStore> HistoryStore::openOrTerminate(const QString& path,
                                                            const QString& recoveryFolder) {
    auto recovery = std::make_unique<RecoveryFile>(path, recoveryFolder);
    const std::vector<RecoveryRecord> recovered = recovery->read();
    HistoryContents contents;
    HistoryProblem problem = HistoryProblem::none;
    QString error;
    auto database = HistoryDatabase::openFile(path, contents, problem, error);
    bool inMemory = false;
    if (database == nullptr) {
        qCWarning(lcHistory, "Cannot open %s: %s", qUtf8Printable(path), qUtf8Printable(error));
        // The file is left exactly as it is: it may hold a history that a later version can read.
        contents = {};
        database = HistoryDatabase::openInMemory(contents, error);
        inMemory = true;
    }
    if (database == nullptr) {
        qFatal("Could not create even an in-memory history: %s", qUtf8Printable(error));
    }
    std::unique_ptr<HistoryStore> store(new HistoryStore(
        std::move(database), std::move(recovery), std::move(contents), path, problem, inMemory));
    // Brought in with one save: a crash before it commits leaves the recovery file to the next
    // start, and one after finds the entries already there.
    store->history().applyRecovered(recovered);
    store->history().save();
    return store;
}

std::unique_ptr<HistoryStore> HistoryStore::openFile(const QString& path, QString& error) {
    HistoryContents contents;
    HistoryProblem problem = HistoryProblem::none;
    auto database = HistoryDatabase::openFile(path, contents, problem, error);
    if (database == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<HistoryStore>(new HistoryStore(
        std::move(database), nullptr, std::move(contents), path, HistoryProblem::none, false));
}

std::unique_ptr<HistoryStore> HistoryStore::openInMemory(QString& error) {
    HistoryContents contents;
    auto database = HistoryDatabase::openInMemory(contents, error);
    if (database == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<HistoryStore>(new HistoryStore(
        std::move(database), nullptr, std::move(contents), QString(), HistoryProblem::none, true));
}

HistoryStore::HistoryStore(std::unique_ptr<HistoryDatabase> database,
                           std::unique_ptr<RecoveryFile> recovery, HistoryContents contents,
                           const QString& path, HistoryProblem openingProblem,
                           bool isStoredInMemoryOnly)
    : database_(std::move(database))
    , recovery_(std::move(recovery))
    , history_(new TranscriptHistory({*database_, recovery_.get(), path, openingProblem},
                                     std::move(contents)))
    , isStoredInMemoryOnly_(isStoredInMemoryOnly) {
    // While the application can still show what would be lost.
    if (QCoreApplication::instance() != nullptr) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         history_.get(), &TranscriptHistory::saveBeforeQuit);
    }
}

// The last chance for what quitting did not save, when the application did not quit through
// its event loop.
HistoryStore::~HistoryStore() {
    if (history_->hasChanges()) {
        history_->save();
    }
}

} // namespace tolvan
