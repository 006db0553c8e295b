#pragma once

#include "DesignSystem/RecordPhase.h"
#include "Models/TranscriptEntry.h"
#include "Services/SystemSettings.h"
#include "Services/TakeOutcome.h"
#include "Views/LatestCardEditor.h"
#include "Views/PressGesture.h"
#include "Views/RecordDisplay.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace tolvan {

class AppSettings;
class DictationTake;
class HotKeyDictationController;
class LatestTranscriptStore;
class TranscriptHistory;
class PlatformClipboard;
class PlatformWorkspace;

// The Record screen's state: takes run in the window by holding, tapping or toggling the record
// button (the app's one DictationTake records and transcribes them), what the controls, cards
// and error banner show, and the mirror of hot-key takes while they run and when they deliver.
// Lives as long as the screen, on the main thread.
class RecordViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A RecordViewState comes from the app.")
    Q_PROPERTY(tolvan::RecordPhaseEnum::RecordPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(float displayLevel READ displayLevel NOTIFY displayLevelChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    // The live card's text, of the hot-key take while one runs.
    Q_PROPERTY(QString liveText READ liveText NOTIFY liveTextChanged)
    Q_PROPERTY(bool showsLiveCard READ showsLiveCard NOTIFY showsLiveCardChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChanged)
    // The latest card is shown while there is a latest transcript; the editor reads and writes
    // lastTranscript (empty while there is none).
    Q_PROPERTY(bool hasLastTranscript READ hasLastTranscript NOTIFY lastTranscriptChanged)
    Q_PROPERTY(QString lastTranscript READ lastTranscriptText WRITE setLastTranscriptText NOTIFY
                   lastTranscriptChanged)
    Q_PROPERTY(tolvan::TranscriptEntry* lastEntry READ lastEntry NOTIFY lastEntryChanged)
    // The editor's focus, both ways: the editor writes it, and a take's start clears it.
    Q_PROPERTY(
        bool editorFocused READ editorFocused WRITE setEditorFocused NOTIFY editorFocusedChanged)
    // The error banner is shown while there is a message (empty while there is none).
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    // The banner's "Retry transcription": shown while a failed take is kept, enabled while no
    // take of either control runs.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY canRetryChanged)
    Q_PROPERTY(bool retryEnabled READ retryEnabled NOTIFY retryEnabledChanged)
    // The banner's "Open Settings" is shown while the microphone was refused.
    Q_PROPERTY(bool micDenied READ micDenied NOTIFY micDeniedChanged)
    Q_PROPERTY(
        bool showPermissionPrimer READ showPermissionPrimer NOTIFY showPermissionPrimerChanged)
    // Empty while there is none; shown through statusText.
    Q_PROPERTY(QString transientStatus READ transientStatusText NOTIFY transientStatusChanged)

public:
    // What the screen's takes run through and its cards reach.
    struct Services {
        DictationTake& take;
        PlatformClipboard& clipboard;
        // Where the microphone is enabled.
        PlatformWorkspace& workspace;
        LatestTranscriptStore& latestTranscript;
        // Times the presses of the record button.
        PressGesture::Clock now = std::chrono::steady_clock::now;
    };

    // Without a hot-key controller there is nothing to mirror.
    RecordViewState(AppSettings& settings, TranscriptHistory& history,
                    HotKeyDictationController* hotKeyController, Services services,
                    QObject* parent = nullptr);
    ~RecordViewState() override;

    RecordPhase phase() const { return display_.phase; }
    float displayLevel() const { return display_.displayLevel; }
    QString statusText() const { return display_.statusText; }
    QString liveText() const { return display_.liveText; }
    bool showsLiveCard() const { return display_.showsLiveCard; }
    bool isProcessing() const { return isProcessing_; }
    bool hasLastTranscript() const { return latestCard_.lastTranscript().has_value(); }
    std::optional<QString> lastTranscript() const { return latestCard_.lastTranscript(); }
    QString lastTranscriptText() const { return lastTranscript().value_or(QString()); }
    // Nothing once that entry was deleted from the history.
    TranscriptEntry* lastEntry() const { return latestCard_.lastEntry(); }
    bool editorFocused() const { return latestCard_.editorFocused(); }
    bool hasErrorMessage() const { return errorMessage_.has_value(); }
    std::optional<QString> errorMessage() const { return errorMessage_; }
    QString errorMessageText() const { return errorMessage_.value_or(QString()); }
    bool canRetry() const;
    bool retryEnabled() const { return retryEnabled_; }
    bool micDenied() const { return micDenied_; }
    bool showPermissionPrimer() const { return showPermissionPrimer_; }
    std::optional<QString> transientStatus() const { return transientStatus_; }
    QString transientStatusText() const { return transientStatus_.value_or(QString()); }

    // The editor's text on every keystroke.
    void setLastTranscriptText(const QString& text) { latestCard_.setLastTranscriptText(text); }
    // Gaining focus takes the editor's text as the baseline; losing it commits a changed edit.
    void setEditorFocused(bool focused) { latestCard_.setEditorFocused(focused); }

    // The record button's press: pressDown on every report of the pressed state (only the first
    // of a press acts), pressUp once when it is released or cancelled. A press starts a take at
    // once; a release after 0.35 s or more ends it, a quicker one leaves it running until the
    // next press.
    Q_INVOKABLE void pressDown();
    Q_INVOKABLE void pressUp();
    // The button's activation by assistive technology: starts or stops a take.
    Q_INVOKABLE void toggleRecording();
    // Each time the screen appears: loads the speech model, prepares the next take's live
    // session, and the first time asks for the microphone primer when it was never seen.
    Q_INVOKABLE void appear();
    // The window closed: a take running in it finishes as a press of the button would, so its
    // words land in the history and the latest transcript.
    Q_INVOKABLE void disappear();
    // The microphone primer's button: remembers it was seen and starts a take in tap mode.
    Q_INVOKABLE void continueFromPermissionPrimer();
    // The banner's "Retry transcription": the last failed take, the window's or the shortcut's.
    Q_INVOKABLE void retryTranscription();
    // The banner's "Open Settings": where the desktop lets the user enable the microphone.
    Q_INVOKABLE void openMicrophoneSettings();
    // What the editor's losing focus does: stores a changed, non-blank edit.
    Q_INVOKABLE void commitEditIfChanged() { latestCard_.commitEditIfChanged(); }

    // An in-window take; both return at once when there is nothing to do.
    QCoro::Task<void> startRecording();
    QCoro::Task<void> stopRecording();

signals:
    void phaseChanged();
    void displayLevelChanged();
    void statusTextChanged();
    void liveTextChanged();
    void showsLiveCardChanged();
    void isProcessingChanged();
    void lastTranscriptChanged();
    void lastEntryChanged();
    void editorFocusedChanged();
    void errorMessageChanged();
    void canRetryChanged();
    void retryEnabledChanged();
    void micDeniedChanged();
    void showPermissionPrimerChanged();
    void transientStatusChanged();

private:
    QCoro::Task<void> finishTake();
    QCoro::Task<void> retry(RecordedAudio take);
    void show(TakeOutcome outcome);
    QCoro::Task<void> appearTask();
    void mirrorDelivery();
    bool isRecording() const;
    bool isAnyTakeRunning() const;

    void refreshDisplay();
    void setIsProcessing(bool value);
    void setErrorMessage(const std::optional<QString>& value);
    void setMicDenied(bool value);
    void setShowPermissionPrimer(bool value);
    void setTransientStatus(const std::optional<QString>& value);
    void setLiveTranscript(const QString& value);

    AppSettings& settings_;
    // Whether a take landed in the history, for the status line.
    TranscriptHistory& history_;
    QPointer<HotKeyDictationController> hotKeyController_;
    DictationTake& take_;
    PlatformClipboard& clipboard_;
    SystemSettings systemSettings_;
    LatestCardEditor latestCard_;
    PressGesture press_;

    bool isProcessing_ = false;
    std::optional<QString> errorMessage_;
    // Why the last hot-key take was only copied; nothing when it pasted.
    std::optional<QString> deliveryReason_;
    QString liveTranscript_;
    std::optional<QString> transientStatus_;
    bool didAutoStart_ = false;
    bool showPermissionPrimer_ = false;
    bool micDenied_ = false;

    // A start is waiting for the microphone, the session or the recorder; a second one is ignored.
    bool isStarting_ = false;
    // A hold was released before the recorder started: the take stops as soon as it has.
    bool stopWhenStarted_ = false;
    // The recorder is stopping; the controls keep showing the take until it is in hand.
    bool isStopping_ = false;

    RecordDisplay display_;
    bool retryEnabled_ = true;
};

} // namespace tolvan
