/*
 * Runs takes as coroutines over the state of one object. start() claims the owner, checks the
 * microphone, gets a live session and starts the recorder; finish() stops it, moves the session
 * out and frees the owner, so another take can start while turnIntoText() works. The text comes
 * from the live session or else from transcribeWhole(), and both pass through finalized(). A
 * stopped take that is long enough waits in unfinished_ until its text is ready or
 * keepWhatWasHeard() claims it. The history and the latest transcript change only in keep().
 */
#include "Services/DictationTake.h"

#include "Core/TranscriptFinalizer.h"
#include "Models/TranscriptEntry.h"
#include "Models/TranscriptHistory.h"
#include "Services/AppSettings.h"
#include "Services/AudioLog.h"
#include "Services/AudioRecorder.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/PlatformAlerts.h"
#include "Speech/SpeechLog.h"
#include "Speech/SpeechTranscriber.h"
#include "Speech/WholeTakeTranscription.h"

#include <QDateTime>
#include <QPointer>

#include <exception>

// Awaited tasks are always named first: GCC 12 destroys temporaries of a co_await expression
// wrongly once the coroutine resumes. Every step checks that the take is still there after each
// await, because the controls let their tasks run on to the end on their own.

namespace tolvan {

namespace {

// A take this short was a double press or a slip of the finger, not speech.
constexpr double kShortestTake = 0.25;

const QString kRecordingBadge = QStringLiteral("●");

} // namespace

DictationTake::DictationTake(AppSettings& settings, TranscriptHistory& history, Services services,
                             QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , history_(history)
    , recorder_(services.recorder)
    , microphone_(services.microphone)
    , latestTranscript_(services.latestTranscript)
    , alerts_(services.alerts)
    , speech_(services.speech) {}

DictationTake::~DictationTake() = default;

QCoro::Task<TakeStart> DictationTake::start(TakeOrigin origin, LiveText onLiveText) {
    if (owner_) {
        co_return TakeStart{TakeStart::Kind::busy, std::nullopt};
    }
    // The owner is set before the first await, so a second start() arriving during the microphone
    // check is answered with busy.
    setState(origin, false);
    QPointer<DictationTake> self(this);

    QCoro::Task<MicrophoneCheck> asking = microphone_.request();
    const MicrophoneCheck check = co_await asking;
    if (!self) {
        co_return TakeStart{TakeStart::Kind::recorderRefused, std::nullopt};
    }
    if (check != MicrophoneCheck::available) {
        setState(std::nullopt, false);
        co_return TakeStart{check == MicrophoneCheck::noSoundServer ? TakeStart::Kind::noSoundServer
                                                                    : TakeStart::Kind::noMicrophone,
                            std::nullopt};
    }

    if (standby_.session && standby_.session->vocabulary() == settings_.vocabularyInUse()) {
        // The move leaves standby_.session null, so armStandby() can prepare another. Writing
        // through the shared route reaches the update callback the session already has, which from
        // then on delivers to this take.
        live_ = std::move(standby_);
        *live_.route = std::move(onLiveText);
    } else {
        if (standby_.session) {
            standby_.session->cancel();
            standby_ = {};
        }
        QCoro::Task<Live> opening = openSession(std::move(onLiveText));
        Live live = co_await opening;
        if (!self) {
            co_return TakeStart{TakeStart::Kind::recorderRefused, std::nullopt};
        }
        live_ = std::move(live);
        // One prepared meanwhile is for a take that has not come yet: dropped.
        if (standby_.session) {
            standby_.session->cancel();
            standby_ = {};
        }
    }

    AudioTapSink::ChunkCallback onChunk;
    // Without a session the callback stays empty. The lambda holds the continuation itself and not
    // live_, because finish() moves live_ away.
    if (live_.session) {
        onChunk = [continuation = live_.session->chunkContinuation()](
                      const std::vector<float>& chunk) { continuation.yield(chunk); };
    }
    std::optional<AppError> failure;
    bool chosenMissing = false;
    QCoro::Task<bool> starting = recorder_.start(settings_.pausePlaybackWhileRecording(),
                                                 settings_.microphone(), std::move(onChunk));
    try {
        chosenMissing = co_await starting;
    } catch (const AppError& error) {
        failure = error;
    }
    // Logged ahead of the check on self: this needs no member, and the reason would otherwise be
    // lost when the object is gone.
    if (failure) {
        qCWarning(lcAudio).noquote() << "Recording could not start:" << failure->logText().c_str();
    }
    if (!self) {
        co_return TakeStart{TakeStart::Kind::recorderRefused, std::nullopt};
    }
    if (failure) {
        if (live_.session) {
            live_.session->cancel();
        }
        // The session is dropped before setState(), whose signals may lead a slot straight into
        // another start().
        live_ = {};
        setState(std::nullopt, false);
        co_return TakeStart{TakeStart::Kind::recorderRefused, failure};
    }
    // The owner stays the same and only the recording flag flips, so the badge and
    // recordingOrigin() show the take from here on, not while it was still starting.
    setState(origin, true);
    if (chosenMissing) {
        emit chosenMicrophoneMissing(settings_.microphoneDescription());
    }
    co_return TakeStart{};
}

QCoro::Task<TakeOutcome> DictationTake::finish(std::function<void(bool transcribing)> onStopped) {
    // isRecording_ stays true until the recorder has stopped, so isStopping_ is what turns away a
    // second finish() during that await.
    if (!isRecording_ || isStopping_) {
        co_return TakeOutcome{};
    }
    isStopping_ = true;
    QPointer<DictationTake> self(this);
    QCoro::Task<RecordedAudio> stopping = recorder_.stop();
    RecordedAudio audio = co_await stopping;
    if (!self) {
        co_return TakeOutcome{};
    }
    isStopping_ = false;
    // The microphone is free for the next take while this one is turned into text.
    Live live = std::exchange(live_, Live{});
    // A take of exactly 0.25 s is still too short; one of 0.26 s goes on.
    const bool transcribing = audio.duration > kShortestTake;
    const int number = ++lastTakeNumber_;
    if (transcribing) {
        // Entered before setState() frees the owner: isBusy() then stays true without a gap, and
        // settled() is not emitted between recording and transcription. The shared text keeps
        // growing as the session hears more.
        unfinished_[number] = Unfinished{live.heard, audio.duration};
    }
    setState(std::nullopt, false);
    if (onStopped) {
        onStopped(transcribing);
    }
    if (!transcribing) {
        if (live.session) {
            live.session->cancel();
        }
        co_return TakeOutcome{};
    }

    QCoro::Task<TakeOutcome> turning = turnIntoText(std::move(audio), std::move(live));
    TakeOutcome outcome = co_await turning;
    if (!self) {
        co_return TakeOutcome{};
    }
    // Kept by the caller as soon as this returns, or by keepWhatWasHeard() once it gave up.
    if (unfinished_.erase(number) == 0) {
        co_return TakeOutcome{};
    }
    // Another take may be recording or still waiting for its text; then the signal is left to
    // whichever ends last.
    if (!isBusy()) {
        emit settled();
    }
    co_return outcome;
}

QCoro::Task<TakeOutcome> DictationTake::turnIntoText(RecordedAudio audio, Live live) {
    QPointer<DictationTake> self(this);
    if (live.session) {
        // Stays unset after a failure, which leads on to the whole recording. The audio is still
        // intact at that point, because only the branch with text moves it.
        std::optional<QString> text;
        QCoro::Task<QString> finishing = live.session->finish();
        try {
            text = co_await finishing;
        } catch (const std::exception& error) {
            qCWarning(lcSpeech) << "Live recognition failed; transcribing the whole take:"
                                << error.what();
            live.session->cancel();
        }
        if (!self) {
            co_return TakeOutcome{};
        }
        // Empty text is what the session heard, not a failure: no second try.
        if (text) {
            const QString engine = speech_.engine()->id();
            co_return finalized(*text, engine, std::move(audio));
        }
    }
    QCoro::Task<TakeOutcome> transcribing = transcribeWhole(std::move(audio));
    co_return co_await transcribing;
}

QCoro::Task<void> DictationTake::finishForQuit() {
    QPointer<DictationTake> self(this);
    QCoro::Task<TakeOutcome> finishing = finish();
    const TakeOutcome outcome = co_await finishing;
    // Any other kind of outcome leaves the history as it was. The false records that the text was
    // not copied to the clipboard.
    if (self && outcome.kind == TakeOutcome::Kind::finalized) {
        keep(outcome, false);
    }
}

void DictationTake::keepWhatWasHeard() {
    // Emptying the map first tells a finish() still waiting for its text that the take has been
    // dealt with: its erase() returns 0 and it hands back a default outcome, so no take is kept
    // twice.
    const std::map<int, Unfinished> unfinished = std::exchange(unfinished_, {});
    const QString engine = speech_.engine()->id();
    for (const auto& [number, take] : unfinished) {
        const QString heard = take.heard ? *take.heard : QString();
        // The heard text gets the same clean-up as a finished one; a take that yields no text from
        // it is passed over.
        const TakeOutcome outcome =
            finalized(heard, engine, RecordedAudio{{}, 16000.0, take.duration});
        if (outcome.kind == TakeOutcome::Kind::finalized) {
            keep(outcome, false);
        }
    }
}

QCoro::Task<TakeOutcome> DictationTake::transcribeAgain(RecordedAudio audio) {
    QCoro::Task<TakeOutcome> transcribing = transcribeWhole(std::move(audio));
    co_return co_await transcribing;
}

QCoro::Task<TakeOutcome> DictationTake::transcribeWhole(RecordedAudio audio) {
    QPointer<DictationTake> self(this);
    std::optional<TranscriptionResult> result;
    std::optional<AppError> failure;
    QCoro::Task<TranscriptionResult> transcribing =
        transcribeWholeTake(speech_, audio, settings_.trimSilence(), settings_.vocabularyInUse());
    try {
        result = co_await transcribing;
    } catch (const AppError& error) {
        failure = error;
    } catch (const std::exception& error) {
        // Other standard exceptions are wrapped, so failure is set whenever one of these handlers
        // leaves result empty; the log line below dereferences it.
        failure = AppError(AppError::Kind::decodingFailed, error.what());
    }
    if (!result) {
        qCWarning(lcSpeech).noquote()
            << "Recognition of the whole take failed:" << failure->logText().c_str();
    }
    if (!self) {
        co_return TakeOutcome{};
    }
    if (!result) {
        // The recording travels with the failure, so the caller can offer another try through
        // keepFailedTake().
        TakeOutcome outcome;
        outcome.kind = TakeOutcome::Kind::recognitionFailed;
        outcome.duration = audio.duration;
        outcome.failure = failure;
        outcome.audio = std::move(audio);
        co_return outcome;
    }
    co_return finalized(QString::fromStdU16String(result->text),
                        QString::fromStdU16String(result->engine), std::move(audio));
}

TakeOutcome DictationTake::finalized(const QString& raw, const QString& engine,
                                     RecordedAudio audio) const {
    TakeOutcome outcome;
    outcome.engine = engine;
    outcome.duration = audio.duration;
    const std::optional<std::u16string> text =
        TranscriptFinalizer(settings_.finalizerOptions()).finalize(raw.toStdU16String());
    // The audio goes back only when the clean-up leaves no text; otherwise the recording ends with
    // this call.
    if (!text) {
        outcome.kind = TakeOutcome::Kind::noSpeech;
        outcome.audio = std::move(audio);
        return outcome;
    }
    outcome.kind = TakeOutcome::Kind::finalized;
    outcome.text = QString::fromStdU16String(*text);
    return outcome;
}

TranscriptEntry* DictationTake::keep(const TakeOutcome& finalized, bool copiedToClipboard) {
    // Ownership passes to the history, so callers get a plain pointer they must not delete.
    TranscriptEntry* entry = history_.insert(std::make_unique<TranscriptEntry>(
        finalized.text, QDateTime::currentDateTime(), finalized.duration, finalized.engine,
        copiedToClipboard, false));
    // A failed save leaves the entry in the history and its changes pending for the next save.
    history_.save();
    latestTranscript_.save(finalized.text);
    return entry;
}

QCoro::Task<void> DictationTake::armStandby() {
    // The flag covers the time until the session is there; without it, two calls in a row would
    // each open one.
    if (standby_.session || isArmingStandby_) {
        co_return;
    }
    isArmingStandby_ = true;
    QPointer<DictationTake> self(this);
    // The route starts empty, so until a take adopts the session its updates are only stored as
    // heard text.
    QCoro::Task<Live> opening = openSession(LiveText());
    Live live = co_await opening;
    if (!self) {
        co_return;
    }
    isArmingStandby_ = false;
    // The session may be null here when opening failed; the next call then tries again.
    standby_ = std::move(live);
}

QCoro::Task<DictationTake::Live> DictationTake::openSession(LiveText onLiveText) {
    Live live{nullptr, std::make_shared<LiveText>(std::move(onLiveText)),
              std::make_shared<QString>()};
    // Captures the shared pointers and not the object, so updates still write to valid memory
    // after the Live has been moved or the DictationTake destroyed.
    auto onUpdate = [route = live.route, heard = live.heard](const QString& text) {
        *heard = text;
        if (*route) {
            (*route)(text);
        }
    };
    QCoro::Task<std::unique_ptr<LiveTranscriptionSession>> creating =
        LiveTranscriptionSession::create(speech_, settings_.vocabularyInUse(), std::move(onUpdate));
    try {
        live.session = co_await creating;
    } catch (const std::exception& error) {
        // The take records without live text; its text comes from the whole recording.
        qCWarning(lcSpeech) << "No live recognition for this take:" << error.what();
    }
    co_return live;
}

void DictationTake::keepFailedTake(RecordedAudio audio, const std::optional<AppError>& failure) {
    // A new failed take replaces the one kept before. hasFailedTakeChanged() is then left out, as
    // the answer is still true, but failedTakeKept() is emitted each time.
    const bool had = failedTake_.has_value();
    failedTake_ = std::move(audio);
    if (!had) {
        emit hasFailedTakeChanged();
    }
    emit failedTakeKept(failure);
}

std::optional<RecordedAudio> DictationTake::takeFailedTake() {
    // Emptied before the signal, so slots that ask hasFailedTake() already get false.
    std::optional<RecordedAudio> taken = std::exchange(failedTake_, std::nullopt);
    if (taken) {
        emit hasFailedTakeChanged();
    }
    return taken;
}

void DictationTake::setState(std::optional<TakeOrigin> owner, bool isRecording) {
    if (owner_ == owner && isRecording_ == isRecording) {
        return;
    }
    const bool wasRecording = isRecording_;
    // Both members are written before anything is emitted, so slots read the new state. settled()
    // also depends on unfinished_, which is why it stays silent when finish() has just entered a
    // take there.
    owner_ = owner;
    isRecording_ = isRecording;
    if (isRecording != wasRecording) {
        alerts_.setBadgeLabel(isRecording ? kRecordingBadge : QString());
    }
    emit stateChanged();
    if (!isBusy()) {
        emit settled();
    }
}

} // namespace tolvan
