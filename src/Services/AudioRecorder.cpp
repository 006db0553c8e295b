/*
 * Runs a take from start to stop around an engine controller whose calls are awaited. Starting
 * optionally pauses other playback, starts the engine and keeps the sink it returns; a timer then
 * copies the sink's latest level into the level property. Stopping waits for the engine, resumes
 * paused playback, resets the state and drains the sink into the result. Since the recorder can be
 * destroyed during either await, both coroutines check a QPointer before touching members again.
 */
#include "Services/AudioRecorder.h"

#include <QPointer>

namespace tolvan {

namespace {

constexpr double kSampleRate = 16000.0;
// However fast blocks arrive, the meters get at most one level per interval.
constexpr std::chrono::milliseconds kLevelInterval{60};

} // namespace

AudioRecorder::AudioRecorder(std::unique_ptr<PlatformAudioEngine> engine,
                             std::shared_ptr<PlatformPlayback> playback, QObject* parent)
    : QObject(parent)
    , controller_(std::move(engine))
    , playback_(std::move(playback)) {
    levelTimer_.setTimerType(Qt::PreciseTimer);
    levelTimer_.setInterval(kLevelInterval);
    connect(&levelTimer_, &QTimer::timeout, this, &AudioRecorder::pollLevel);
}

QCoro::Task<bool> AudioRecorder::start(bool pausingPlayback, QString microphone,
                                       AudioTapSink::ChunkCallback onChunk) {
    if (isRecording_) {
        co_return false;
    }
    const bool paused = pausingPlayback && playback_->pauseOtherPlayback();
    pausedPlayback_ = paused;

    // The engine call is awaited; the recorder may be gone when it returns. Media this start
    // paused plays again unless a take goes on to resume it at its stop.
    QPointer<AudioRecorder> self(this);
    // A copy in the coroutine frame, so playback can still be resumed after the recorder and its
    // member are gone.
    const std::shared_ptr<PlatformPlayback> playback = playback_;
    AudioEngineController::Started started;
    try {
        started = co_await controller_.start(std::move(microphone), std::move(onChunk));
    } catch (...) {
        if (paused) {
            if (self) {
                pausedPlayback_ = false;
            }
            playback->resumePausedPlayback();
        }
        throw;
    }
    if (!self) {
        if (paused) {
            playback->resumePausedPlayback();
        }
        co_return false;
    }

    sink_ = std::move(started.sink);
    startedAt_ = std::chrono::steady_clock::now();
    setIsRecording(true);
    startLevelUpdates();
    co_return started.preferredMissing;
}

QCoro::Task<RecordedAudio> AudioRecorder::stop() {
    if (!isRecording_) {
        co_return RecordedAudio{{}, kSampleRate, 0.0};
    }

    QPointer<AudioRecorder> self(this);
    co_await controller_.stop();
    if (!self) {
        co_return RecordedAudio{{}, kSampleRate, 0.0};
    }

    if (pausedPlayback_) {
        pausedPlayback_ = false;
        playback_->resumePausedPlayback();
    }
    setIsRecording(false);
    // Nothing is awaited from here on, so no timer poll can overwrite this zero before the timer
    // stops.
    setLevel(0.0f);
    levelTimer_.stop();
    std::vector<float> samples = sink_ ? sink_->drain() : std::vector<float>{};
    sink_.reset();
    // Wall-clock time since the engine started, including the wait for it to stop, so it can
    // exceed samples.size() / 16000.
    const double duration =
        startedAt_
            ? std::chrono::duration<double>(std::chrono::steady_clock::now() - *startedAt_).count()
            : 0.0;
    startedAt_.reset();
    co_return RecordedAudio{std::move(samples), kSampleRate, duration};
}

void AudioRecorder::setIsRecording(bool value) {
    if (isRecording_ != value) {
        isRecording_ = value;
        emit isRecordingChanged();
    }
}

void AudioRecorder::setLevel(float value) {
    // An unchanged level, such as repeated silence, emits nothing.
    if (level_ != value) {
        level_ = value;
        emit levelChanged();
    }
}

void AudioRecorder::startLevelUpdates() {
    levelTimer_.stop();
    // Shows a first level at once instead of after 60 ms.
    pollLevel();
    levelTimer_.start();
}

void AudioRecorder::pollLevel() {
    if (sink_) {
        setLevel(sink_->latestLevel());
    }
}

} // namespace tolvan
