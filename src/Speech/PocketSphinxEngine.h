#pragma once

#include "Speech/SpeechEngine.h"

#include <memory>
#include <mutex>

namespace tolvan {

class PocketSphinxDecoderPool;

// US English recognition with PocketSphinx. A decoder takes about a second to load, so decoders
// are kept and reused: a stream borrows an idle one and gives it back when dropped; a second
// decoder is loaded only when two streams overlap.
//
// Results: the partial hypothesis of the current utterance is the non-final result; the
// hypothesis at each utterance end (the decoder's voice activity detection) is a final one.
// Contextual words are not supported and are rejected.
class PocketSphinxEngine final : public SpeechEngine {
public:
    static constexpr const char* defaultModelDirectory = "/usr/share/pocketsphinx/model/en-us";

    // The directory holds the acoustic model "en-us", "en-us.lm.bin" and "cmudict-en-us.dict".
    explicit PocketSphinxEngine(const QString& modelDirectory = defaultModelDirectory);
    ~PocketSphinxEngine() override;

    QString id() const override;
    AudioFormat audioFormat() const override;
    std::optional<AppError> load() override;
    std::unique_ptr<SpeechStream> openStream() override;

private:
    std::mutex loadMutex_;
    bool isLoaded_ = false;
    std::shared_ptr<PocketSphinxDecoderPool> pool_;
};

} // namespace tolvan
