#include "RecorderSteps.h"

#include "Services/AudioRecorderError.h"

namespace tolvan::testing {

namespace {

// Catches here: an exception escaping a task that QCoro::waitFor runs would never end its loop.
QCoro::Task<std::optional<QString>> tryStart(AudioRecorder& recorder, bool pausingPlayback,
                                             AudioTapSink::ChunkCallback onChunk) {
    try {
        co_await recorder.start(pausingPlayback, std::move(onChunk));
    } catch (const AppError& error) {
        co_return AudioRecorderError::description(error);
    }
    co_return std::nullopt;
}

} // namespace

std::optional<QString> startRecording(AudioRecorder& recorder, bool pausingPlayback,
                                      AudioTapSink::ChunkCallback onChunk) {
    return QCoro::waitFor(tryStart(recorder, pausingPlayback, std::move(onChunk)));
}

RecordedAudio stopRecording(AudioRecorder& recorder) {
    return QCoro::waitFor(recorder.stop());
}

} // namespace tolvan::testing
