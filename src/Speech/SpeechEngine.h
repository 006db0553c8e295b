#pragma once

// Speech recognition on the device, for US English.
//
// The app picks one engine at start-up and hands it to whatever transcribes:
//
//     auto engine = SpeechEngineChoice::preferredEngine();      // Moonshine, else PocketSphinx
//     SpeechTranscriber transcriber(engine);                    // outlives its tasks
//     co_await transcriber.ensureModelInstalled();              // load: worker thread, once
//
// A whole take, decoded in one pass (see `tolvan transcribe`, src/Linux/TranscribeCommand.cpp):
//
//     TranscriptionResult result = co_await transcribeWholeTake(transcriber, take, trim, words);
//
// A take while it is spoken: feed 16 kHz mono chunks as they come, then finish for the text.
//
//     auto session = co_await LiveTranscriptionSession::create(transcriber, words, onUpdate);
//     session->feed(std::move(chunk));     // never waits; chunkContinuation() for the audio thread
//     QString text = co_await session->finish();
//
// Failures are thrown as AppError: set-up and conversion kinds before decoding, decodingFailed
// while decoding; the views put them in words.

#include "Core/AppError.h"
#include "Core/AudioConversion.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tolvan {

// One recognizer result. A final result never changes; a non-final one is the current guess for
// the words still being spoken and is replaced by the next result. Texts are delivered ready to
// be concatenated: a result that follows earlier text starts with its own separating space.
struct SpeechResult {
    QString text;
    bool isFinal = false;

    bool operator==(const SpeechResult&) const = default;
};

// One pass of decoding over a stream of audio. Not thread-safe: one thread at a time, never the
// main thread (decoding takes real time). Dropping the stream cancels it.
class SpeechStream {
public:
    virtual ~SpeechStream() = default;

    // Biases recognition toward these words, in this order. False when the engine can't use them.
    virtual bool setContext(const QStringList& vocabulary) = 0;
    // Samples in the engine's audio format; the results that formed while decoding them, in order.
    // Throws AppError (decodingFailed).
    virtual std::vector<SpeechResult> feed(std::span<const float> samples) = 0;
    // Ends the input: the words still pending come back as final results. Nothing may be fed
    // afterwards. Throws AppError (decodingFailed).
    virtual std::vector<SpeechResult> finalize() = 0;
};

// A speech recognizer for US English behind a small surface, so that backends can be swapped
// without touching the callers. Thread-safe.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;

    // Names the engine in every transcript it serves, e.g. "pocketsphinx-en-us".
    virtual QString id() const = 0;
    // The only format the streams accept.
    virtual AudioFormat audioFormat() const = 0;
    // Makes sure the model is in place and loads; nothing when ready, otherwise why not. Blocks
    // while loading: worker thread. Cheap once it has succeeded.
    virtual std::optional<AppError> load() = 0;
    // A new stream on the loaded model; nothing when the engine can't start another one.
    // May block while loading: worker thread.
    virtual std::unique_ptr<SpeechStream> openStream() = 0;
};

} // namespace tolvan
