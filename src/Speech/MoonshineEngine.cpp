#include "Speech/MoonshineEngine.h"

#include "Core/PauseDetector.h"
#include "Speech/MoonshineLibrary.h"
#include "Speech/SpeechLog.h"
#include "Speech/SpeechOnlyStream.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace tolvan {

namespace {

// The model's own rate: audio at it is not resampled again inside the library.
constexpr int32_t kSampleRate = 16000;
// While speech goes on, the open line is decoded again after this much new audio, as often as the
// library would on its own.
constexpr size_t kDecodeInterval = kSampleRate / 2;

} // namespace

// The loaded model, shared by the engine and its open streams so that a stream may outlive the
// engine. Results live in the library only until its next call, so every call and the copy of
// its result happen under one lock.
class MoonshineTranscriber {
public:
    struct Line {
        QString text;
        bool isComplete = false;
    };

    MoonshineTranscriber(std::shared_ptr<const moonshine::Library> library, int32_t handle)
        : library_(std::move(library))
        , handle_(handle) {}

    ~MoonshineTranscriber() {
        if (!moonshine::Library::isShutDown()) {
            library_->freeTranscriber(handle_);
        }
    }

    MoonshineTranscriber(const MoonshineTranscriber&) = delete;
    MoonshineTranscriber& operator=(const MoonshineTranscriber&) = delete;

    // A started stream, or a negative number when none can be opened.
    int32_t openStream() {
        std::lock_guard lock(mutex_);
        const int32_t stream = library_->createStream(handle_, 0);
        if (stream >= 0 && library_->startStream(handle_, stream) != 0) {
            library_->freeStream(handle_, stream);
            return -1;
        }
        return stream;
    }

    void closeStream(int32_t stream) {
        std::lock_guard lock(mutex_);
        if (!moonshine::Library::isShutDown()) {
            library_->freeStream(handle_, stream);
        }
    }

    void addAudio(int32_t stream, std::span<const float> samples) {
        std::lock_guard lock(mutex_);
        check(library_->addAudioToStream(handle_, stream, samples.data(), samples.size(),
                                         kSampleRate, 0),
              "The speech engine could not take the audio");
    }

    void stop(int32_t stream) {
        std::lock_guard lock(mutex_);
        check(library_->stopStream(handle_, stream), "The speech engine could not stop");
    }

    // Every line of the stream so far.
    std::vector<Line> transcribe(int32_t stream, uint32_t flags) {
        std::lock_guard lock(mutex_);
        moonshine::Transcript* transcript = nullptr;
        check(library_->transcribeStream(handle_, stream, flags, &transcript),
              "The speech engine could not transcribe the audio");
        std::vector<Line> lines;
        if (transcript == nullptr) {
            return lines;
        }
        lines.reserve(transcript->lineCount);
        for (uint64_t i = 0; i < transcript->lineCount; ++i) {
            const moonshine::Line& line = transcript->lines[i];
            lines.push_back({QString::fromUtf8(line.text).trimmed(), line.isComplete != 0});
        }
        return lines;
    }

private:
    void check(int32_t code, const char* failure) const {
        if (code != 0) {
            throw AppError(AppError::Kind::decodingFailed,
                           std::string(failure) + ": " + library_->errorToString(code));
        }
    }

    const std::shared_ptr<const moonshine::Library> library_;
    const int32_t handle_;
    std::mutex mutex_;
};

namespace {

class MoonshineStream final : public SpeechStream {
public:
    MoonshineStream(std::shared_ptr<MoonshineTranscriber> transcriber, int32_t stream)
        : transcriber_(std::move(transcriber))
        , stream_(stream)
        , pauses_(kSampleRate) {}

    ~MoonshineStream() override { transcriber_->closeStream(stream_); }

    bool setContext(const QStringList&) override { return false; }

    // The stream decodes when it chooses, not the library: at the start of every pause, so that
    // the text is ready before the user ends the take, and every half second of speech. Quiet
    // brings no new words and is not decoded.
    std::vector<SpeechResult> feed(std::span<const float> samples) override {
        std::vector<SpeechResult> results;
        if (samples.empty()) {
            return results;
        }
        transcriber_->addAudio(stream_, samples);
        pauses_.feed(samples);
        if (pauses_.hasUndecodedSpeech() &&
            (pauses_.isPausing() || pauses_.undecodedSamples() >= kDecodeInterval)) {
            report(decode(), false, results);
        }
        return results;
    }

    std::vector<SpeechResult> finalize() override {
        // Only speech after the last decode can change the text; most takes end after a pause
        // whose decode covered every word, and the press needn't wait for another.
        if (pauses_.hasUndecodedSpeech() || !hasDecoded_) {
            decode();
        }
        // Stopping completes the open line with the text of its last decode.
        transcriber_->stop(stream_);
        std::vector<SpeechResult> results;
        report(transcriber_->transcribe(stream_, 0), true, results);
        return results;
    }

private:
    std::vector<MoonshineTranscriber::Line> decode() {
        std::vector<MoonshineTranscriber::Line> lines =
            transcriber_->transcribe(stream_, moonshine::kForceUpdate);
        pauses_.markDecoded();
        hasDecoded_ = true;
        return lines;
    }

