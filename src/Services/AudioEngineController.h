#pragma once

#include "Services/AudioTapSink.h"
#include "Services/PlatformAudioEngine.h"

#include <QCoroTask>
#include <QThreadPool>

#include <memory>

namespace tolvan {

// Owns the capture engine and runs every engine call on an executor of its own: a pool of one
// thread, so the calls run one after another, in order, and the main thread only awaits them.
class AudioEngineController {
public:
    explicit AudioEngineController(std::unique_ptr<PlatformAudioEngine> engine);
    // Waits for an engine call still running.
    ~AudioEngineController();
    AudioEngineController(const AudioEngineController&) = delete;
    AudioEngineController& operator=(const AudioEngineController&) = delete;

    // Taps the default input and starts the engine; the new take's sink. Throws
    // AppError (missing input, no converter, the sound system refused).
    QCoro::Task<std::shared_ptr<AudioTapSink>> start(AudioTapSink::ChunkCallback onChunk);
    // Removes the tap, then stops the engine.
    QCoro::Task<void> stop();

private:
    std::shared_ptr<AudioTapSink> startOnExecutor(AudioTapSink::ChunkCallback onChunk);
    void stopOnExecutor();

    std::unique_ptr<PlatformAudioEngine> engine_;
    QThreadPool executor_;
};

} // namespace tolvan
