#pragma once

#include "Core/AppError.h"
#include "Core/TakeRecords.h"
#include "Services/AudioEngineController.h"
#include "Services/PlatformPlayback.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace tolvan {

// Records one take at a time from the chosen or default input as 16 kHz mono samples, pausing other
// media for its length when asked, and shows the input level while it records. Reused for any
// number of takes; each take gets a new converter and sink, the engine stays. Main thread only.
class AudioRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(float level READ level NOTIFY levelChanged)

public:
    AudioRecorder(std::unique_ptr<PlatformAudioEngine> engine,
                  std::shared_ptr<PlatformPlayback> playback, QObject* parent = nullptr);

    bool isRecording() const { return isRecording_; }
    // 0…1, for the meters.
    float level() const { return level_; }

    // Returns at once when a take is already recording. Throws AppError (see
    // AudioEngineController::start); the recorder then stays idle and media it paused plays again.
    // `onChunk` gets every converted chunk on the audio thread. Records from the input named
    // `microphone` (empty: the default); true when it was not connected and the default records
    // instead.
    QCoro::Task<bool> start(bool pausingPlayback, QString microphone,
                            AudioTapSink::ChunkCallback onChunk);
    // The take so far; an empty 16 kHz take when idle. Never throws.
    QCoro::Task<RecordedAudio> stop();

signals:
    void isRecordingChanged();
    void levelChanged();

private:
    void setIsRecording(bool value);
    void setLevel(float value);
    void startLevelUpdates();
    void pollLevel();

    AudioEngineController controller_;
    std::shared_ptr<PlatformPlayback> playback_;
    std::shared_ptr<AudioTapSink> sink_;
    std::optional<std::chrono::steady_clock::time_point> startedAt_;
    QTimer levelTimer_;
    bool pausedPlayback_ = false;
    bool isRecording_ = false;
    float level_ = 0.0f;
};

} // namespace tolvan