    // Lines before reported_ were delivered as final results already.
    void report(const std::vector<MoonshineTranscriber::Line>& lines, bool isEnd,
                std::vector<SpeechResult>& results) {
        for (; reported_ < lines.size(); ++reported_) {
            const MoonshineTranscriber::Line& line = lines[reported_];
            if (!line.isComplete && !isEnd) {
                reportPartial(line.text, results);
                return;
            }
            reportFinal(line.text, results);
        }
    }

    void reportFinal(const QString& words, std::vector<SpeechResult>& results) {
        // An empty final result still replaces a guess that was shown.
        if (!words.isEmpty() || !partial_.isEmpty()) {
            results.push_back({separated(words), true});
        }
        hasText_ = hasText_ || !words.isEmpty();
        partial_.clear();
    }

    void reportPartial(const QString& words, std::vector<SpeechResult>& results) {
        const QString text = separated(words);
        if (text != partial_) {
            partial_ = text;
            results.push_back({text, false});
        }
    }

    // Callers join results with nothing in between, so words after earlier words bring a space.
    QString separated(const QString& words) const {
        return hasText_ && !words.isEmpty() ? QLatin1Char(' ') + words : words;
    }

    std::shared_ptr<MoonshineTranscriber> transcriber_;
    const int32_t stream_;
    PauseDetector pauses_;
    bool hasDecoded_ = false;
    size_t reported_ = 0;
    bool hasText_ = false;
    QString partial_;
};

std::optional<QString> missingFile(const QString& directory) {
    for (const char* name : {"libmoonshine.so", "tiny-en/encoder_model.ort",
                             "tiny-en/decoder_model_merged.ort", "tiny-en/tokenizer.bin"}) {
        const QString path = directory + QLatin1Char('/') + QLatin1String(name);
        if (!QFileInfo(path).isFile()) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace

MoonshineEngine::MoonshineEngine(const QString& directory)
    : directory_(directory) {
    // ONNX Runtime's default thread pool spins on every core while it waits, which made decoding
    // about three times slower on a two-core machine. Read when the model loads; a value the user
    // set is kept.
    setenv("MOONSHINE_ORT_SINGLE_THREAD", "1", 0);
}

MoonshineEngine::~MoonshineEngine() = default;

QString MoonshineEngine::id() const {
    return QStringLiteral("moonshine-tiny-en");
}

AudioFormat MoonshineEngine::audioFormat() const {
    return {kSampleRate, 1};
}

std::optional<AppError> MoonshineEngine::load() {
    std::lock_guard lock(loadMutex_);
    if (transcriber_) {
        return std::nullopt;
    }
    // The library reports a missing or unreadable model only as an unknown error.
    if (const std::optional<QString> missing = missingFile(directory_)) {
        qCWarning(lcSpeech).noquote() << "The speech model file" << *missing << "is missing.";
        return AppError(AppError::Kind::modelFileMissing, missing->toStdString());
    }
    auto opened = moonshine::Library::open(directory_ + QStringLiteral("/libmoonshine.so"));
    if (const AppError* failure = std::get_if<AppError>(&opened)) {
        return *failure;
    }
    const auto library = std::get<std::shared_ptr<const moonshine::Library>>(std::move(opened));
    // Each line's audio would only be copied and kept. The streams choose when to decode, so the
    // library's own timer never runs out.
    const moonshine::Option options[] = {{"return_audio_data", "false"},
                                         {"transcription_interval", "1000000"}};
    const QByteArray model = QFile::encodeName(directory_ + QStringLiteral("/tiny-en"));
    const int32_t handle =
        library->loadTranscriberFromFiles(model.constData(), moonshine::kModelArchitectureTiny,
                                          options, std::size(options), moonshine::kVersion);
    if (handle < 0) {
        qCWarning(lcSpeech).noquote()
            << "The speech model in" << QString::fromUtf8(model) << "could not be loaded.";
        return AppError(AppError::Kind::modelUnloadable, model.toStdString());
    }
    transcriber_ = std::make_shared<MoonshineTranscriber>(library, handle);
    // Loading leaves its parsing buffers free in the allocator, which would otherwise keep them
    // resident for as long as the app idles in the tray.
    malloc_trim(0);
    return std::nullopt;
}

std::unique_ptr<SpeechStream> MoonshineEngine::openStream() {
    if (load()) {
        return nullptr;
    }
    std::shared_ptr<MoonshineTranscriber> transcriber;
    {
        std::lock_guard lock(loadMutex_);
        transcriber = transcriber_;
    }
    // A new stream per take: a restarted one carries state over from the previous take.
    const int32_t stream = transcriber->openStream();
    if (stream < 0) {
        return nullptr;
    }
    return std::make_unique<SpeechOnlyStream>(
        std::make_unique<MoonshineStream>(std::move(transcriber), stream), kSampleRate);
}

} // namespace tolvan
