#include "Models/HistoryDatabase.h"

#include "Models/HistoryLog.h"
#include "Models/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <optional>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tolvan {

namespace {

// Nothing else should ever hold a lock on the history; a save that finds one fails soon instead
// of stalling the main thread.
const auto connectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=100");

const auto createTable = QStringLiteral("CREATE TABLE TranscriptEntry ("
                                        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                        "text TEXT NOT NULL, "
                                        "createdAt INTEGER NOT NULL, "
                                        "duration REAL NOT NULL, "
                                        "source TEXT NOT NULL, "
                                        "copiedToClipboard INTEGER NOT NULL, "
                                        "favorite INTEGER NOT NULL)");

QString nextConnectionName() {
    static std::atomic<int> count = 0;
    return QStringLiteral("tolvan-history-%1").arg(++count);
}

// SQLite's primary result codes that say why a statement failed.
enum SqliteCode {
    sqlitePerm = 3,
    sqliteBusy = 5,
    sqliteLocked = 6,
    sqliteReadOnly = 8,
    sqliteIoError = 10,
    sqliteCorrupt = 11,
    sqliteFull = 13,
    sqliteCantOpen = 14,
    sqliteAuth = 23,
    sqliteNotADatabase = 26,
};

HistoryProblem problemOf(const QSqlError& error) {
    // Extended codes carry the primary one in their low byte.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case sqliteFull:
        return HistoryProblem::diskFull;
    case sqliteBusy:
    case sqliteLocked:
        return HistoryProblem::busy;
    case sqlitePerm:
    case sqliteReadOnly:
    case sqliteCantOpen:
    case sqliteAuth:
        return HistoryProblem::notWritable;
    case sqliteCorrupt:
    case sqliteNotADatabase:
        return HistoryProblem::damaged;
    default:
        return HistoryProblem::writeFailed;
    }
}

// SQLite reports some writes that found no room, such as growing the log's index, as plain I/O
// errors; the file system says whether that was the cause.
HistoryProblem problemOf(const QSqlError& error, const QString& path) {
    const HistoryProblem problem = problemOf(error);
    struct statvfs space {};
    if (problem == HistoryProblem::writeFailed &&
        statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &space) == 0 &&
        space.f_bavail * space.f_frsize < 64 * 1024) {
        return HistoryProblem::diskFull;
    }
    return problem;
}

bool fail(HistoryProblem& problem, QString& error, const QSqlError& sqlError) {
    problem = problemOf(sqlError);
    error = sqlError.text();
    return false;
}

bool fail(HistoryProblem& problem, QString& error, HistoryProblem why, const QString& text) {
    problem = why;
    error = text;
    return false;
}

// A new folder and file are the user's alone from the start: transcripts are private.
bool prepareLocation(const QString& path, HistoryProblem& problem, QString& error) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() && (!QDir().mkpath(folder.absolutePath()) ||
                            !QDir().mkdir(folder.filePath(), QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ExeOwner))) {
        return fail(problem, error,
                    QFileInfo(folder.absolutePath()).isDir() ? HistoryProblem::notWritable
                                                             : HistoryProblem::folderUnavailable,
                    QStringLiteral("Cannot create the folder %1").arg(folder.filePath()));
    }
    if (file.isDir()) {
        return fail(problem, error, HistoryProblem::folderInPlace,
                    QStringLiteral("%1 is a folder").arg(path));
    }
    // SQLite would open a file it may not write read-only, and fail only at the first save; the
    // folder must take the write-ahead log.
    for (const QString& written : {folder.absoluteFilePath(), path}) {
        if (QFileInfo::exists(written) &&
            faccessat(AT_FDCWD, QFile::encodeName(written).constData(), W_OK, AT_EACCESS) != 0) {
            return fail(problem, error, HistoryProblem::notWritable,
                        QStringLiteral("%1 may not be written").arg(written));
        }
    }
    if (file.exists()) {
        return true;
    }
    // An empty file is an empty database; creating it here is what sets its mode.
    QFile created(path);
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFile::ReadOwner | QFile::WriteOwner)) {
        return fail(problem, error,
                    created.error() == QFile::PermissionsError ? HistoryProblem::notWritable
                                                               : HistoryProblem::writeFailed,
                    created.errorString());
    }
    return true;
}

// Files that earlier versions left readable by others are narrowed, the write-ahead log and its
// index included; SQLite gives new ones the mode of the database.
void keepPrivate(const QString& path) {
    keepFolderPrivate(QFileInfo(path).absolutePath());
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        keepFilePrivate(path + suffix);
    }
}

