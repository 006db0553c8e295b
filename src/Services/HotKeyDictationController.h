#pragma once

#include "Core/TakeRecords.h"
#include "Models/TranscriptEntry.h"
#include "Services/HotKeyOutcome.h"
#include "Services/TakeOutcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tolvan {

class AppSettings;
class DictationTake;
class GlobalHotKey;
class PlatformAlerts;
class SystemTextInjector;
enum class HotKeyBindingFailure;

// Runs a take that the global shortcut starts and ends while any application is in front: the
// first press records with live text, the second (or, to hold while speaking, the release) has
// the take turned into clean text, pastes it
// into the frontmost application (or leaves it on the clipboard) and keeps it. The take itself is
// the app's one DictationTake. One per run; lives and changes state on the main thread only.
class HotKeyDictationController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDictating READ isDictating NOTIFY isDictatingChanged)
    Q_PROPERTY(bool isFinalizing READ isFinalizing NOTIFY isFinalizingChanged)
    Q_PROPERTY(QString liveTranscript READ liveTranscript NOTIFY liveTranscriptChanged)
    Q_PROPERTY(tolvan::TranscriptEntry* lastEntry READ lastEntry NOTIFY lastEntryChanged)
    Q_PROPERTY(qint64 deliveryCount READ deliveryCount NOTIFY deliveryCountChanged)
    Q_PROPERTY(bool isHotKeyRegistered READ isHotKeyRegistered NOTIFY isHotKeyRegisteredChanged)

public:
    // What the controller delivers through.
    struct Services {
        SystemTextInjector& textInjector;
        PlatformAlerts& alerts;
    };

    HotKeyDictationController(AppSettings& settings, DictationTake& take, Services services,
                              QObject* parent = nullptr);
    // Leaves a registered shortcut to its own destruction.
    ~HotKeyDictationController() override;

    bool isDictating() const { return isDictating_; }
    bool isFinalizing() const { return isFinalizing_; }
    QString liveTranscript() const { return liveTranscript_; }
    // Nothing before the first delivery, or once that entry was deleted from the history.
    TranscriptEntry* lastEntry() const { return lastEntry_; }
    qint64 deliveryCount() const { return deliveryCount_; }
    // How the last take reached the frontmost app; nothing before the first delivery.
    std::optional<Delivery::Kind> lastDelivery() const { return lastDelivery_; }
    // What went wrong last; nothing once a take or a registration has worked.
    std::optional<HotKeyProblem> problem() const { return problem_; }
    bool isHotKeyRegistered() const { return isHotKeyRegistered_; }

    // Registers the stored shortcut; does nothing while one is registered. A refusal, or a
    // session without global shortcuts, shows in problem and leaves the shortcut
    // unregistered, so the next call tries again; so does a desktop that fails to bind it later.
    Q_INVOKABLE void registerHotKey();
    // Releases the shortcut; problem is left as it is.
    Q_INVOKABLE void unregisterHotKey();
    // Whether a keybinding in the desktop's own settings runs the toggle (GNOME before 48): then
    // a session without global shortcuts lacks nothing, and says nothing about it.
    void setDesktopHoldsShortcut(bool holds);
    // The shortcut's press: starts a take or stops the running one, and returns at once. Ignored
    // while the shortcut is switched off.
    Q_INVOKABLE void toggle();
    // The shortcut's own key going down and up, as the desktop reports them. Pressing is
    // toggle(); with hold to talk the release stops the take the press started, and a press
    // while the key is still down (a held key's repeat) is ignored.
    void press();
    void release();
    // An explicit request to start or stop (the tray, the command line, the bus), taken whether
    // or not the shortcut is switched on. A stop while the take is starting stops it as soon as
    // it has started. Gives why the request was dropped, or nothing when it was taken.
    std::optional<ToggleRefusal> requestToggle();

signals:
    void isDictatingChanged();
    void isFinalizingChanged();
    void liveTranscriptChanged();
    void lastEntryChanged();
    void deliveryCountChanged();
    void lastDeliveryChanged();
    void problemChanged();
    void isHotKeyRegisteredChanged();

private:
    QCoro::Task<void> start();
    QCoro::Task<void> stop();
    QCoro::Task<void> deliver(TakeOutcome outcome);
    // The desktop, having taken the registration in, did not bind it after all.
    void bindingFailed(HotKeyBindingFailure failure, const QString& label);

    void fail(HotKeyProblem problem);
    void setIsDictating(bool value);
    void setIsFinalizing(bool value);
    void setLiveTranscript(const QString& value);
    void setLastEntry(TranscriptEntry* value);
    void setDeliveryCount(qint64 value);
    void setLastDelivery(Delivery::Kind value);
    void setProblem(const std::optional<HotKeyProblem>& value);
    void setIsHotKeyRegistered(bool value);

    bool isDictating_ = false;
    bool isFinalizing_ = false;
    QString liveTranscript_;
    QPointer<TranscriptEntry> lastEntry_;
    qint64 deliveryCount_ = 0;
    std::optional<Delivery::Kind> lastDelivery_;
    std::optional<HotKeyProblem> problem_;
    bool desktopHoldsShortcut_ = false;
    bool isHotKeyRegistered_ = false;

    AppSettings& settings_;
    DictationTake& take_;
    SystemTextInjector& textInjector_;
    PlatformAlerts& alerts_;
    std::unique_ptr<GlobalHotKey> hotKey_;
    bool isStarting_ = false;
    // A stop came while the take was starting: it stops as soon as it has started.
    bool stopWhenStarted_ = false;
    bool isFinishing_ = false;
    // Between the shortcut's press and its release.
    bool isKeyDown_ = false;
};

} // namespace tolvan
