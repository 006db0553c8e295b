#pragma once

#include "Models/HistoryProblem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvan {

class TranscriptHistory;

// What the window tells the user about the stores: a history that can't be written, in the
// History screen for as long as it lasts and once in the Record screen; settings that could not
// be read, once. Also retries unsaved history changes each time the window opens.
class StorageNotices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("StorageNotices come from the app.")
    // Empty while the history holds every change.
    Q_PROPERTY(QString historyMessage READ historyMessage NOTIFY historyMessageChanged)
    Q_PROPERTY(bool showsHistoryMessageInRecord READ showsHistoryMessageInRecord NOTIFY
                   showsHistoryMessageInRecordChanged)
    // Empty once dismissed, or when the settings were read.
    Q_PROPERTY(QString settingsMessage READ settingsMessage NOTIFY settingsMessageChanged)

public:
    // `settingsKeptAs`: where the settings file that could not be read was put.
    StorageNotices(TranscriptHistory& history, std::optional<QString> settingsKeptAs,
                   QObject* parent = nullptr);

    QString historyMessage() const;
    bool showsHistoryMessageInRecord() const { return showsHistoryMessageInRecord_; }
    QString settingsMessage() const;

    // Each time the window is shown.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void dismissHistoryMessageInRecord();
    Q_INVOKABLE void dismissSettingsMessage();

signals:
    void historyMessageChanged();
    void showsHistoryMessageInRecordChanged();
    void settingsMessageChanged();

private:
    void historyProblemChanged();
    QString reason() const;

    TranscriptHistory& history_;
    std::optional<QString> settingsKeptAs_;
    bool showsHistoryMessageInRecord_ = false;
    // The problem the Record screen told of last.
    HistoryProblem toldInRecord_ = HistoryProblem::none;
};

} // namespace tolvan
