#pragma once

#include "Linux/SessionRoutes.h"
#include "Core/AppError.h"

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>

namespace tolvan {

class HotKeyDictationController;
class LatestTranscriptStore;
class PlatformClipboard;

// The running instance's D-Bus object: what other processes (the command line, desktop actions,
// a desktop's own shortcut settings) may ask of it, and the state of its dictation, announced
// with org.freedesktop.DBus.Properties.PropertiesChanged whenever a property changes.
class ApplicationBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.tolvan.Tolvan")
    Q_PROPERTY(bool IsDictating READ isDictating)
    Q_PROPERTY(bool IsFinalizing READ isFinalizing)
    Q_PROPERTY(bool IsHotKeyRegistered READ isHotKeyRegistered)
    Q_PROPERTY(qlonglong DeliveryCount READ deliveryCount)
    Q_PROPERTY(QString LastDelivery READ lastDelivery)
    Q_PROPERTY(QString ErrorMessage READ errorMessage)
    Q_PROPERTY(QString LiveTranscript READ liveTranscript)

public:
    struct WindowActions {
        std::function<void()> show;
        std::function<void()> quit;
    };
    // A failure of recording or recognition in English, as the screens word it.
    using FailureText = std::function<QString(const AppError& failure)>;

    ApplicationBusService(const LatestTranscriptStore& latestTranscript,
                          PlatformClipboard& clipboard, HotKeyDictationController& controller,
                          ShortcutRoute shortcut, WindowActions actions, FailureText failureText,
                          QObject* parent = nullptr);

    // Exports this object under the name the caller already owns; false without a session bus.
    bool exportOnSessionBus();

    bool isDictating() const;
    bool isFinalizing() const;
    bool isHotKeyRegistered() const;
    qlonglong deliveryCount() const;
    QString lastDelivery() const;
    QString errorMessage() const;
    QString liveTranscript() const;

public Q_SLOTS:
    // Returns the sentence the caller should show.
    Q_SCRIPTABLE QString CopyLatestTranscript();
    // Starts or stops a take, as the dictation shortcut does, whether or not the shortcut is
    // switched on. A dropped request fails with the reason as the error's message.
    Q_SCRIPTABLE void ToggleDictation();
    // Brings the window to the front.
    Q_SCRIPTABLE void Show();
    // Quits Tolvan once the reply is sent, as its Quit menu does.
    Q_SCRIPTABLE void Quit();

private:
    void announceChange(const char* name);

    const LatestTranscriptStore& latestTranscript_;
    PlatformClipboard& clipboard_;
    HotKeyDictationController& controller_;
    // What ErrorMessage tells the user to do where the session has no global shortcuts.
    ShortcutRoute shortcut_;
    WindowActions actions_;
    FailureText failureText_;
    bool exported_ = false;
};

} // namespace tolvan
