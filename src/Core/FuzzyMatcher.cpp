#include "Core/FuzzyMatcher.h"

#include "Core/TextRules.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace tolvan::FuzzyMatcher {

namespace {

using Characters = std::vector<CharacterKey>;

// A character as one number: its code point, or its two code points, packed; longer clusters
// (emoji sequences, stacked marks) by a 64-bit hash of their code units. Comparing numbers keeps
// the edit distance cheap enough to run against every term for every word.
CharacterKey characterKey(const icu::UnicodeString& character) {
    const int32_t codePoints = character.countChar32();
    if (codePoints == 1) {
        return static_cast<CharacterKey>(character.char32At(0));
    }
    if (codePoints == 2) {
        const UChar32 second = character.char32At(character.moveIndex32(0, 1));
        return (CharacterKey{1} << 62) | (static_cast<CharacterKey>(character.char32At(0)) << 21) |
               static_cast<CharacterKey>(second);
    }
    CharacterKey hash = 14695981039346656037ull; // FNV-1a
    for (int32_t i = 0; i < character.length(); ++i) {
        hash = (hash ^ character.charAt(i)) * 1099511628211ull;
    }
    return (CharacterKey{1} << 63) | (hash >> 1);
}

// Each character in NFC, so that canonically equivalent characters get the same key.
Characters comparableCharacters(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    Characters result;
    for (const icu::UnicodeString& character : text::characters(text)) {
        UErrorCode characterStatus = U_ZERO_ERROR;
        const icu::UnicodeString normalized =
            U_SUCCESS(status) ? nfc->normalize(character, characterStatus) : character;
        result.push_back(characterKey(U_SUCCESS(characterStatus) ? normalized : character));
    }
    return result;
}

// Edit distance, or limit + 1 as soon as it is certain to exceed limit. Rows live on the stack
// for words of ordinary length, since this runs against every term for every word.
int editDistance(const Characters& a, const Characters& b,
                 int limit = std::numeric_limits<int>::max() - 1) {
    if (a.empty()) {
        return static_cast<int>(b.size());
    }
    if (b.empty()) {
        return static_cast<int>(a.size());
    }
    constexpr size_t stackRowLength = 64;
    std::array<int, 2 * stackRowLength> stackRows;
    std::vector<int> heapRows;
    int* rows = stackRows.data();
    const size_t rowLength = b.size() + 1;
    if (rowLength > stackRowLength) {
        heapRows.resize(2 * rowLength);
        rows = heapRows.data();
    }
    int* previous = rows;
    int* current = rows + rowLength;
    std::iota(previous, previous + rowLength, 0);
    for (size_t i = 0; i < a.size(); ++i) {
        current[0] = static_cast<int>(i) + 1;
        int rowMinimum = current[0];
        for (size_t j = 0; j < b.size(); ++j) {
            const int substitution = previous[j] + (a[i] == b[j] ? 0 : 1);
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, substitution});
            rowMinimum = std::min(rowMinimum, current[j + 1]);
        }
        if (rowMinimum > limit) {
            return limit + 1;
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Only the English consonants carry a digit; vowels, Y, H, W and every other letter have none.
std::optional<char16_t> soundexDigit(UChar32 letter) {
    switch (letter) {
    case u'B':
    case u'F':
    case u'P':
    case u'V':
        return u'1';
    case u'C':
    case u'G':
    case u'J':
    case u'K':
    case u'Q':
    case u'S':
    case u'X':
    case u'Z':
        return u'2';
    case u'D':
    case u'T':
        return u'3';
    case u'L':
        return u'4';
    case u'M':
    case u'N':
        return u'5';
    case u'R':
        return u'6';
    default:
        return std::nullopt;
    }
}

bool isUpperOrTitleCaseLetter(UChar32 c) {
    const int8_t category = u_charType(c);
    return category == U_UPPERCASE_LETTER || category == U_TITLECASE_LETTER;
}

std::u16string computeSoundCode(const icu::UnicodeString& word) {
    const icu::UnicodeString upper = text::uppercased(word);
    std::vector<UChar32> letters;
    for (int32_t i = 0; i < upper.length(); i = upper.moveIndex32(i, 1)) {
        const UChar32 c = upper.char32At(i);
        if (isUpperOrTitleCaseLetter(c)) {
            letters.push_back(c);
        }
    }
    if (letters.empty()) {
        return {};
    }

    icu::UnicodeString code(letters.front());
    std::optional<char16_t> previousDigit = soundexDigit(letters.front());
    for (auto letter = letters.begin() + 1; letter != letters.end(); ++letter) {
        const std::optional<char16_t> digit = soundexDigit(*letter);
        if (digit && digit != previousDigit) {
            code.append(*digit);
            if (code.countChar32() == 4) {
                break;
            }
        }
        // H and W are transparent: the same digit on both sides of them is coded once.
        if (*letter != u'H' && *letter != u'W') {
            previousDigit = digit;
        }
    }
    code.append(u"000");
    code.truncate(code.moveIndex32(0, 4));
    return text::fromIcu(code);
}

// How far a candidate may be from the word, by the candidate's length.
int allowedDistance(size_t candidateLength) {
    if (candidateLength <= 4) {
        return 1;
    }
    if (candidateLength <= 8) {
        return 2;
    }
    return 3;
}

} // namespace

PreparedWord::PreparedWord(std::u16string_view word) {
    const icu::UnicodeString lower = text::lowercased(text::toIcu(word));
    characters = comparableCharacters(lower);
    soundCode = computeSoundCode(lower);
}

CandidateList::CandidateList(const std::vector<std::u16string>& candidates) {
    candidates_.reserve(candidates.size());
    for (const std::u16string& candidate : candidates) {
        candidates_.push_back({candidate, PreparedWord(candidate)});
    }
}

const CandidateList::Candidate*
CandidateList::findEqualIgnoringCase(const PreparedWord& word) const {
    for (const Candidate& candidate : candidates_) {
        if (candidate.prepared.characters == word.characters) {
            return &candidate;
        }
    }
    return nullptr;
}

MatchResult match(const PreparedWord& w, const CandidateList& candidates) {
    if (w.characters.size() < 3) {
        return {};
    }
    MatchResult chosen;
    int chosenScore = 0;
    for (const CandidateList::Candidate& candidate : candidates.candidates()) {
        const PreparedWord& t = candidate.prepared;
        if (t.characters == w.characters) {
            // The word already is a term; correcting it to another one would be wrong.
            return {MatchResult::Kind::alreadyATerm, &candidate, 0};
        }
        const int lengthDifference =
            static_cast<int>(t.characters.size()) - static_cast<int>(w.characters.size());
        if (std::abs(lengthDifference) >= 4) {
            continue;
        }
        const bool soundsAlike = !t.soundCode.empty() && t.soundCode == w.soundCode;
        const int allowed = allowedDistance(t.characters.size()) + (soundsAlike ? 1 : 0);
        const int distance = editDistance(w.characters, t.characters, allowed);
        if (distance > allowed) {
            continue;
        }
        const int score = 2 * distance - (soundsAlike ? 1 : 0);
        if (chosen.kind == MatchResult::Kind::noMatch || score < chosenScore) {
            chosen = {MatchResult::Kind::corrected, &candidate, distance};
            chosenScore = score;
        }
    }
    return chosen;
}

int levenshtein(const PreparedWord& a, const PreparedWord& b) {
    return editDistance(a.characters, b.characters);
}

std::u16string soundex(std::u16string_view word) {
    return computeSoundCode(text::toIcu(word));
}

int levenshtein(std::u16string_view a, std::u16string_view b) {
    return editDistance(comparableCharacters(text::toIcu(a)), comparableCharacters(text::toIcu(b)));
}

std::optional<std::u16string> bestMatch(std::u16string_view word,
                                        const std::vector<std::u16string>& candidates) {
    const CandidateList list(candidates);
    const MatchResult result = match(PreparedWord(word), list);
    if (result.kind != MatchResult::Kind::corrected) {
        return std::nullopt;
    }
    return result.term->asWritten;
}

} // namespace tolvan::FuzzyMatcher
