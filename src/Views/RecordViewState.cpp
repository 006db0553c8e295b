#include "Views/RecordViewState.h"

#include "Core/TranscriptEditPolicy.h"
#include "Core/TranscriptFinalizer.h"
#include "Models/ModelContext.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorderError.h"
#include "Services/HotKeyDictationController.h"
#include "Services/MicPermission.h"
#include "Services/PlatformClipboard.h"
#include "Services/SpeechTranscriberEngine.h"
#include "Services/WholeTakeTranscription.h"

#include <QDateTime>

#include <exception>
#include <utility>

// Awaited tasks are always named first: GCC 12 destroys temporaries of a co_await expression
// wrongly once the coroutine resumes. Every step checks that the screen is still there after each
// await, because the tasks the press handlers let go run on to their end on their own.

namespace tolvan {

namespace {

// A take this short was a slip of the finger, not speech.
constexpr double kShortestTake = 0.25;
// A press held this long is hold-to-talk; a shorter one is a tap that arms toggle mode.
constexpr std::chrono::milliseconds kHoldDuration{350};

} // namespace

RecordViewState::RecordViewState(AppSettings& settings, ModelContext& modelContext,
                                 HotKeyDictationController* hotKeyController, Services services,
                                 QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , modelContext_(modelContext)
    , hotKeyController_(hotKeyController)
    , recorder_(std::move(services.recorder))
    , microphone_(services.microphone)
    , clipboard_(services.clipboard)
    , systemSettings_(services.workspace)
    , latestStore_(services.defaults)
    , now_(std::move(services.now)) {
    connect(recorder_.get(), &AudioRecorder::isRecordingChanged, this,
            &RecordViewState::refreshDisplay);
    connect(recorder_.get(), &AudioRecorder::levelChanged, this, &RecordViewState::refreshDisplay);
    connect(&settings_, &AppSettings::dictationShortcutChanged, this,
            &RecordViewState::refreshDisplay);
    if (hotKeyController != nullptr) {
        // Queued: the controller hands over from dictating to finalizing in two steps, and the
        // moment between them, with neither set, is not to be shown as idle.
        using C = HotKeyDictationController;
        for (auto changed :
             {&C::isDictatingChanged, &C::isFinalizingChanged, &C::liveTranscriptChanged}) {
            connect(hotKeyController, changed, this, &RecordViewState::refreshDisplay,
                    Qt::QueuedConnection);
        }
        connect(hotKeyController->recorder(), &AudioRecorder::levelChanged, this,
                &RecordViewState::refreshDisplay, Qt::QueuedConnection);
        // Not for a delivery made before the screen existed.
        connect(hotKeyController, &C::deliveryCountChanged, this, &RecordViewState::mirrorDelivery);
    }
    refreshDisplay();
}

RecordViewState::~RecordViewState() {
    // The recorder goes before the QObject part of the screen does.
    disconnect(recorder_.get(), nullptr, this, nullptr);
}

void RecordViewState::setLastTranscriptText(const QString& text) {
    setLastTranscript(text);
}

void RecordViewState::setEditorFocused(bool focused) {
    if (editorFocused_ == focused) {
        return;
    }
    editorFocused_ = focused;
    emit editorFocusedChanged();
    if (focused) {
        editingBaseline_ = lastTranscriptText();
    } else {
        commitEditIfChanged();
    }
}

void RecordViewState::pressDown() {
    if (pressStarted_ || isProcessing_) {
        return;
    }
    pressStarted_ = true;
    pressStartDate_ = now_();
    if (recorder_->isRecording() && toggleActive_) {
        didStopOnPress_ = true;
        toggleActive_ = false;
        stopRecording();
    } else if (!recorder_->isRecording()) {
        didStopOnPress_ = false;
        startRecording();
    }
    refreshDisplay();
}

void RecordViewState::pressUp() {
    pressStarted_ = false;
    const bool stopped = std::exchange(didStopOnPress_, false);
    const bool held = pressStartDate_ && now_() - *pressStartDate_ >= kHoldDuration;
    pressStartDate_.reset();
    if (!stopped && held) {
        toggleActive_ = false;
        // Nothing records yet to be stopped; the start stops it as soon as it has.
        if (isStarting_) {
            stopWhenStarted_ = true;
        } else {
            stopRecording();
        }
    } else if (!stopped) {
        toggleActive_ = true;
    }
    // After the stop has begun, so that the status does not turn to "Tap to finish" meanwhile.
    refreshDisplay();
}

void RecordViewState::toggleRecording() {
    if (recorder_->isRecording()) {
        toggleActive_ = false;
        stopRecording();
    } else {
        toggleActive_ = true;
        startRecording();
    }
}

void RecordViewState::appear() {
    appearTask();
}

QCoro::Task<void> RecordViewState::appearTask() {
    QPointer<RecordViewState> self(this);
    QCoro::Task<void> installing = SpeechTranscriberEngine::ensureModelInstalled();
    try {
        co_await installing;
    } catch (...) {
        // The first take that needs the model reports it.
    }
    if (!self) {
        co_return;
    }
    armStandby();
    if (!didAutoStart_) {
        didAutoStart_ = true;
        if (!settings_.hasSeenPermissionPrimer()) {
            setShowPermissionPrimer(true);
        }
    }
}

void RecordViewState::continueFromPermissionPrimer() {
    settings_.setHasSeenPermissionPrimer(true);
    setShowPermissionPrimer(false);
    toggleActive_ = true;
    startRecording();
}

void RecordViewState::retryTranscription() {
    if (!retryAudio_ || isProcessing_ || recorder_->isRecording()) {
        return;
    }
    RecordedAudio take = std::move(*retryAudio_);
    setRetryAudio(std::nullopt);
    setErrorMessage(std::nullopt);
    retry(std::move(take));
}

QCoro::Task<void> RecordViewState::retry(RecordedAudio take) {
    QPointer<RecordViewState> self(this);
    setIsProcessing(true);
    QCoro::Task<void> transcribing = transcribeBatch(std::move(take));
    co_await transcribing;
    if (!self) {
        co_return;
    }
    setIsProcessing(false);
}

void RecordViewState::openMicrophoneSettings() {
    systemSettings_.openMicrophonePrivacy();
}

void RecordViewState::commitEditIfChanged() {
    if (!lastTranscript_) {
        return;
    }
    const std::optional<std::u16string> committed = TranscriptEditPolicy::committedText(
        lastTranscript_->toStdU16String(), editingBaseline_.value_or(QString()).toStdU16String());
    if (!committed) {
        return;
    }
    const QString text = QString::fromStdU16String(*committed);
    if (lastEntry_) {
        lastEntry_->setText(text);
    }
    // A failed save leaves the change pending for the next one.
    modelContext_.save();
    latestStore_.save(text);
    if (settings_.copyToClipboard()) {
        clipboard_.setText(text);
        setTransientStatus(QStringLiteral("Edit copied"));
    } else {
        setTransientStatus(QStringLiteral("Edit saved"));
    }
}

QCoro::Task<void> RecordViewState::startRecording() {
    if (recorder_->isRecording() || isProcessing_ || isStarting_) {
        co_return;
    }
    if (AudioRecorder::isCapturing()) {
        setErrorMessage(QStringLiteral("A hot-key dictation take is already recording."));
        co_return;
    }
    isStarting_ = true;
    stopWhenStarted_ = false;
    QPointer<RecordViewState> self(this);
    setEditorFocused(false);
    setErrorMessage(std::nullopt);
    setTransientStatus(std::nullopt);
    setRetryAudio(std::nullopt);
    setLiveTranscript(QString());

    QCoro::Task<bool> asking = microphone_.request();
    const bool granted = co_await asking;
    if (!self) {
        co_return;
    }
    if (!granted) {
        isStarting_ = false;
        setMicDenied(true);
        setErrorMessage(
            AudioRecorderError(AudioRecorderError::Case::microphoneDenied).description());
        co_return;
    }
    setMicDenied(false);

    if (standbySession_ && standbySession_->vocabulary() == settings_.vocabularyInUse()) {
        liveSession_ = std::move(standbySession_);
    } else {
        if (standbySession_) {
            standbySession_->cancel();
            standbySession_.reset();
        }
        QCoro::Task<std::unique_ptr<LiveTranscriptionSession>> making = makeSession();
        std::unique_ptr<LiveTranscriptionSession> session = co_await making;
        if (!self) {
            co_return;
        }
        liveSession_ = std::move(session);
        // One prepared meanwhile is for a take that has not come yet: dropped.
        if (standbySession_) {
            standbySession_->cancel();
            standbySession_.reset();
        }
    }

    AudioTapSink::ChunkCallback onChunk;
    if (liveSession_) {
        onChunk = [continuation = liveSession_->chunkContinuation()](
                      const std::vector<float>& chunk) { continuation.yield(chunk); };
    }
    std::optional<QString> startFailure;
    QCoro::Task<void> starting =
        recorder_->start(settings_.pausePlaybackWhileRecording(), std::move(onChunk));
    try {
        co_await starting;
    } catch (const AudioRecorderError& error) {
        startFailure = error.description();
    } catch (const AudioEngineError& error) {
        startFailure = error.description();
    }
    if (!self) {
        co_return;
    }
    isStarting_ = false;
    if (startFailure) {
        stopWhenStarted_ = false;
        if (liveSession_) {
            liveSession_->cancel();
            liveSession_.reset();
        }
        setErrorMessage(*startFailure);
        co_return;
    }
    if (std::exchange(stopWhenStarted_, false)) {
        stopRecording();
    }
}

QCoro::Task<void> RecordViewState::stopRecording() {
    if (!recorder_->isRecording() || isStopping_) {
        co_return;
    }
    isStopping_ = true;
    QPointer<RecordViewState> self(this);
    QCoro::Task<RecordedAudio> stopping = recorder_->stop();
    RecordedAudio take = co_await stopping;
    if (!self) {
        co_return;
    }
    isStopping_ = false;

    if (take.duration <= kShortestTake) {
        if (liveSession_) {
            liveSession_->cancel();
            liveSession_.reset();
        }
        setLiveTranscript(QString());
        refreshDisplay();
        armStandby();
        co_return;
    }
    setIsProcessing(true);
    QCoro::Task<void> finishing = finishTranscription(std::move(take));
    co_await finishing;
    if (!self) {
        co_return;
    }
    armStandby();
    setIsProcessing(false);
}

QCoro::Task<void> RecordViewState::finishTranscription(RecordedAudio take) {
    QPointer<RecordViewState> self(this);
    if (!liveSession_) {
        QCoro::Task<void> transcribing = transcribeBatch(std::move(take));
        co_await transcribing;
    } else {
        // Taken out first, so the take's session is gone from the screen whatever happens next.
        const std::unique_ptr<LiveTranscriptionSession> session = std::move(liveSession_);
        std::optional<QString> text;
        QCoro::Task<QString> finishing = session->finish();
        try {
            text = co_await finishing;
        } catch (...) {
            session->cancel();
        }
        if (!self) {
            co_return;
        }
        if (text) {
            const QString engine = SpeechTranscriberEngine::currentEngine()->id();
            processAndSave(
                TranscriptionResult{text->toStdU16String(), engine.toStdU16String(), take.duration},
                take);
        } else {
            QCoro::Task<void> transcribing = transcribeBatch(std::move(take));
            co_await transcribing;
        }
    }
    if (!self) {
        co_return;
    }
    setLiveTranscript(QString());
}

QCoro::Task<void> RecordViewState::transcribeBatch(RecordedAudio take) {
    QPointer<RecordViewState> self(this);
    std::optional<TranscriptionResult> result;
    QString failure;
    QCoro::Task<TranscriptionResult> transcribing = transcribeWholeTake(take, settings_);
    try {
        result = co_await transcribing;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self) {
        co_return;
    }
    if (!result) {
        setErrorMessage(failure);
        // The whole take, untrimmed, for another try.
        setRetryAudio(std::move(take));
        co_return;
    }
    processAndSave(*result, take);
}

void RecordViewState::processAndSave(const TranscriptionResult& result, const RecordedAudio& take) {
    const std::optional<std::u16string> finalized =
        TranscriptFinalizer(settings_.finalizerOptions()).finalize(result.text);
    if (!finalized) {
        setErrorMessage(QStringLiteral("No speech was detected."));
        setRetryAudio(take);
        return;
    }
    const QString text = QString::fromStdU16String(*finalized);
    const bool copied = settings_.copyToClipboard();
    if (copied) {
        clipboard_.setText(text);
    }
    TranscriptEntry* entry = modelContext_.insert(
        std::make_unique<TranscriptEntry>(text, QDateTime::currentDateTime(), result.duration,
                                          QString::fromStdU16String(result.engine), copied, false));
    // A failed save leaves the entry in the history and its changes pending for the next save;
    // the history's own notice says where it is kept meanwhile.
    const bool saved = modelContext_.save();
    latestStore_.save(text);
    setLastEntry(entry);
    setLastTranscript(text);
    setRetryAudio(std::nullopt);
    if (copied) {
        setTransientStatus(QStringLiteral("Copied to clipboard"));
    } else if (saved) {
        setTransientStatus(QStringLiteral("Saved to history"));
    }
}

QCoro::Task<void> RecordViewState::armStandby() {
    if (standbySession_ || isArmingStandby_) {
        co_return;
    }
    isArmingStandby_ = true;
    QPointer<RecordViewState> self(this);
    QCoro::Task<std::unique_ptr<LiveTranscriptionSession>> making = makeSession();
    std::unique_ptr<LiveTranscriptionSession> session = co_await making;
    if (!self) {
        co_return;
    }
    isArmingStandby_ = false;
    standbySession_ = std::move(session);
}

QCoro::Task<std::unique_ptr<LiveTranscriptionSession>> RecordViewState::makeSession() {
    QPointer<RecordViewState> self(this);
    auto onUpdate = [self](const QString& text) {
        if (self) {
            self->setLiveTranscript(text);
        }
    };
    QCoro::Task<std::unique_ptr<LiveTranscriptionSession>> creating =
        LiveTranscriptionSession::create(settings_.vocabularyInUse(), std::move(onUpdate));
    std::unique_ptr<LiveTranscriptionSession> session;
    try {
        session = co_await creating;
    } catch (...) {
        // The take records without live text; its text comes from the whole recording.
    }
    co_return session;
}

void RecordViewState::mirrorDelivery() {
    if (!hotKeyController_ || hotKeyController_->lastEntry() == nullptr) {
        return;
    }
    TranscriptEntry* entry = hotKeyController_->lastEntry();
    setLastEntry(entry);
    setLastTranscript(entry->text());
    setTransientStatus(hotKeyController_->lastDelivery());
}

void RecordViewState::refreshDisplay() {
    // What the controls show holds still while the recorder stops: a stop would otherwise show a
    // moment of idle, and a released hold a moment of "Tap to finish", before the take is in hand
    // and processing begins.
    if (isStopping_) {
        return;
    }
    RecordDisplayInputs inputs;
    if (hotKeyController_) {
        inputs.hotKeyDictating = hotKeyController_->isDictating();
        inputs.hotKeyFinalizing = hotKeyController_->isFinalizing();
        inputs.hotKeyLevel = hotKeyController_->recorder()->level();
        inputs.hotKeyLiveTranscript = hotKeyController_->liveTranscript();
    }
    inputs.shortcutLabel = settings_.dictationShortcut().label;
    inputs.isProcessing = isProcessing_;
    inputs.isRecording = recorder_->isRecording();
    inputs.level = recorder_->level();
    inputs.pressStarted = pressStarted_;
    inputs.liveTranscript = liveTranscript_;
    inputs.transientStatus = transientStatus_;

    const RecordDisplay previous = std::exchange(display_, recordDisplay(inputs));
    const bool wasRetryEnabled =
        std::exchange(retryEnabled_, !isProcessing_ && !inputs.isRecording);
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

void RecordViewState::setLastTranscript(const std::optional<QString>& value) {
    if (lastTranscript_ != value) {
        lastTranscript_ = value;
        emit lastTranscriptChanged();
    }
}

void RecordViewState::setLastEntry(TranscriptEntry* value) {
    if (lastEntry_ == value) {
        return;
    }
    if (lastEntry_) {
        disconnect(lastEntry_, &QObject::destroyed, this, nullptr);
    }
    lastEntry_ = value;
    // Deleting the entry from the history destroys it, and lastEntry becomes nothing.
    if (value != nullptr) {
        connect(value, &QObject::destroyed, this, &RecordViewState::lastEntryChanged);
    }
    emit lastEntryChanged();
}

void RecordViewState::setErrorMessage(const std::optional<QString>& value) {
    if (errorMessage_ != value) {
        errorMessage_ = value;
        emit errorMessageChanged();
    }
}

void RecordViewState::setRetryAudio(std::optional<RecordedAudio> value) {
    const bool had = retryAudio_.has_value();
    retryAudio_ = std::move(value);
    if (retryAudio_.has_value() != had) {
        emit canRetryChanged();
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
