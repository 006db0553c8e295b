#pragma once

#include "Core/AudioConversion.h"
#include "Core/TakeRecords.h"
#include "Speech/SpeechEngine.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <vector>

// Whole-take transcription on the device, and the model and buffer handling the live session
// shares, over the one engine it was made with. Everything here runs on the main thread; loading
// and decoding are awaited on worker threads. It must outlive the tasks it returns.
namespace tolvan {

class SpeechTranscriber {
public:
    explicit SpeechTranscriber(std::shared_ptr<SpeechEngine> engine);

    // The engine every transcription uses; throws noSpeechEngine when it was made without one.
    std::shared_ptr<SpeechEngine> engine() const;

    // Loads the model the first time; returns at once after one success. Throws the engine's
    // AppError; a failure is not remembered, so the next call tries again.
    QCoro::Task<void> ensureModelInstalled();

    // The text of a whole take: converted once to the engine's format, decoded in one pass, the
    // final results joined as delivered and trimmed; `engine` is the engine's id, `duration` the
    // take's. Throws AppError: a kind from before decoding, or the engine's decodingFailed.
    QCoro::Task<TranscriptionResult> transcribe(RecordedAudio take, QStringList vocabulary);

    // A new stream, opened on a worker thread, biased toward the vocabulary when it is not empty
    // (an engine that rejects it transcribes without). Throws streamUnavailable when none can be
    // opened.
    QCoro::Task<std::shared_ptr<SpeechStream>> openStream(QStringList vocabulary);

    // A mono buffer holding exactly these samples. Throws bufferAllocationFailed.
    static AudioBuffer makeSourceBuffer(std::vector<float> samples, double sampleRate);

    // The engine's audio format; throws audioFormatUnavailable when it is not a usable one.
    static AudioFormat engineAudioFormat(const SpeechEngine& engine);

private:
    const std::shared_ptr<SpeechEngine> engine_;
    bool isModelEnsured_ = false;
};

} // namespace tolvan
