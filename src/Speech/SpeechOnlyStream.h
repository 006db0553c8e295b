#pragma once

#include "Core/SpeechPresence.h"
#include "Speech/SpeechEngine.h"

#include <memory>

namespace tolvan {

// A recogniser's stream whose results are held back until the audio holds speech: recognisers
// make words of breath, noise and music. A stream that never hears speech ends without text; once
// it has, everything held back follows in order.
class SpeechOnlyStream final : public SpeechStream {
public:
    SpeechOnlyStream(std::unique_ptr<SpeechStream> stream, double sampleRate);

    bool setContext(const QStringList& vocabulary) override;
    std::vector<SpeechResult> feed(std::span<const float> samples) override;
    std::vector<SpeechResult> finalize() override;

private:
    std::vector<SpeechResult> released(std::vector<SpeechResult> results);

    std::unique_ptr<SpeechStream> stream_;
    SpeechPresence presence_;
    std::vector<SpeechResult> withheld_;
};

} // namespace tolvan
