/*
 * Turns a recorded take into text: it loads the model, converts the audio to the engine's format,
 * opens a stream and decodes on it, in that order. Loading, opening and decoding run on
 * QtConcurrent workers that the coroutines await, while conversion runs in the coroutine itself.
 * Load errors and decoding exceptions come back from the workers as values and are thrown after
 * the await.
 */
#include "Speech/SpeechTranscriber.h"

#include "Core/TextRules.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>

namespace tolvan {

namespace {

bool sameFormat(const AudioFormat& a, const AudioFormat& b) {
    return a.sampleRate == b.sampleRate && a.channelCount == b.channelCount;
}

QString describe(const AudioFormat& format) {
    return QStringLiteral("%1 Hz, %2 ch, 32-bit float")
        .arg(QString::number(format.sampleRate))
        .arg(format.channelCount);
}

// The whole take in one converter call, told that no more input follows so that the converter's
// tail is flushed into this output.
AudioBuffer convert(AudioBuffer buffer, const AudioFormat& format) {
    // A take already in the engine's format skips the converter, and with it the check for empty
    // output below.
    if (sameFormat(buffer.format, format)) {
        return buffer;
    }
    const std::unique_ptr<SampleRateConverter> converter =
        SampleRateConverter::create(buffer.format, format);
    if (!converter) {
        throw AppError(AppError::Kind::noConverter, describe(format).toStdString());
    }
    std::optional<AudioBuffer> converted =
        convertBuffer(buffer, *converter, format, ConverterInputStatus::endOfStream, 32);
    // No buffer and a buffer without samples count as the same failure, so a conversion never
    // hands empty audio to the decoder.
    if (!converted || converted->samples.empty()) {
        throw AppError(AppError::Kind::conversionEmpty);
    }
    return std::move(*converted);
}

// What a decode brings back from the worker. When finalize throws, results still holds what feed
// returned, so failure has to be checked before results is used.
struct Decoded {
    std::vector<SpeechResult> results;
    std::exception_ptr failure;
};

// Worker thread.
Decoded decode(const std::shared_ptr<SpeechStream>& stream, const AudioBuffer& audio) {
    Decoded decoded;
    try {
        decoded.results = stream->feed(audio.samples);
        // Finalize's results go after feed's, which keeps the text in spoken order.
        for (SpeechResult& result : stream->finalize()) {
            decoded.results.push_back(std::move(result));
        }
    } catch (...) {
        decoded.failure = std::current_exception();
    }
    return decoded;
}

QString joinedFinalTexts(const std::vector<SpeechResult>& results) {
    QString joined;
    for (const SpeechResult& result : results) {
        // Non-final results are guesses that a later result replaces, so joining them would repeat
        // words. A partial "hello", a final "hello" and a final " world" give "hello world".
        if (result.isFinal) {
            joined += result.text;
        }
    }
    return joined;
}

} // namespace

SpeechTranscriber::SpeechTranscriber(std::shared_ptr<SpeechEngine> engine)
    : engine_(std::move(engine)) {}

std::shared_ptr<SpeechEngine> SpeechTranscriber::engine() const {
    if (!engine_) {
        throw AppError(AppError::Kind::noSpeechEngine);
    }
    return engine_;
}

QCoro::Task<void> SpeechTranscriber::ensureModelInstalled() {
    // The flag is set only after the await, so calls that overlap before the first success each
    // reach the engine's load, which has to cope with that.
    if (isModelEnsured_) {
        co_return;
    }
    // The worker's lambda copies this pointer, so the engine stays alive until loading ends.
    const std::shared_ptr<SpeechEngine> engine = this->engine();
    // Awaited futures and tasks are named first: GCC 12 destroys temporaries of a co_await
    // expression wrongly once the coroutine resumes.
    QFuture<std::optional<AppError>> loading =
        QtConcurrent::run([engine] { return engine->load(); });
    const std::optional<AppError> failure = co_await loading;
    if (failure) {
        throw *failure;
    }
    isModelEnsured_ = true;
}

AudioBuffer SpeechTranscriber::makeSourceBuffer(std::vector<float> samples, double sampleRate) {
    // The finite check also catches NaN, which a comparison with zero alone would let through.
    if (!std::isfinite(sampleRate) || sampleRate <= 0.0) {
        throw AppError(AppError::Kind::bufferAllocationFailed);
    }
    // Frame counts are 32-bit throughout the audio code; a longer take is a programming error.
    if (samples.size() > std::numeric_limits<uint32_t>::max()) {
        std::abort();
    }
    return AudioBuffer{{sampleRate, 1}, std::move(samples)};
}

QCoro::Task<TranscriptionResult> SpeechTranscriber::transcribe(RecordedAudio take,
                                                               QStringList vocabulary) {
    if (take.samples.empty()) {
        throw AppError(AppError::Kind::emptyAudio);
    }
    QCoro::Task<void> ensuring = ensureModelInstalled();
    co_await ensuring;
    const std::shared_ptr<SpeechEngine> engine = this->engine();
    const AudioFormat format = engineAudioFormat(*engine);
    // Only the samples are moved out of the take; its duration is still read for the result below.
    AudioBuffer converted =
        convert(makeSourceBuffer(std::move(take.samples), take.sampleRate), format);

    QCoro::Task<std::shared_ptr<SpeechStream>> opening = openStream(vocabulary);
    const std::shared_ptr<SpeechStream> stream = co_await opening;
    // The worker gets its own share of the stream and owns the converted audio, so neither depends
    // on this coroutine's locals while decoding.
    QFuture<Decoded> decoding = QtConcurrent::run(decode, stream, std::move(converted));
    const Decoded decoded = co_await decoding;
    if (decoded.failure) {
        std::rethrow_exception(decoded.failure);
    }
    // Trimming comes after joining, so the separating spaces between results survive and only the
    // outer ones go.
    co_return TranscriptionResult{
        text::trimmingWhiteSpaceAndNewlines(joinedFinalTexts(decoded.results).toStdU16String()),
        engine->id().toStdU16String(), take.duration};
}

AudioFormat SpeechTranscriber::engineAudioFormat(const SpeechEngine& engine) {
    const AudioFormat format = engine.audioFormat();
    if (!std::isfinite(format.sampleRate) || format.sampleRate <= 0.0 || format.channelCount == 0) {
        throw AppError(AppError::Kind::audioFormatUnavailable);
    }
    return format;
}

QCoro::Task<std::shared_ptr<SpeechStream>> SpeechTranscriber::openStream(QStringList vocabulary) {
    const std::shared_ptr<SpeechEngine> engine = this->engine();
    QFuture<std::shared_ptr<SpeechStream>> opening =
        QtConcurrent::run([engine, vocabulary]() -> std::shared_ptr<SpeechStream> {
            std::shared_ptr<SpeechStream> opened = engine->openStream();
            // The vocabulary is set before the stream is handed out, so it is in place before the
            // first samples.
            if (opened && !vocabulary.isEmpty()) {
                opened->setContext(vocabulary);
            }
            return opened;
        });
    std::shared_ptr<SpeechStream> stream = co_await opening;
    if (!stream) {
        throw AppError(AppError::Kind::streamUnavailable);
    }
    co_return stream;
}

} // namespace tolvan
