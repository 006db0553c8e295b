#pragma once

#include "Core/TranscriptProcessor.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// The user's clean-up choices at the start of a take.
struct TranscriptFinalizerOptions {
    std::vector<std::u16string> vocabulary;
    std::vector<std::u16string> fillerWords;
    bool correctVocabulary = true;
    bool removeFillers = true;
    bool paragraphPerSentence = true;
    bool appendTrailingSpace = true;
    bool spokenLineBreaks = true;
};

// Cleans a take's raw text into what is delivered and stored; built fresh for every take.
class TranscriptFinalizer {
public:
    explicit TranscriptFinalizer(const TranscriptFinalizerOptions& options);

    // Nothing means there was no speech.
    std::optional<std::u16string> finalize(std::u16string_view raw) const;

private:
    TranscriptProcessor processor_;
    bool appendTrailingSpace_;
};

} // namespace tolvan
