#include "Core/FuzzyMatcher.h"
#include "Core/TextRules.h"
#include "Core/TranscriptProcessor.h"

#include <unicode/regex.h>

#include <algorithm>
#include <memory>

namespace tolvan {

namespace {

// Start and length in UTF-16 code units, the units the regex engine reports.
struct Range {
    int32_t start = 0;
    int32_t length = 0;

    int32_t end() const { return start + length; }
};

struct Replacement {
    Range range;
    std::u16string text;
};

std::vector<Range> findTokens(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(u"[\\p{L}\\p{N}']+", 0, parseError, status));
    if (U_FAILURE(status)) {
        return {};
    }
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    std::vector<Range> tokens;
    while (U_SUCCESS(status) && matcher->find(status)) {
        const int32_t start = matcher->start(status);
        tokens.push_back({start, matcher->end(status) - start});
    }
    return tokens;
}

bool isSingleWord(const std::u16string& term) {
    const std::vector<icu::UnicodeString> characters = text::characters(text::toIcu(term));
    return std::all_of(characters.begin(), characters.end(), [](const icu::UnicodeString& c) {
        const UChar32 first = c.char32At(0);
        return text::isLetter(first) || text::isNumber(first);
    });
}

std::vector<std::u16string> singleWordTerms(const std::vector<std::u16string>& vocabulary) {
    std::vector<std::u16string> terms;
    std::copy_if(vocabulary.begin(), vocabulary.end(), std::back_inserter(terms), isSingleWord);
    return terms;
}

using FuzzyMatcher::CandidateList;
using FuzzyMatcher::MatchResult;
using FuzzyMatcher::PreparedWord;

// How far a word stands from the term it would be corrected to on its own: 0 when it already
// is a term, nothing when no term would be taken for it.
std::optional<int> distanceToOwnMatch(const PreparedWord& word, const CandidateList& vocabulary) {
    if (vocabulary.findEqualIgnoringCase(word) != nullptr) {
        return 0;
    }
    const MatchResult result = FuzzyMatcher::match(word, vocabulary);
    if (result.kind != MatchResult::Kind::corrected) {
        return std::nullopt;
    }
    return result.distance;
}

// A near miss of the joined pair must not swallow a word that is, on its own, as close or closer
// to a term ("the iphone" is not a misheard "iPhone").
bool pairIsCloserThanEitherWord(int pairDistance, const PreparedWord& first,
                                const PreparedWord& second, const CandidateList& vocabulary) {
    for (const PreparedWord* word : {&first, &second}) {
        const std::optional<int> wordDistance = distanceToOwnMatch(*word, vocabulary);
        if (wordDistance && pairDistance >= *wordDistance) {
            return false;
        }
    }
    return true;
}

// The single-word term that two adjacent tokens spell together, if any.
std::optional<std::u16string> pairMatch(std::u16string_view first, std::u16string_view second,
                                        const PreparedWord& preparedFirst,
                                        const PreparedWord& preparedSecond,
                                        const CandidateList& singleWords,
                                        const CandidateList& vocabulary) {
    const PreparedWord joined(std::u16string(first) + std::u16string(second));
    if (const auto* term = singleWords.findEqualIgnoringCase(joined)) {
        return term->asWritten;
    }
    const MatchResult result = FuzzyMatcher::match(joined, singleWords);
    if (result.kind == MatchResult::Kind::corrected &&
        pairIsCloserThanEitherWord(result.distance, preparedFirst, preparedSecond, vocabulary)) {
        return result.term->asWritten;
    }
    return std::nullopt;
}

std::vector<Replacement> collectReplacements(std::u16string_view text,
                                             const std::vector<Range>& tokens,
                                             const std::vector<std::u16string>& terms) {
    const CandidateList vocabulary(terms);
    const CandidateList singleWords(singleWordTerms(terms));
    const auto tokenText = [&](size_t index) {
        return text.substr(static_cast<size_t>(tokens[index].start),
                           static_cast<size_t>(tokens[index].length));
    };

    // Each token is looked up on its own and as part of two pairs; prepare it once.
    std::vector<PreparedWord> prepared;
    prepared.reserve(tokens.size());
    for (size_t index = 0; index < tokens.size(); ++index) {
        prepared.emplace_back(tokenText(index));
    }

    std::vector<Replacement> replacements;
    size_t i = 0;
    while (i < tokens.size()) {
        const std::u16string_view word = tokenText(i);
        if (i + 1 < tokens.size()) {
            if (auto term = pairMatch(word, tokenText(i + 1), prepared[i], prepared[i + 1],
                                      singleWords, vocabulary)) {
                // The pair's range also covers whatever stands between the two tokens.
                const Range both{tokens[i].start, tokens[i + 1].end() - tokens[i].start};
                replacements.push_back({both, std::move(*term)});
                i += 2;
                continue;
            }
        }
        const MatchResult result = FuzzyMatcher::match(prepared[i], vocabulary);
        if (result.kind == MatchResult::Kind::corrected) {
            replacements.push_back({tokens[i], result.term->asWritten});
        }
        i += 1;
    }
    return replacements;
}

} // namespace

std::u16string TranscriptProcessor::applyVocabulary(std::u16string_view text,
                                                    const std::vector<std::u16string>& vocabulary) {
    if (vocabulary.empty()) {
        return std::u16string(text);
    }
    const icu::UnicodeString source = text::toIcu(text);
    const std::vector<Range> tokens = findTokens(source);
    if (tokens.empty()) {
        return std::u16string(text);
    }
    const std::vector<Replacement> replacements = collectReplacements(text, tokens, vocabulary);

    // Last to first, so that the ranges still to be applied keep pointing at the same text.
    std::u16string result(text);
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
        result.replace(static_cast<size_t>(it->range.start), static_cast<size_t>(it->range.length),
                       it->text);
    }
    return result;
}

} // namespace tolvan
