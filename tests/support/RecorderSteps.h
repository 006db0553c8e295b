#pragma once

#include "Services/AudioRecorder.h"

#include <optional>

// Drives a recorder's asynchronous operations to their end on a nested event loop.
namespace tolvan::testing {

// Nothing when the take started; otherwise the text of the error start threw.
std::optional<QString> startRecording(AudioRecorder& recorder, bool pausingPlayback = false,
                                      AudioTapSink::ChunkCallback onChunk = {});
RecordedAudio stopRecording(AudioRecorder& recorder);

} // namespace tolvan::testing
