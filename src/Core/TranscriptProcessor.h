/*
 * Holds the settings for cleaning a take's text and declares the passes over it, of which
 * applyVocabulary swaps a word, or two adjacent ones, for the vocabulary term they nearly spell.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// Turns a recognizer's raw text into the cleaned text of one take.
struct TranscriptProcessor {
    std::vector<std::u16string> vocabulary;
    std::vector<std::u16string> fillerWords;
    bool correctVocabulary = true;
    bool removeFillers = true;
    bool paragraphPerSentence = true;
    bool spokenLineBreaks = true;

    std::u16string process(std::u16string_view text) const;

    // Returns a new string; an empty vocabulary or a text without letters, digits or apostrophes
    // comes back as it was.
    static std::u16string applyVocabulary(std::u16string_view text,
                                          const std::vector<std::u16string>& vocabulary);
    static std::u16string removeFillerWords(std::u16string_view text,
                                            const std::vector<std::u16string>& fillers);
    static std::u16string capitalizingSentences(std::u16string_view text);
    static std::u16string splitIntoParagraphs(std::u16string_view text);
};

} // namespace tolvan
