#include "Speech/PocketSphinxEngine.h"

#include "Speech/SpeechLog.h"
#include "Speech/SpeechOnlyStream.h"

#include <QFile>
#include <QFileInfo>

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tolvan {

// Idle decoders, shared by the engine and its open streams so that a stream may outlive the
// engine.
class PocketSphinxDecoderPool {
public:
    explicit PocketSphinxDecoderPool(const QString& modelDirectory)
        : modelDirectory_(modelDirectory) {}

    ~PocketSphinxDecoderPool() {
        for (ps_decoder_t* decoder : idle_) {
            ps_free(decoder);
        }
    }

    PocketSphinxDecoderPool(const PocketSphinxDecoderPool&) = delete;
    PocketSphinxDecoderPool& operator=(const PocketSphinxDecoderPool&) = delete;

    const QString& modelDirectory() const { return modelDirectory_; }

    // Nothing when the model does not load.
    ps_decoder_t* loadDecoder() {
        const QByteArray acousticModel = QFile::encodeName(modelDirectory_ + "/en-us");
        const QByteArray languageModel = QFile::encodeName(modelDirectory_ + "/en-us.lm.bin");
        const QByteArray dictionary = QFile::encodeName(modelDirectory_ + "/cmudict-en-us.dict");
        // No second (flat-lexicon) pass: it runs over the whole utterance when the utterance
        // ends, which is what a live take waits for, and on read and synthesized speech it did not
        // lower the error rate. Capping the active models per frame keeps decoding near a sixth
        // of real time at the same error rate.
        cmd_ln_t* config =
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acousticModel.constData(), "-lm",
                        languageModel.constData(), "-dict", dictionary.constData(), "-fwdflat",
                        "no", "-maxhmmpf", "4000", nullptr);
        if (config == nullptr) {
            return nullptr;
        }
        ps_decoder_t* decoder = ps_init(config);
        cmd_ln_free_r(config);
        if (decoder != nullptr) {
            rememberInitialCepstralMean(decoder);
        }
        return decoder;
    }

    // Back to the state it was loaded in, so that a reused decoder hears a take exactly as a new
    // one would: the previous take's noise level and cepstral mean would otherwise colour the
    // start of this one.
    void resetForNewTake(ps_decoder_t* decoder) {
        ps_start_stream(decoder);
        std::lock_guard lock(mutex_);
        cmn_live_set(ps_get_feat(decoder)->cmn_struct, initialCepstralMean_.data());
    }

    // An idle decoder, or a newly loaded one when all are busy; nothing when loading fails.
    ps_decoder_t* borrow() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                ps_decoder_t* decoder = idle_.back();
                idle_.pop_back();
                return decoder;
            }
        }
        return loadDecoder();
    }

    void giveBack(ps_decoder_t* decoder) {
        std::lock_guard lock(mutex_);
        idle_.push_back(decoder);
    }

private:
    // Every decoder loads the same model, so the first one's starting mean serves them all.
    void rememberInitialCepstralMean(ps_decoder_t* decoder) {
        const cmn_t* cmn = ps_get_feat(decoder)->cmn_struct;
        std::lock_guard lock(mutex_);
        if (initialCepstralMean_.empty()) {
            initialCepstralMean_.assign(cmn->cmn_mean, cmn->cmn_mean + cmn->veclen);
        }
    }

    const QString modelDirectory_;
    std::mutex mutex_;
    std::vector<ps_decoder_t*> idle_;
    std::vector<mfcc_t> initialCepstralMean_;
};

namespace {

// Small enough that an utterance end is noticed within 64 ms of audio.
constexpr size_t kBlockSamples = 1024;

class PocketSphinxStream final : public SpeechStream {
public:
    PocketSphinxStream(std::shared_ptr<PocketSphinxDecoderPool> pool, ps_decoder_t* decoder)
        : pool_(std::move(pool))
        , decoder_(decoder) {
        pool_->resetForNewTake(decoder_);
    }

    ~PocketSphinxStream() override {
        if (isUtteranceOpen_) {
            ps_end_utt(decoder_);
        }
        pool_->giveBack(decoder_);
    }

    bool setContext(const QStringList&) override { return false; }

    std::vector<SpeechResult> feed(std::span<const float> samples) override {
        std::vector<SpeechResult> results;
        for (size_t start = 0; start < samples.size(); start += kBlockSamples) {
            processBlock(samples.subspan(start, std::min(kBlockSamples, samples.size() - start)),
                         results);
        }
        if (hasHeardSpeech_) {
            reportPartial(results);
        }
        return results;
    }

