/*
 * Reads the history database and the preferences file straight from disk, without asking the
 * running app. A file that can't be opened gives an empty result, not an error, so callers can't
 * tell it from one with nothing in it.
 */
#include "TolvanFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace tolvan::testing {

std::vector<HistoryEntry> readHistory(const QString& dataHome) {
    std::vector<HistoryEntry> entries;
    const QString connectionName = QStringLiteral("tolvan-history-reader");
    {
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        database.setDatabaseName(dataHome + QStringLiteral("/tolvan/history.sqlite"));
        // Read-only, SQLite creates no file: before the app has written one, open() fails and
        // nothing is left behind.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (database.open()) {
            QSqlQuery query(database);
            query.exec(QStringLiteral("SELECT text, createdAt, duration, source, "
                                      "copiedToClipboard, favorite FROM TranscriptEntry"));
            while (query.next()) {
                // Column numbers follow the SELECT list and the braces follow HistoryEntry's field
                // order, so a new column changes all three.
                entries.push_back({query.value(0).toString(),
                                   QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong()),
                                   query.value(2).toDouble(), query.value(3).toString(),
                                   query.value(4).toBool(), query.value(5).toBool()});
            }
        }
    }
    // Must come after the block that destroys `database` and `query`, or Qt warns that the
    // connection is still in use.
    QSqlDatabase::removeDatabase(connectionName);
    return entries;
}

QJsonObject readPreferences(const QString& configHome) {
    QFile file(configHome + QStringLiteral("/tolvan/preferences.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

} // namespace tolvan::testing
