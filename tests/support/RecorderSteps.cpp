/*
 * Turns the recorder's coroutines into blocking calls with QCoro::waitFor. Both ways to start a
 * take go through tryStart, which hands a thrown AppError back as a value.
 */
#include "RecorderSteps.h"

namespace tolvan::testing {

namespace {

// Catches here: an exception escaping a task that QCoro::waitFor runs would never end its loop.
QCoro::Task<std::optional<AppError>> tryStart(AudioRecorder& recorder, bool pausingPlayback,
                                              QString microphone,
                                              AudioTapSink::ChunkCallback onChunk, bool* fellBack) {
    try {
        const bool missing =
            co_await recorder.start(pausingPlayback, std::move(microphone), std::move(onChunk));
        // Reached only when start did not throw: after an error the caller's flag keeps the value
        // it had.
        if (fellBack != nullptr) {
            *fellBack = missing;
        }
    } catch (const AppError& error) {
        co_return error;
    }
    co_return std::nullopt;
}

} // namespace

std::optional<AppError> startRecording(AudioRecorder& recorder, bool pausingPlayback,
                                       AudioTapSink::ChunkCallback onChunk) {
    // waitFor returns only when the task has ended, so the references and pointers passed into the
    // coroutine stay valid throughout.
    return QCoro::waitFor(
        tryStart(recorder, pausingPlayback, QString(), std::move(onChunk), nullptr));
}

std::optional<AppError> startRecordingFrom(AudioRecorder& recorder, const QString& microphone,
                                           bool& fellBack) {
    return QCoro::waitFor(tryStart(recorder, false, microphone, {}, &fellBack));
}

RecordedAudio stopRecording(AudioRecorder& recorder) {
    return QCoro::waitFor(recorder.stop());
}

} // namespace tolvan::testing
