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

    struct Started {
        std::shared_ptr<AudioTapSink> sink;
        // The preferred input was not connected; the default records instead.
        bool preferredMissing = false;
    };

    // Taps the input named `preferred` (the default when it is empty or not connected) and
    // starts the engine; the new take's sink. Throws AppError (missing input, no converter, the
    // sound system refused).
    QCoro::Task<Started> start(QString preferred, AudioTapSink::ChunkCallback onChunk);
    // Removes the tap, then stops the engine.
    QCoro::Task<void> stop();

private:
    Started startOnExecutor(const QString& preferred, AudioTapSink::ChunkCallback onChunk);
    void stopOnExecutor();

    std::unique_ptr<PlatformAudioEngine> engine_;
    QThreadPool executor_;
};

} // namespace tolvan
