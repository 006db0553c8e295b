// Shared by the history tests: entries, stores on real files, and a raw connection of the test's
// own for what the store must never do itself.
#pragma once

#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tolvan::test {

inline const QString source = QStringLiteral("apple_speech_transcriber");

inline std::unique_ptr<TranscriptEntry>
makeEntry(const QString& text, const QDateTime& createdAt = QDateTime::currentDateTimeUtc()) {
    return std::make_unique<TranscriptEntry>(text, createdAt, 2.5, source, true, false);
}

inline std::unique_ptr<HistoryStore> openOnDisk(const QString& path) {
    QString error;
    auto store = HistoryStore::openFile(path, error);
    EXPECT_NE(store, nullptr) << error.toStdString();
    return store;
}

inline QStringList textsOf(TranscriptHistory& history) {
    QStringList texts;
    for (const TranscriptEntry* entry : history.entries()) {
        texts.append(entry->text());
    }
    texts.sort();
    return texts;
}

// Opens the file without the store, as another program would.
class RawConnection {
public:
    explicit RawConnection(const QString& path)
        : name_(QStringLiteral("raw-%1").arg(quintptr(this)))
        , database_(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_)) {
        database_.setDatabaseName(path);
        database_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        EXPECT_TRUE(database_.open()) << database_.lastError().text().toStdString();
    }
    ~RawConnection() {
        database_.close();
        database_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // The first value the statement yields, if any.
    QVariant exec(const QString& sql) {
        QSqlQuery query(database_);
        EXPECT_TRUE(query.exec(sql))
            << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QString name_;
    QSqlDatabase database_;
};

} // namespace tolvan::test
