#pragma once

#include "Speech/SpeechEngine.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace tolvan {

class LivePipeline;
class SpeechTranscriber;

// Where the recorder puts a live session's audio. A copy may be handed to the audio thread: it is
// thread-safe, never waits for decoding, and outlives the session (then it does nothing).
class LiveChunkContinuation {
public:
    // 16 kHz mono samples, in capture order. No effect once the session finished or was cancelled.
    void yield(std::vector<float> chunk) const;

private:
    friend class LiveTranscriptionSession;
    explicit LiveChunkContinuation(std::shared_ptr<LivePipeline> pipeline)
        : pipeline_(std::move(pipeline)) {}

    std::shared_ptr<LivePipeline> pipeline_;
};

// Transcribes a take while it is spoken. Chunks queue while the decoder works and are decoded in
// order on a worker thread, all that queued in one step; after every recognizer result the
// update handler gets, on the main thread, the final text so far immediately followed by the
// current guess (the handler may cancel the session, not destroy it). Main-thread object, one
// take.
class LiveTranscriptionSession : public QObject {
    Q_OBJECT

public:
    using UpdateHandler = std::function<void(const QString& text)>;

    // A running session: the model is loaded and a decoding stream is open. It may stand idle for
    // any time before the first chunk. Throws AppError.
    static QCoro::Task<std::unique_ptr<LiveTranscriptionSession>>
    create(SpeechTranscriber& transcriber, QStringList vocabulary, UpdateHandler onUpdate);

    // Cancels a session that is still running.
    ~LiveTranscriptionSession() override;

    const QStringList& vocabulary() const { return vocabulary_; }
    LiveChunkContinuation chunkContinuation() const { return LiveChunkContinuation(pipeline_); }
    // Same as chunkContinuation().yield(chunk).
    void feed(std::vector<float> chunk) const;

    // Takes no more chunks, waits until every queued chunk is decoded and the input is finalized,
    // and returns the final results joined and trimmed (the last guess is not part of it). Throws
    // the engine's AppError. Call once; a cancelled session gives the empty string.
    QCoro::Task<QString> finish();
    // Ends the session at once without a result: no update is made after it returns.
    void cancel();

signals:
    // The decoder stopped: it finalized everything after finish(), it failed, or the session was
    // cancelled.
    void decodingEnded();

private:
    friend class LivePipeline;

    LiveTranscriptionSession(QStringList vocabulary, UpdateHandler onUpdate,
                             std::shared_ptr<LivePipeline> pipeline);

    void collect(const SpeechResult& result);
    void endDecoding(std::exception_ptr failure);

    QStringList vocabulary_;
    UpdateHandler onUpdate_;
    std::shared_ptr<LivePipeline> pipeline_;
    QString finalized_;
    QString volatileText_;
    bool hasDecodingEnded_ = false;
    std::exception_ptr failure_;
};

} // namespace tolvan
