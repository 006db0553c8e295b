#pragma once

#include "Core/AudioConversion.h"
#include "Core/TakeRecords.h"
#include "Speech/SpeechEngine.h"
#include "Speech/TranscriptionError.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <vector>

// Whole-take transcription on the device, and the model and buffer handling the live session
// shares. Everything here runs on the main thread; loading and decoding are awaited on worker
// threads.
namespace tolvan::SpeechTranscriberEngine {

// Chooses the engine for every transcription of the process, once at start-up. A new engine
// needs its model loaded again.
void setEngine(std::shared_ptr<PlatformSpeechEngine> engine);
// The engine in use; throws modelInstallFailed when none was set.
std::shared_ptr<PlatformSpeechEngine> currentEngine();

// Loads the model the first time; returns at once after one success in the process. Throws
// modelInstallFailed with the engine's reason; a failure is not remembered, so the next call
// tries again.
QCoro::Task<void> ensureModelInstalled();

// A mono buffer holding exactly these samples. Throws bufferAllocationFailed.
AudioBuffer makeSourceBuffer(std::vector<float> samples, double sampleRate);

// The text of a whole take: converted once to the engine's format, decoded in one pass, the final
// results joined as delivered and trimmed; `engine` is the engine's id, `duration` the take's.
// Throws TranscriptionError, or the engine's SpeechEngineError unchanged.
QCoro::Task<TranscriptionResult> transcribe(RecordedAudio take, QStringList vocabulary);

// The engine's audio format; throws audioFormatUnavailable when it is not a usable one.
AudioFormat engineAudioFormat(const PlatformSpeechEngine& engine);

// A new stream, opened on a worker thread, biased toward the vocabulary when it is not empty (an
// engine that rejects it transcribes without). Throws modelInstallFailed when none can be opened.
QCoro::Task<std::shared_ptr<SpeechStream>> openStream(std::shared_ptr<PlatformSpeechEngine> engine,
                                                      QStringList vocabulary);

} // namespace tolvan::SpeechTranscriberEngine
