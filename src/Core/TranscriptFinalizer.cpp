/*
 * Runs a take's raw text through the processor with the options copied at construction, and turns
 * a blank result into nothing.
 */
#include "Core/TranscriptFinalizer.h"

#include "Core/TextRules.h"

namespace tolvan {

TranscriptFinalizer::TranscriptFinalizer(const TranscriptFinalizerOptions& options)
    : processor_{options.vocabulary,    options.fillerWords,          options.correctVocabulary,
                 options.removeFillers, options.paragraphPerSentence, options.spokenLineBreaks}
    , appendTrailingSpace_(options.appendTrailingSpace) {}

std::optional<std::u16string> TranscriptFinalizer::finalize(std::u16string_view raw) const {
    std::u16string text = text::trimmingWhiteSpaceAndNewlines(processor_.process(raw));
    if (text.empty()) {
        return std::nullopt;
    }
    // Added after the emptiness test, so a blank take gives nothing, not a lone space.
    if (appendTrailingSpace_) {
        text.push_back(u' ');
    }
    return text;
}

} // namespace tolvan