std::optional<QVariant> singleValue(const QSqlDatabase& database, const QString& sql,
                                    QSqlError& error) {
    QSqlQuery query(database);
    if (!query.exec(sql) || !query.next()) {
        error = query.lastError();
        return std::nullopt;
    }
    return query.value(0);
}

bool deleteRows(QSqlQuery& query, const QList<qint64>& ids) {
    if (ids.isEmpty()) {
        return true;
    }
    query.prepare(QStringLiteral("DELETE FROM TranscriptEntry WHERE id = ?"));
    for (const qint64 id : ids) {
        query.bindValue(0, id);
        if (!query.exec()) {
            return false;
        }
    }
    return true;
}

bool insertRows(QSqlQuery& query, const std::vector<TranscriptRow>& rows) {
    if (rows.empty()) {
        return true;
    }
    query.prepare(QStringLiteral("INSERT INTO TranscriptEntry (id, text, createdAt, duration, "
                                 "source, copiedToClipboard, favorite) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const TranscriptRow& row : rows) {
        query.bindValue(0, row.id);
        query.bindValue(1, row.text);
        query.bindValue(2, row.createdAt);
        query.bindValue(3, row.duration);
        query.bindValue(4, row.source);
        query.bindValue(5, row.copiedToClipboard);
        query.bindValue(6, row.favorite);
        if (!query.exec()) {
            return false;
        }
    }
    return true;
}

// createdAt is never written again: it never changes.
bool updateRows(QSqlQuery& query, const std::vector<TranscriptRow>& rows) {
    if (rows.empty()) {
        return true;
    }
    query.prepare(QStringLiteral("UPDATE TranscriptEntry SET text = ?, duration = ?, source = ?, "
                                 "copiedToClipboard = ?, favorite = ? WHERE id = ?"));
    for (const TranscriptRow& row : rows) {
        query.bindValue(0, row.text);
        query.bindValue(1, row.duration);
        query.bindValue(2, row.source);
        query.bindValue(3, row.copiedToClipboard);
        query.bindValue(4, row.favorite);
        query.bindValue(5, row.id);
        if (!query.exec()) {
            return false;
        }
    }
    return true;
}

// Inserting an id raises SQLite's own record of the highest id by itself; ids of entries deleted
// before any save never reach the table, so the record is raised by hand. Its row exists only
// once some id has been saved.
bool raiseSequence(QSqlQuery& query, qint64 sequence) {
    if (sequence == 0) {
        return true;
    }
    if (!query.exec(
            QStringLiteral("INSERT INTO sqlite_sequence (name, seq) "
                           "SELECT 'TranscriptEntry', 0 WHERE NOT EXISTS "
                           "(SELECT 1 FROM sqlite_sequence WHERE name = 'TranscriptEntry')"))) {
        return false;
    }
    query.prepare(QStringLiteral(
        "UPDATE sqlite_sequence SET seq = ? WHERE name = 'TranscriptEntry' AND seq < ?"));
    query.bindValue(0, sequence);
    query.bindValue(1, sequence);
    return query.exec();
}

} // namespace
HistoryDatabase::HistoryDatabase(const QString& databaseName)
    : database_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nextConnectionName())) {
    database_.setDatabaseName(databaseName);
    database_.setConnectOptions(connectOptions);
}