    std::vector<SpeechResult> finalize() override {
        std::vector<SpeechResult> results;
        if (isUtteranceOpen_) {
            endUtterance(results);
        }
        return results;
    }

private:
    void processBlock(std::span<const float> block, std::vector<SpeechResult>& results) {
        pcm_.resize(block.size());
        std::transform(block.begin(), block.end(), pcm_.begin(), [](float sample) {
            return static_cast<int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        });
        if (!isUtteranceOpen_) {
            if (ps_start_utt(decoder_) < 0) {
                throw AppError(AppError::Kind::decodingFailed,
                               "The speech decoder could not start an utterance.");
            }
            isUtteranceOpen_ = true;
        }
        if (ps_process_raw(decoder_, pcm_.data(), pcm_.size(), FALSE, FALSE) < 0) {
            throw AppError(AppError::Kind::decodingFailed,
                           "The speech decoder could not process the audio.");
        }
        // The utterance ends where the decoder's voice activity detection hears speech stop.
        const bool isInSpeech = ps_get_in_speech(decoder_) != 0;
        if (isInSpeech) {
            hasHeardSpeech_ = true;
        } else if (hasHeardSpeech_) {
            endUtterance(results);
        }
    }

    void endUtterance(std::vector<SpeechResult>& results) {
        isUtteranceOpen_ = false;
        hasHeardSpeech_ = false;
        if (ps_end_utt(decoder_) < 0) {
            throw AppError(AppError::Kind::decodingFailed,
                           "The speech decoder could not end the utterance.");
        }
        const QString words = hypothesis();
        // An empty final result still replaces a guess that was shown.
        if (!words.isEmpty() || !partial_.isEmpty()) {
            results.push_back({separated(words), true});
        }
        hasText_ = hasText_ || !words.isEmpty();
        partial_.clear();
    }

    void reportPartial(std::vector<SpeechResult>& results) {
        const QString text = separated(hypothesis());
        if (!text.isEmpty() && text != partial_) {
            partial_ = text;
            results.push_back({text, false});
        }
    }

    QString hypothesis() const {
        int32 score = 0;
        const char* words = ps_get_hyp(decoder_, &score);
        return words == nullptr ? QString() : QString::fromUtf8(words).trimmed();
    }

    // Callers join results with nothing in between, so words after earlier words bring a space.
    QString separated(const QString& words) const {
        return hasText_ && !words.isEmpty() ? QLatin1Char(' ') + words : words;
    }

    std::shared_ptr<PocketSphinxDecoderPool> pool_;
    ps_decoder_t* decoder_;
    std::vector<int16_t> pcm_;
    bool isUtteranceOpen_ = false;
    bool hasHeardSpeech_ = false;
    bool hasText_ = false;
    QString partial_;
};

std::optional<QString> missingModelFile(const QString& modelDirectory) {
    for (const char* name : {"en-us/mdef", "en-us.lm.bin", "cmudict-en-us.dict"}) {
        const QString path = modelDirectory + QLatin1Char('/') + QLatin1String(name);
        if (!QFileInfo(path).isFile()) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace

PocketSphinxEngine::PocketSphinxEngine(const QString& modelDirectory)
    : pool_(std::make_shared<PocketSphinxDecoderPool>(modelDirectory)) {
    // The decoder logs every step to stderr unless told not to; the application logs nothing.
    err_set_logfp(nullptr);
}

PocketSphinxEngine::~PocketSphinxEngine() = default;

QString PocketSphinxEngine::id() const {
    return QStringLiteral("pocketsphinx-en-us");
}

AudioFormat PocketSphinxEngine::audioFormat() const {
    return {16000.0, 1};
}

std::optional<AppError> PocketSphinxEngine::load() {
    std::lock_guard lock(loadMutex_);
    if (isLoaded_) {
        return std::nullopt;
    }
    if (const std::optional<QString> missing = missingModelFile(pool_->modelDirectory())) {
        qCWarning(lcSpeech).noquote() << "The speech model file" << *missing << "is missing.";
        return AppError(AppError::Kind::modelFileMissing, missing->toStdString());
    }
    ps_decoder_t* decoder = pool_->loadDecoder();
    if (decoder == nullptr) {
        qCWarning(lcSpeech).noquote()
            << "The speech model in" << pool_->modelDirectory() << "could not be loaded.";
        return AppError(AppError::Kind::modelUnloadable, pool_->modelDirectory().toStdString());
    }
    pool_->giveBack(decoder);
    isLoaded_ = true;
    return std::nullopt;
}

std::unique_ptr<SpeechStream> PocketSphinxEngine::openStream() {
    ps_decoder_t* decoder = pool_->borrow();
    if (decoder == nullptr) {
        return nullptr;
    }
    return std::make_unique<SpeechOnlyStream>(std::make_unique<PocketSphinxStream>(pool_, decoder),
                                              audioFormat().sampleRate);
}

} // namespace tolvan
