#pragma once

#include "AppErrorPrinter.h"
#include "Services/AudioRecorder.h"

#include <optional>

// Drives a recorder's asynchronous operations to their end on a nested event loop.
namespace tolvan::testing {

// Nothing when the take started; otherwise the error start threw.
std::optional<AppError> startRecording(AudioRecorder& recorder, bool pausingPlayback = false,
                                       AudioTapSink::ChunkCallback onChunk = {});
// A take from the input named `microphone`: nothing when it started; otherwise the error.
// `fellBack` tells whether that input was missing and the default records instead.
std::optional<AppError> startRecordingFrom(AudioRecorder& recorder, const QString& microphone,
                                           bool& fellBack);
RecordedAudio stopRecording(AudioRecorder& recorder);

} // namespace tolvan::testing
