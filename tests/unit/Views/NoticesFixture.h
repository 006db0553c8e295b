// What the window tells of the stores, over a history that can't be written, for the QML tests:
// in a temporary folder the history's file is itself a folder, so the history keeps its changes
// aside and the notices say so.
#pragma once

#include "Models/HistoryStore.h"
#include "Views/StorageNotices.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tolvan {

class NoticesFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvan::StorageNotices* notices READ notices CONSTANT)

public:
    explicit NoticesFixture(QObject* parent = nullptr)
        : QObject(parent) {}

    StorageNotices* notices() { return &notices_; }

private:
    static QString folderForAFile(const QTemporaryDir& root) {
        const QString path = root.filePath(QStringLiteral("history.sqlite"));
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir root_;
    std::unique_ptr<HistoryStore> historyStore_ = HistoryStore::openOrTerminate(
        folderForAFile(root_), root_.filePath(QStringLiteral("state")));
    StorageNotices notices_{historyStore_->history(), std::nullopt};
};

} // namespace tolvan
