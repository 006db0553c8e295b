#include "RecorderSteps.h"

#include "Services/AudioRecorderError.h"

namespace tolvan::testing {

namespace {

// Catches here: an exception escaping a task that QCoro::waitFor runs would never end its loop.
QCoro::Task<std::optional<QString>> tryStart(AudioRecorder& recorder, bool pausingPlayback,
                                             QString microphone,
                                             AudioTapSink::ChunkCallback onChunk, bool* fellBack) {
    try {
        const bool missing =
            co_await recorder.start(pausingPlayback, std::move(microphone), std::move(onChunk));
        if (fellBack != nullptr) {
            *fellBack = missing;
        }
    } catch (const AppError& error) {
        co_return AudioRecorderError::description(error);
    }
    co_return std::nullopt;
}

} // namespace

std::optional<QString> startRecording(AudioRecorder& recorder, bool pausingPlayback,
                                      AudioTapSink::ChunkCallback onChunk) {
    return QCoro::waitFor(
        tryStart(recorder, pausingPlayback, QString(), std::move(onChunk), nullptr));
}

std::optional<QString> startRecordingFrom(AudioRecorder& recorder, const QString& microphone,
                                          bool& fellBack) {
    return QCoro::waitFor(tryStart(recorder, false, microphone, {}, &fellBack));
}

RecordedAudio stopRecording(AudioRecorder& recorder) {
    return QCoro::waitFor(recorder.stop());
}

} // namespace tolvan::testing
