#pragma once

#include "Models/HistoryProblem.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

namespace tolvan {

// One TranscriptEntry as it sits in the table; createdAt in milliseconds since the epoch (UTC).
struct TranscriptRow {
    qint64 id = 0;
    QString text;
    qint64 createdAt = 0;
    double duration = 0;
    QString source;
    bool copiedToClipboard = false;
    bool favorite = false;
};

struct HistoryContents {
    std::vector<TranscriptRow> rows;
    // The highest id ever handed out, so that none is handed out twice.
    qint64 sequence = 0;
};

// Everything one save writes, in the order it is written.
struct HistoryChanges {
    bool deleteAll = false;
    QList<qint64> deletedIds;
    std::vector<TranscriptRow> inserted;
    std::vector<TranscriptRow> updated;
    // The highest id handed out, when some of them never reached the table; otherwise 0.
    qint64 sequence = 0;
};

// The SQLite database behind the history: checking and creating the schema, reading every row,
// and writing one save's changes in one transaction.
class HistoryDatabase {
public:
    // Schema version 1.0.0 as major * 10000 + minor * 100 + patch, kept in PRAGMA user_version.
    static constexpr int schemaVersion = 10000;

    // Opens the database and reads every row into `contents`. Nothing is written to a file
    // before it is known to be an empty database or a readable history of this schema version;
    // then the folder and the files are made the user's alone. On failure `problem` says why.
    static std::unique_ptr<HistoryDatabase> openFile(const QString& path, HistoryContents& contents,
                                                     HistoryProblem& problem, QString& error);
    static std::unique_ptr<HistoryDatabase> openInMemory(HistoryContents& contents, QString& error);
    ~HistoryDatabase();

    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // All or nothing: on failure the file holds what it held before. None when written.
    HistoryProblem write(const HistoryChanges& changes);

private:
    explicit HistoryDatabase(const QString& databaseName);

    bool connect(HistoryProblem& problem, QString& error);
    bool adoptSchema(HistoryProblem& problem, QString& error);
    bool readAll(HistoryContents& contents, HistoryProblem& problem, QString& error) const;
    bool makeDurable(HistoryProblem& problem, QString& error);

    QSqlDatabase database_;
};

} // namespace tolvan
