#pragma once

#include "Speech/SpeechEngine.h"

#include <memory>
#include <mutex>

namespace tolvan {

class MoonshineTranscriber;

// US English recognition with Moonshine's tiny English model, from a library loaded at run time.
// One loaded model serves every stream; the library serialises their decoding.
//
// Results: the library splits the audio into lines at pauses. A completed line is a final
// result; the text of the line still being spoken is the non-final one, rewritten as more audio
// is analysed. Contextual words are not supported by this version and are rejected.
class MoonshineEngine final : public SpeechEngine {
public:
    // The directory holds libmoonshine.so beside the ONNX Runtime it links to, and the model in
    // tiny-en/.
    explicit MoonshineEngine(const QString& directory);
    ~MoonshineEngine() override;

    QString id() const override;
    AudioFormat audioFormat() const override;
    std::optional<AppError> load() override;
    std::unique_ptr<SpeechStream> openStream() override;

private:
    const QString directory_;
    std::mutex loadMutex_;
    std::shared_ptr<MoonshineTranscriber> transcriber_;
};

} // namespace tolvan
