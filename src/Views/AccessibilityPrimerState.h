#pragma once

#include "Services/SystemSettings.h"
#include "Views/SessionMechanisms.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <stop_token>

namespace tolvan {

class AppSettings;
class PlatformKeyboard;
class PlatformWorkspace;
class SystemTextInjector;

// The keyboard-control primer while it is open: whether this session lets the app send
// keystrokes, noticed by itself when that changes, and what the user can do when it does not.
// Made when the primer opens and destroyed when it closes, which ends the wait for the grant.
class AccessibilityPrimerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An AccessibilityPrimerState comes from its screen's state.")
    Q_PROPERTY(bool isGranted READ isGranted NOTIFY isGrantedChanged)
    // "Show How" was pressed: the relaunch is offered from then on.
    Q_PROPERTY(bool didRequest READ didRequest NOTIFY didRequestChanged)
    Q_PROPERTY(QString shortcutLabel READ shortcutLabel NOTIFY shortcutLabelChanged)
    // What the user does in this session so that the app may paste, and a word beside it.
    Q_PROPERTY(QStringList steps READ steps NOTIFY shortcutLabelChanged)
    Q_PROPERTY(QString stepsNote READ stepsNote CONSTANT)

public:
    struct Services {
        PlatformKeyboard& keyboard;
        SystemTextInjector& textInjector;
        PlatformWorkspace& workspace;
        // How long the open primer keeps checking for the grant.
        std::chrono::milliseconds grantWait = std::chrono::seconds(120);
        PasteMechanism paste = PasteMechanism::x11Keystrokes;
    };

    AccessibilityPrimerState(AppSettings& settings, Services services, QObject* parent = nullptr);
    ~AccessibilityPrimerState() override;

    bool isGranted() const { return isGranted_; }
    bool didRequest() const { return didRequest_; }
    QString shortcutLabel() const;
    QStringList steps() const;
    QString stepsNote() const;

    // "Show How": there is no settings page for this on the desktop, so the primer's own steps
    // are the way; from now on it offers the relaunch.
    Q_INVOKABLE void showHow();
    // Starts a new instance, which asks the session afresh, and quits this one.
    Q_INVOKABLE void relaunch();
    Q_INVOKABLE void showInFiles();

signals:
    void isGrantedChanged();
    void didRequestChanged();
    void shortcutLabelChanged();

private:
    QCoro::Task<void> waitForGrant(std::chrono::milliseconds timeout);

    AppSettings& settings_;
    SystemTextInjector& textInjector_;
    SystemSettings systemSettings_;
    PasteMechanism paste_;
    std::stop_source closing_;
    bool isGranted_;
    bool didRequest_ = false;
};

} // namespace tolvan
