#pragma once

#include "Core/TakeRecords.h"
#include "Models/TranscriptEntry.h"
#include "Services/AudioRecorder.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/LiveTranscriptionSession.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tolvan {

class AppSettings;
class GlobalHotKey;
class HistoryStore;
class MicPermission;
class PlatformAlerts;
class PlatformPreferencesStore;
class SystemTextInjector;

// Runs a take that the global shortcut starts and ends while any application is in front: the
// first press records with live text, the second turns the take into clean text, pastes it into
// the frontmost application (or leaves it on the clipboard), keeps it in the history and as the
// latest transcript. One per run; lives and changes state on the main thread only.
class HotKeyDictationController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDictating READ isDictating NOTIFY isDictatingChanged)
    Q_PROPERTY(bool isFinalizing READ isFinalizing NOTIFY isFinalizingChanged)
    Q_PROPERTY(QString liveTranscript READ liveTranscript NOTIFY liveTranscriptChanged)
    Q_PROPERTY(tolvan::TranscriptEntry* lastEntry READ lastEntry NOTIFY lastEntryChanged)
    Q_PROPERTY(qint64 deliveryCount READ deliveryCount NOTIFY deliveryCountChanged)
    // Empty while absent.
    Q_PROPERTY(QString lastDelivery READ lastDeliveryText NOTIFY lastDeliveryChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isHotKeyRegistered READ isHotKeyRegistered NOTIFY isHotKeyRegisteredChanged)
    Q_PROPERTY(tolvan::AudioRecorder* recorder READ recorder CONSTANT)

public:
    // What the controller reaches the system through; the controller owns the recorder.
    struct Services {
        std::unique_ptr<AudioRecorder> recorder;
        MicPermission& microphone;
        SystemTextInjector& textInjector;
        PlatformAlerts& alerts;
        // Holds the latest transcript.
        PlatformPreferencesStore& defaults;
    };

    HotKeyDictationController(AppSettings& settings, HistoryStore& container, Services services,
                              QObject* parent = nullptr);
    // Leaves a registered shortcut to its own destruction.
    ~HotKeyDictationController() override;

    bool isDictating() const { return isDictating_; }
    bool isFinalizing() const { return isFinalizing_; }
    QString liveTranscript() const { return liveTranscript_; }
    // Nothing before the first delivery, or once that entry was deleted from the history.
    TranscriptEntry* lastEntry() const { return lastEntry_; }
    qint64 deliveryCount() const { return deliveryCount_; }
    std::optional<QString> lastDelivery() const { return lastDelivery_; }
    std::optional<QString> errorMessage() const { return errorMessage_; }
    QString lastDeliveryText() const { return lastDelivery_.value_or(QString()); }
    QString errorMessageText() const { return errorMessage_.value_or(QString()); }
    bool isHotKeyRegistered() const { return isHotKeyRegistered_; }
    AudioRecorder* recorder() const { return recorder_.get(); }

    // Registers the stored shortcut; does nothing while one is registered. A refusal, or a
    // session without global shortcuts, shows in errorMessage and leaves the shortcut
    // unregistered, so the next call tries again.
    Q_INVOKABLE void registerHotKey();
    // Releases the shortcut; errorMessage is left as it is.
    Q_INVOKABLE void unregisterHotKey();
    // The shortcut's press: starts a take or stops the running one, and returns at once. A press
    // while a take is starting or stopping is dropped.
    Q_INVOKABLE void toggle();

signals:
    void isDictatingChanged();
    void isFinalizingChanged();
    void liveTranscriptChanged();
    void lastEntryChanged();
    void deliveryCountChanged();
    void lastDeliveryChanged();
    void errorMessageChanged();
    void isHotKeyRegisteredChanged();

private:
    QCoro::Task<void> start();
    QCoro::Task<void> stop();
    QCoro::Task<QString> batchTranscribe(RecordedAudio audio);
    QCoro::Task<void> deliver(QString text, double duration);

    void fail(const QString& message);
    void setIsDictating(bool value);
    void setIsFinalizing(bool value);
    void setLiveTranscript(const QString& value);
    void setLastEntry(TranscriptEntry* value);
    void setDeliveryCount(qint64 value);
    void setLastDelivery(const QString& value);
    void setErrorMessage(const std::optional<QString>& value);
    void setIsHotKeyRegistered(bool value);

    bool isDictating_ = false;
    bool isFinalizing_ = false;
    QString liveTranscript_;
    QPointer<TranscriptEntry> lastEntry_;
    qint64 deliveryCount_ = 0;
    std::optional<QString> lastDelivery_;
    std::optional<QString> errorMessage_;
    bool isHotKeyRegistered_ = false;

    AppSettings& settings_;
    HistoryStore& container_;
    LatestTranscriptStore latestStore_;
    std::unique_ptr<AudioRecorder> recorder_;
    MicPermission& microphone_;
    SystemTextInjector& textInjector_;
    PlatformAlerts& alerts_;
    std::unique_ptr<GlobalHotKey> hotKey_;
    std::unique_ptr<LiveTranscriptionSession> session_;
    bool isStarting_ = false;
    bool isFinishing_ = false;
};

} // namespace tolvan
