#pragma once

#include <cstdint>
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

// One user-perceived character in canonical form, as a number.
using CharacterKey = uint64_t;

// A word lower-cased and split into characters in a canonical form, with its sound code:
// what matching needs of it, worked out once.
struct PreparedWord {
    explicit PreparedWord(std::u16string_view word);

    std::vector<CharacterKey> characters;
    std::u16string soundCode;
};

// Candidates prepared once, for callers that match many words against the same list.
class CandidateList {
public:
    explicit CandidateList(const std::vector<std::u16string>& candidates);

    struct Candidate {
        std::u16string asWritten;
        PreparedWord prepared;
    };
    const std::vector<Candidate>& candidates() const { return candidates_; }

    // The first candidate equal to the word ignoring case.
    const Candidate* findEqualIgnoringCase(const PreparedWord& word) const;

private:
    std::vector<Candidate> candidates_;
};

// The outcome of matching one word against a list, with the distance that chose the term.
struct MatchResult {
    enum class Kind { noMatch, alreadyATerm, corrected };
    Kind kind = Kind::noMatch;
    const CandidateList::Candidate* term = nullptr; // set when corrected
    int distance = 0;                               // to the term, when corrected
};

MatchResult match(const PreparedWord& word, const CandidateList& candidates);

int levenshtein(const PreparedWord& a, const PreparedWord& b);

} // namespace FuzzyMatcher

} // namespace tolvan
