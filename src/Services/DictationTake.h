#pragma once

#include "Core/TakeRecords.h"
#include "Services/TakeOutcome.h"
#include "Speech/LiveTranscriptionSession.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tolvan {

class AppSettings;
class AudioRecorder;
class LatestTranscriptStore;
class InputSourceCheck;
class TranscriptHistory;
class PlatformAlerts;
class SpeechTranscriber;
class TranscriptEntry;

// A take from the microphone to its clean text, whichever control runs it: the microphone check,
// the live session, the recorder, the 0.25 s rule, the live text or else the whole recording, the
// clean-up; and where a finished take is kept (the history and the latest transcript). One take
// records at a time; the controls decide when it starts and ends and how its text is delivered.
// One per run, main thread only.
class DictationTake : public QObject {
    Q_OBJECT

public:
    using LiveText = std::function<void(const QString& text)>;

    struct Services {
        AudioRecorder& recorder;
        InputSourceCheck& microphone;
        LatestTranscriptStore& latestTranscript;
        // Its badge shows while any take records.
        PlatformAlerts& alerts;
        SpeechTranscriber& speech;
    };

    DictationTake(AppSettings& settings, TranscriptHistory& history, Services services,
                  QObject* parent = nullptr);
    ~DictationTake() override;

    AudioRecorder& recorder() const { return recorder_; }
    SpeechTranscriber& speech() const { return speech_; }
    // The control whose take is starting, recording or stopping its recorder; nothing while the
    // microphone is free.
    std::optional<TakeOrigin> owner() const { return owner_; }
    // The control whose take records now.
    std::optional<TakeOrigin> recordingOrigin() const {
        return isRecording_ ? owner_ : std::nullopt;
    }

    // Asks for the microphone, opens a live session (the prepared one when its vocabulary is
    // still the one in use) and starts the recorder. `onLiveText` gets the take's text so far.
    QCoro::Task<TakeStart> start(TakeOrigin origin, LiveText onLiveText);
    // Stops the recording take and turns it into text: the live session's, or the whole
    // recording's when there was no session or it failed. Nothing when no take records.
    // `onStopped` is told once the recorder has stopped whether the take goes on to be
    // transcribed (it does unless it lasted 0.25 s or less).
    QCoro::Task<TakeOutcome> finish(std::function<void(bool transcribing)> onStopped = {});
    // Transcribes a kept recording as a whole, as another try.
    QCoro::Task<TakeOutcome> transcribeAgain(RecordedAudio audio);
    // A finalized take into the history and as the latest transcript; gives its history entry.
    TranscriptEntry* keep(const TakeOutcome& finalized, bool copiedToClipboard);

    // Prepares the next take's live session, so its words show at once; does nothing while one
    // is ready or being prepared.
    QCoro::Task<void> armStandby();

    // Whether a take records, or is being turned into text, so that quitting now would lose it.
    bool isBusy() const { return owner_.has_value() || !unfinished_.empty(); }
    // Quitting: the recording take, if any, is finished and kept without being delivered.
    QCoro::Task<void> finishForQuit();
    // Past the time quitting waits for takes being turned into text: what each had heard live is
    // kept, without audio.
    void keepWhatWasHeard();

    // The last take whose words could not be had, for another try: one at a time, in memory.
    bool hasFailedTake() const { return failedTake_.has_value(); }
    // `failure` is why recognition failed; nothing when it heard no speech.
    void keepFailedTake(RecordedAudio audio, const std::optional<AppError>& failure);
    std::optional<RecordedAudio> takeFailedTake();

signals:
    // owner() or recordingOrigin() changed.
    void stateChanged();
    // isBusy() became false.
    void settled();
    // A failed take was kept; the Record screen offers it again, saying why.
    void failedTakeKept(const std::optional<tolvan::AppError>& failure);
    void hasFailedTakeChanged();
    // A take started on the default input because the chosen one, described so, is not
    // connected; once per take.
    void chosenMicrophoneMissing(const QString& description);

private:
    // A live session and where its text goes: a prepared session learns it when a take adopts it.
    struct Live {
        std::unique_ptr<LiveTranscriptionSession> session;
        std::shared_ptr<LiveText> route;
        // The text so far, for a quit that can't wait for the take's end.
        std::shared_ptr<QString> heard;
    };
    // A stopped take not yet turned into text.
    struct Unfinished {
        std::shared_ptr<QString> heard;
        double duration = 0.0;
    };

    QCoro::Task<Live> openSession(LiveText onLiveText);
    QCoro::Task<TakeOutcome> turnIntoText(RecordedAudio audio, Live live);
    QCoro::Task<TakeOutcome> transcribeWhole(RecordedAudio audio);
    TakeOutcome finalized(const QString& raw, const QString& engine, RecordedAudio audio) const;
    void setState(std::optional<TakeOrigin> owner, bool isRecording);

    AppSettings& settings_;
    TranscriptHistory& history_;
    AudioRecorder& recorder_;
    InputSourceCheck& microphone_;
    LatestTranscriptStore& latestTranscript_;
    PlatformAlerts& alerts_;
    SpeechTranscriber& speech_;

    std::optional<TakeOrigin> owner_;
    bool isRecording_ = false;
    bool isStopping_ = false;
    Live live_;
    Live standby_;
    bool isArmingStandby_ = false;
    std::optional<RecordedAudio> failedTake_;
    std::map<int, Unfinished> unfinished_;
    int lastTakeNumber_ = 0;
};

} // namespace tolvan