HistoryDatabase::~HistoryDatabase() {
    const QString name = database_.connectionName();
    database_.close();
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

std::unique_ptr<HistoryDatabase> HistoryDatabase::openFile(const QString& path,
                                                           HistoryContents& contents,
                                                           HistoryProblem& problem,
                                                           QString& error) {
    if (!prepareLocation(path, problem, error)) {
        return nullptr;
    }
    std::unique_ptr<HistoryDatabase> database(new HistoryDatabase(path));
    if (!database->connect(problem, error) || !database->adoptSchema(problem, error) ||
        !database->readAll(contents, problem, error)) {
        return nullptr;
    }
    keepPrivate(path);
    if (!database->makeDurable(problem, error)) {
        return nullptr;
    }
    return database;
}

std::unique_ptr<HistoryDatabase> HistoryDatabase::openInMemory(HistoryContents& contents,
                                                               QString& error) {
    std::unique_ptr<HistoryDatabase> database(new HistoryDatabase(QStringLiteral(":memory:")));
    HistoryProblem problem = HistoryProblem::none;
    if (!database->connect(problem, error) || !database->adoptSchema(problem, error) ||
        !database->readAll(contents, problem, error)) {
        return nullptr;
    }
    return database;
}

bool HistoryDatabase::connect(HistoryProblem& problem, QString& error) {
    if (!database_.open()) {
        return fail(problem, error, database_.lastError());
    }
    return true;
}

// Only reads until the file is known to be an empty database or a history of this version.
bool HistoryDatabase::adoptSchema(HistoryProblem& problem, QString& error) {
    QSqlError sqlError;
    const auto version = singleValue(database_, QStringLiteral("PRAGMA user_version"), sqlError);
    if (!version) {
        return fail(problem, error, sqlError);
    }
    if (version->toInt() == schemaVersion) {
        return true;
    }
    if (version->toInt() != 0) {
        return fail(problem, error,
                    version->toInt() > schemaVersion ? HistoryProblem::newerVersion
                                                     : HistoryProblem::otherProgram,
                    QStringLiteral("Unknown history schema version %1").arg(version->toInt()));
    }
    const auto objects =
        singleValue(database_, QStringLiteral("SELECT count(*) FROM sqlite_master"), sqlError);
    if (!objects) {
        return fail(problem, error, sqlError);
    }
    if (objects->toInt() != 0) {
        return fail(problem, error, HistoryProblem::otherProgram,
                    QStringLiteral("The file holds another database"));
    }
    QSqlQuery query(database_);
    if (!database_.transaction()) {
        return fail(problem, error, database_.lastError());
    }
    if (!query.exec(createTable) ||
        !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)) ||
        !database_.commit()) {
        fail(problem, error,
             query.lastError().isValid() ? query.lastError() : database_.lastError());
        database_.rollback();
        return false;
    }
    return true;
}

// Write-ahead log with a sync at every commit: a save that has returned survives a crash of the
// program and of the machine.
bool HistoryDatabase::makeDurable(HistoryProblem& problem, QString& error) {
    QSqlError sqlError;
    const auto mode = singleValue(database_, QStringLiteral("PRAGMA journal_mode = WAL"), sqlError);
    if (!mode) {
        return fail(problem, error, sqlError);
    }
    if (mode->toString() != QLatin1String("wal")) {
        return fail(problem, error, HistoryProblem::notWritable,
                    QStringLiteral("The file cannot be written"));
    }
    QSqlQuery query(database_);
    if (!query.exec(QStringLiteral("PRAGMA synchronous = FULL"))) {
        return fail(problem, error, query.lastError());
    }
    return true;
}

bool HistoryDatabase::readAll(HistoryContents& contents, HistoryProblem& problem,
                              QString& error) const {
    QSqlQuery query(database_);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, text, createdAt, duration, source, "
                                   "copiedToClipboard, favorite FROM TranscriptEntry"))) {
        return fail(problem, error, query.lastError());
    }
    while (query.next()) {
        contents.rows.push_back({query.value(0).toLongLong(), query.value(1).toString(),
                                 query.value(2).toLongLong(), query.value(3).toDouble(),
                                 query.value(4).toString(), query.value(5).toBool(),
                                 query.value(6).toBool()});
        contents.sequence = std::max(contents.sequence, contents.rows.back().id);
    }
    if (query.lastError().isValid()) {
        return fail(problem, error, query.lastError());
    }
    QSqlError sqlError;
    const auto sequence = singleValue(
        database_,
        QStringLiteral("SELECT max(seq) FROM sqlite_sequence WHERE name = 'TranscriptEntry'"),
        sqlError);
    if (!sequence) {
        return fail(problem, error, sqlError);
    }
    contents.sequence = std::max(contents.sequence, sequence->toLongLong());
    return true;
}

// BEGIN and COMMIT as statements: the driver's own transaction calls drop SQLite's error code,
// which tells a full disk from other failures.
HistoryProblem HistoryDatabase::write(const HistoryChanges& changes) {
    QSqlQuery query(database_);
    if (!query.exec(QStringLiteral("BEGIN"))) {
        return problemOf(query.lastError());
    }
    if ((!changes.deleteAll || query.exec(QStringLiteral("DELETE FROM TranscriptEntry"))) &&
        deleteRows(query, changes.deletedIds) && insertRows(query, changes.inserted) &&
        updateRows(query, changes.updated) && raiseSequence(query, changes.sequence) &&
        query.exec(QStringLiteral("COMMIT"))) {
        return HistoryProblem::none;
    }
    const QSqlError error = query.lastError();
    qCWarning(lcHistory, "Saving to %s failed: %s", qUtf8Printable(database_.databaseName()),
              qUtf8Printable(error.text()));
    // SQLite may already have rolled back after an I/O error; then this fails harmlessly.
    QSqlQuery(database_).exec(QStringLiteral("ROLLBACK"));
    return problemOf(error, database_.databaseName());
}

} // namespace tolvan
