#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// Decides whether a word is written or sounds nearly like one of the user's vocabulary terms.
namespace FuzzyMatcher {

// American Soundex; empty when the word has no cased letter.
std::u16string soundex(std::u16string_view word);

// Edit distance in user-perceived characters; canonically equivalent characters are equal.
int levenshtein(std::u16string_view a, std::u16string_view b);

// The accepted candidate with the lowest score, as written in the list; nothing when none is
// accepted or when the word already equals a candidate ignoring case.
std::optional<std::u16string> bestMatch(std::u16string_view word,
                                        const std::vector<std::u16string>& candidates);

} // namespace FuzzyMatcher

} // namespace tolvan
