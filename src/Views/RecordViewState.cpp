#include "Views/RecordViewState.h"

#include "Models/TranscriptHistory.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/DictationTake.h"
#include "Services/HotKeyDictationController.h"
#include "Services/PlatformClipboard.h"
#include "Speech/SpeechLog.h"
#include "Speech/SpeechTranscriber.h"
#include "Views/FailureTexts.h"

#include <utility>

// Awaited tasks are always named first: GCC 12 destroys temporaries of a co_await expression
// wrongly once the coroutine resumes. Every step checks that the screen is still there after each
// await, because the tasks the press handlers let go run on to their end on their own.

namespace tolvan {

namespace {

QString hotKeyTakeRecording() {
    return RecordViewState::tr("A hot-key dictation take is already recording.");
}

// Why a shortcut take was left on the clipboard.
QString notPastedText(Delivery::Reason reason) {
    switch (reason) {
    case Delivery::Reason::keystrokesNotAllowed:
        return RecordViewState::tr("Tolvan can't send keystrokes in this session.");
    case Delivery::Reason::noEventSource:
        return RecordViewState::tr("Couldn't create an event source.");
    case Delivery::Reason::noKeystroke:
        return RecordViewState::tr("Couldn't build the paste keystroke.");
    case Delivery::Reason::notApproved:
        return RecordViewState::tr("Remote control wasn't allowed, so Tolvan couldn't paste. "
                                   "Allow it when your desktop asks on the next take.");
    case Delivery::Reason::noPortal:
        return RecordViewState::tr(
            "This desktop offers no remote control portal to paste through. Install "
            "xdg-desktop-portal with your desktop's portal (xdg-desktop-portal-kde or "
            "xdg-desktop-portal-gnome) and log in again.");
    }
    return {};
}

} // namespace

RecordViewState::RecordViewState(AppSettings& settings, TranscriptHistory& history,
                                 HotKeyDictationController* hotKeyController, Services services,
                                 QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , history_(history)
    , hotKeyController_(hotKeyController)
    , take_(services.take)
    , clipboard_(services.clipboard)
    , systemSettings_(services.workspace)
    , latestCard_(settings, {history, services.latestTranscript, services.clipboard})
    , press_(std::move(services.now)) {
    connect(&take_, &DictationTake::stateChanged, this, &RecordViewState::refreshDisplay);
    // A take turned into text after its recorder stopped ends here.
    connect(&take_, &DictationTake::settled, this, &RecordViewState::refreshDisplay);
    connect(&take_.recorder(), &AudioRecorder::levelChanged, this,
            &RecordViewState::refreshDisplay);
    connect(&settings_, &AppSettings::dictationShortcutChanged, this,
            &RecordViewState::refreshDisplay);
    // A failed take of either control comes back here with its failure, for another try.
    connect(&take_, &DictationTake::failedTakeKept, this,
            [this](const std::optional<AppError>& failure) {
                setErrorMessage(FailureTexts::noWords(failure));
            });
    connect(&take_, &DictationTake::hasFailedTakeChanged, this, &RecordViewState::canRetryChanged);
    connect(
        &take_, &DictationTake::chosenMicrophoneMissing, this, [this](const QString& description) {
            setErrorMessage(
                tr("Recording from the default microphone: %1 isn't connected.").arg(description));
        });
    connect(&latestCard_, &LatestCardEditor::lastTranscriptChanged, this,
            &RecordViewState::lastTranscriptChanged);
    connect(&latestCard_, &LatestCardEditor::lastEntryChanged, this,
            &RecordViewState::lastEntryChanged);
    connect(&latestCard_, &LatestCardEditor::editorFocusedChanged, this,
            &RecordViewState::editorFocusedChanged);
    connect(&latestCard_, &LatestCardEditor::committed, this,
            [this](const QString& status) { setTransientStatus(status); });
    if (hotKeyController != nullptr) {
        // Queued: the controller hands over from dictating to finalizing in two steps, and the
        // moment between them, with neither set, is not to be shown as idle.
        using C = HotKeyDictationController;
        for (auto changed :
             {&C::isDictatingChanged, &C::isFinalizingChanged, &C::liveTranscriptChanged}) {
            connect(hotKeyController, changed, this, &RecordViewState::refreshDisplay,
                    Qt::QueuedConnection);
        }
        // Not for a delivery made before the screen existed.
        connect(hotKeyController, &C::deliveryCountChanged, this, &RecordViewState::mirrorDelivery);
    }
    refreshDisplay();
}

RecordViewState::~RecordViewState() = default;

bool RecordViewState::canRetry() const {
    return take_.hasFailedTake();
}

bool RecordViewState::isRecording() const {
    return take_.recordingOrigin() == TakeOrigin::window;
}

// Either control's take, from its start until its text is delivered: a retry meanwhile would
// race it to the latest card, the history and the clipboard.
bool RecordViewState::isAnyTakeRunning() const {
    const bool shortcutRuns = hotKeyController_ && (hotKeyController_->isDictating() ||
                                                    hotKeyController_->isFinalizing());
    return isProcessing_ || isStarting_ || take_.isBusy() || shortcutRuns;
}

void RecordViewState::pressDown() {
    if (press_.isPressed() || isProcessing_) {
        return;
    }
    switch (press_.down(isRecording())) {
    case PressGesture::Action::start:
        startRecording();
        break;
    case PressGesture::Action::stop:
        stopRecording();
        break;
    case PressGesture::Action::none:
        break;
    }
    refreshDisplay();
}

void RecordViewState::pressUp() {
    if (press_.up() == PressGesture::Action::stop) {
        // Nothing records yet to be stopped; the start stops it as soon as it has.
        if (isStarting_) {
            stopWhenStarted_ = true;
        } else {
            stopRecording();
        }
    }
    // After the stop has begun, so that the status does not turn to "Tap to finish" meanwhile.
    refreshDisplay();
}

void RecordViewState::toggleRecording() {
    if (isRecording()) {
        press_.setTapMode(false);
        stopRecording();
    } else {
        press_.setTapMode(true);
        startRecording();
    }
}

void RecordViewState::appear() {
    appearTask();
}

QCoro::Task<void> RecordViewState::appearTask() {
    QPointer<RecordViewState> self(this);
    QCoro::Task<void> installing = take_.speech().ensureModelInstalled();
    try {
        co_await installing;
    } catch (const std::exception& error) {
        // Logged at start-up already; the first take that needs the model reports it.
        qCDebug(lcSpeech) << "The speech model is not installed:" << error.what();
    }
    if (!self) {
        co_return;
    }
    take_.armStandby();
    if (!didAutoStart_) {
        didAutoStart_ = true;
        if (!settings_.hasSeenPermissionPrimer()) {
            setShowPermissionPrimer(true);
        }
    }
}

void RecordViewState::disappear() {
    press_.setTapMode(false);
    if (isStarting_) {
        stopWhenStarted_ = true;
    } else {
        stopRecording();
    }
}

void RecordViewState::continueFromPermissionPrimer() {
    settings_.setHasSeenPermissionPrimer(true);
    setShowPermissionPrimer(false);
    press_.setTapMode(true);
    startRecording();
}

void RecordViewState::retryTranscription() {
    if (!take_.hasFailedTake() || isAnyTakeRunning()) {
        return;
    }
    std::optional<RecordedAudio> take = take_.takeFailedTake();
    setErrorMessage(std::nullopt);
    retry(std::move(*take));
}

QCoro::Task<void> RecordViewState::retry(RecordedAudio take) {
    QPointer<RecordViewState> self(this);
    setIsProcessing(true);
    QCoro::Task<TakeOutcome> transcribing = take_.transcribeAgain(std::move(take));
    TakeOutcome outcome = co_await transcribing;
    if (!self) {
        co_return;
    }
    show(std::move(outcome));
    setIsProcessing(false);
}

void RecordViewState::openMicrophoneSettings() {
    systemSettings_.openMicrophonePrivacy();
}

QCoro::Task<void> RecordViewState::startRecording() {
    if (isRecording() || isProcessing_ || isStarting_) {
        co_return;
    }
    if (take_.owner() == TakeOrigin::shortcut) {
        setErrorMessage(hotKeyTakeRecording());
        co_return;
    }
    isStarting_ = true;
    stopWhenStarted_ = false;
    QPointer<RecordViewState> self(this);
    setEditorFocused(false);
    setErrorMessage(std::nullopt);
    setTransientStatus(std::nullopt);
    // A new take replaces the one kept for Retry, as its error goes with the banner.
    take_.takeFailedTake();
    setLiveTranscript(QString());

    QCoro::Task<TakeStart> starting = take_.start(TakeOrigin::window, [self](const QString& text) {
        if (self) {
            self->setLiveTranscript(text);
        }
    });
    const TakeStart started = co_await starting;
    if (!self) {
        co_return;
    }
    isStarting_ = false;
    setMicDenied(started.kind == TakeStart::Kind::noSoundServer ||
                 started.kind == TakeStart::Kind::noMicrophone);
    switch (started.kind) {
    case TakeStart::Kind::started:
        break;
    case TakeStart::Kind::busy:
        stopWhenStarted_ = false;
        setErrorMessage(hotKeyTakeRecording());
        co_return;
    case TakeStart::Kind::noSoundServer:
        stopWhenStarted_ = false;
        setErrorMessage(tr("The sound server (PulseAudio or PipeWire) can't be reached."));
        co_return;
    case TakeStart::Kind::noMicrophone:
        stopWhenStarted_ = false;
        setErrorMessage(tr("No microphone input was found."));
        co_return;
    case TakeStart::Kind::recorderRefused:
        stopWhenStarted_ = false;
        setErrorMessage(started.failure ? std::optional(FailureTexts::describe(*started.failure))
                                        : std::nullopt);
        co_return;
    }
    if (std::exchange(stopWhenStarted_, false)) {
        stopRecording();
    }
}

QCoro::Task<void> RecordViewState::stopRecording() {
    if (!isRecording() || isStopping_) {
        co_return;
    }
    QCoro::Task<void> finishing = finishTake();
    co_await finishing;
}

QCoro::Task<void> RecordViewState::finishTake() {
    isStopping_ = true;
    QPointer<RecordViewState> self(this);
    QCoro::Task<TakeOutcome> finishing = take_.finish([self](bool transcribing) {
        if (!self) {
            return;
        }
        self->isStopping_ = false;
        if (transcribing) {
            self->setIsProcessing(true);
        } else {
            self->setLiveTranscript(QString());
        }
        self->refreshDisplay();
    });
    TakeOutcome outcome = co_await finishing;
    if (!self) {
        co_return;
    }
    isStopping_ = false;
    setLiveTranscript(QString());
    show(std::move(outcome));
    take_.armStandby();
    setIsProcessing(false);
}

void RecordViewState::show(TakeOutcome outcome) {
    switch (outcome.kind) {
    case TakeOutcome::Kind::tooShort:
        return;
    // The whole take, untrimmed, for another try; the kept take brings its failure back here.
    case TakeOutcome::Kind::noSpeech:
        take_.keepFailedTake(std::move(*outcome.audio), std::nullopt);
        return;
    case TakeOutcome::Kind::recognitionFailed:
        take_.keepFailedTake(std::move(*outcome.audio), outcome.failure);
        return;
    case TakeOutcome::Kind::finalized:
        break;
    }
    const bool copied = settings_.copyToClipboard();
    if (copied) {
        clipboard_.setText(outcome.text);
    }
    latestCard_.show(take_.keep(outcome, copied), outcome.text);
    // While the history can't be written, its notice says where the take is kept instead.
    if (copied) {
        setTransientStatus(tr("Copied to clipboard"));
    } else if (history_.problem() == HistoryProblem::none) {
        setTransientStatus(tr("Saved to history"));
    }
}

void RecordViewState::mirrorDelivery() {
    if (!hotKeyController_ || hotKeyController_->lastEntry() == nullptr) {
        return;
    }
    TranscriptEntry* entry = hotKeyController_->lastEntry();
    latestCard_.show(entry, entry->text());
    const std::optional<Delivery> delivery = hotKeyController_->lastDelivery();
    if (delivery && delivery->kind() == Delivery::Kind::pasted) {
        setTransientStatus(tr("Pasted into the frontmost app"));
    } else if (delivery && delivery->kind() == Delivery::Kind::copiedOnly) {
        setTransientStatus(tr("Copied to clipboard — press Ctrl+V to paste"));
    }
    // A take left on the clipboard says why in the banner, until a later take pastes; the
    // banner of a failed window take stays.
    const std::optional<HotKeyProblem> problem = hotKeyController_->problem();
    const bool notPasted = problem && problem->kind == HotKeyProblem::Kind::notPasted && delivery &&
                           delivery->reason();
    const QString reason = notPasted ? notPastedText(*delivery->reason()) : QString();
    if (!reason.isEmpty()) {
        setErrorMessage(reason);
    } else if (deliveryReason_ && errorMessage_ == deliveryReason_) {
        setErrorMessage(std::nullopt);
    }
    deliveryReason_ = reason.isEmpty() ? std::nullopt : std::optional(reason);
}

void RecordViewState::refreshDisplay() {
    // What the controls show holds still while the recorder stops: a stop would otherwise show a
    // moment of idle, and a released hold a moment of "Tap to finish", before the take is in hand
    // and processing begins.
    if (isStopping_) {
        return;
    }
    RecordDisplayInputs inputs;
    // One recorder serves both controls.
    const float level = take_.recorder().level();
    if (hotKeyController_) {
        inputs.hotKeyDictating = hotKeyController_->isDictating();
        inputs.hotKeyFinalizing = hotKeyController_->isFinalizing();
        inputs.hotKeyLevel = level;
        inputs.hotKeyLiveTranscript = hotKeyController_->liveTranscript();
    }
    inputs.shortcutLabel = settings_.dictationShortcut().label;
    inputs.isProcessing = isProcessing_;
    inputs.isRecording = isRecording();
    inputs.level = level;
    inputs.pressStarted = press_.isPressed();
    inputs.liveTranscript = liveTranscript_;
    inputs.transientStatus = transientStatus_;

    const RecordDisplay previous = std::exchange(display_, recordDisplay(inputs));
    const bool wasRetryEnabled = std::exchange(retryEnabled_, !isAnyTakeRunning());
    // Announced once everything is up to date, so that every reader sees the new state.
    if (display_.phase != previous.phase) {
        emit phaseChanged();
    }
    if (display_.displayLevel != previous.displayLevel) {
        emit displayLevelChanged();
    }
    if (display_.statusText != previous.statusText) {
        emit statusTextChanged();
    }
    if (display_.liveText != previous.liveText) {
        emit liveTextChanged();
    }
    if (display_.showsLiveCard != previous.showsLiveCard) {
        emit showsLiveCardChanged();
    }
    if (retryEnabled_ != wasRetryEnabled) {
        emit retryEnabledChanged();
    }
}

void RecordViewState::setIsProcessing(bool value) {
    if (isProcessing_ != value) {
        isProcessing_ = value;
        emit isProcessingChanged();
        refreshDisplay();
    }
}

void RecordViewState::setErrorMessage(const std::optional<QString>& value) {
    if (errorMessage_ != value) {
        errorMessage_ = value;
        emit errorMessageChanged();
    }
}

void RecordViewState::setMicDenied(bool value) {
    if (micDenied_ != value) {
        micDenied_ = value;
        emit micDeniedChanged();
    }
}

void RecordViewState::setShowPermissionPrimer(bool value) {
    if (showPermissionPrimer_ != value) {
        showPermissionPrimer_ = value;
        emit showPermissionPrimerChanged();
    }
}

void RecordViewState::setTransientStatus(const std::optional<QString>& value) {
    if (transientStatus_ != value) {
        transientStatus_ = value;
        emit transientStatusChanged();
        refreshDisplay();
    }
}

void RecordViewState::setLiveTranscript(const QString& value) {
    if (liveTranscript_ != value) {
        liveTranscript_ = value;
        refreshDisplay();
    }
}

} // namespace tolvan
