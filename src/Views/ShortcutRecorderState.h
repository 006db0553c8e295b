#pragma once

#include "Services/DictationShortcut.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace tolvan {

class AppSettings;

// The recorder of the global dictation shortcut: shows the stored shortcut and, while it
// records, takes the next key pressed with a modifier as the new one. Meanwhile it watches every
// key press of the app, so that none of them types, clicks or triggers anything elsewhere.
class ShortcutRecorderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A ShortcutRecorderState comes from its SettingsViewState.")
    Q_PROPERTY(QString label READ label NOTIFY shortcutChanged)
    // The stored shortcut is not the default one.
    Q_PROPERTY(bool canReset READ canReset NOTIFY shortcutChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    // Why the last key press was not taken; empty while there is nothing to say.
    Q_PROPERTY(QString rejection READ rejection NOTIFY rejectionChanged)

public:
    explicit ShortcutRecorderState(AppSettings& settings, QObject* parent = nullptr);

    QString label() const;
    bool canReset() const;
    bool isRecording() const { return isRecording_; }
    QString rejection() const { return rejection_; }

    // A click on the key cap: starts recording, or stops it when it is already recording.
    Q_INVOKABLE void toggleRecording();
    // Also when the control leaves the screen, so key presses behave normally again.
    Q_INVOKABLE void stopRecording();
    // Back to the default shortcut.
    Q_INVOKABLE void reset();

signals:
    void shortcutChanged();
    void isRecordingChanged();
    void rejectionChanged();
    // The stored shortcut was replaced, by a recording or a reset.
    void recorded(const tolvan::DictationShortcut& shortcut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startRecording();
    void record(const QKeyEvent& press);
    void setIsRecording(bool value);
    void setRejection(const QString& value);

    AppSettings& settings_;
    // The recorder is the app's event filter exactly while this holds.
    bool isRecording_ = false;
    QString rejection_;
};

} // namespace tolvan
