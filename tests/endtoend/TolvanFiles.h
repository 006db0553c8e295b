#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace tolvan::testing {

// One row of Tolvan's history.
struct HistoryEntry {
    QString text;
    QDateTime createdAt;
    double duration = 0;
    QString source;
    bool copiedToClipboard = false;
    bool favorite = false;
};

// What Tolvan keeps on disk under a data and a config directory, read as another program would.
std::vector<HistoryEntry> readHistory(const QString& dataHome);
// The preferences file; empty when there is none.
QJsonObject readPreferences(const QString& configHome);

} // namespace tolvan::testing
