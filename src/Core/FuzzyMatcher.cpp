#include "Core/FuzzyMatcher.h"

#include "Core/TextRules.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace tolvan::FuzzyMatcher {

namespace {

using Characters = std::vector<icu::UnicodeString>;

// Each character in NFC, so that canonically equivalent characters compare equal with ==.
Characters comparableCharacters(const icu::UnicodeString& text) {
    Characters result = text::characters(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return result;
    }
    for (icu::UnicodeString& character : result) {
        UErrorCode characterStatus = U_ZERO_ERROR;
        icu::UnicodeString normalized = nfc->normalize(character, characterStatus);
        if (U_SUCCESS(characterStatus)) {
            character = std::move(normalized);
        }
    }
    return result;
}

int editDistance(const Characters& a, const Characters& b) {
    if (a.empty()) {
        return static_cast<int>(b.size());
    }
    if (b.empty()) {
        return static_cast<int>(a.size());
    }
    std::vector<int> previous(b.size() + 1);
    std::vector<int> current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        current[0] = static_cast<int>(i) + 1;
        for (size_t j = 0; j < b.size(); ++j) {
            const int substitution = previous[j] + (a[i] == b[j] ? 0 : 1);
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous.back();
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

std::u16string soundCode(const icu::UnicodeString& word) {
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

std::u16string soundex(std::u16string_view word) {
    return soundCode(text::toIcu(word));
}

int levenshtein(std::u16string_view a, std::u16string_view b) {
    return editDistance(comparableCharacters(text::toIcu(a)), comparableCharacters(text::toIcu(b)));
}

std::optional<std::u16string> bestMatch(std::u16string_view word,
                                        const std::vector<std::u16string>& candidates) {
    const icu::UnicodeString w = text::lowercased(text::toIcu(word));
    const Characters wCharacters = comparableCharacters(w);
    if (wCharacters.size() < 3) {
        return std::nullopt;
    }
    const std::u16string wCode = soundCode(w);

    const std::u16string* chosen = nullptr;
    int chosenScore = 0;
    for (const std::u16string& candidate : candidates) {
        const icu::UnicodeString t = text::lowercased(text::toIcu(candidate));
        if (text::canonicallyEqual(t, w)) {
            // The word already is a term; correcting it to another one would be wrong.
            return std::nullopt;
        }
        const Characters tCharacters = comparableCharacters(t);
        const int lengthDifference =
            static_cast<int>(tCharacters.size()) - static_cast<int>(wCharacters.size());
        if (std::abs(lengthDifference) >= 4) {
            continue;
        }
        const int distance = editDistance(wCharacters, tCharacters);
        const std::u16string tCode = soundCode(t);
        const bool soundsAlike = !tCode.empty() && tCode == wCode;
        const int allowed = allowedDistance(tCharacters.size()) + (soundsAlike ? 1 : 0);
        if (distance > allowed) {
            continue;
        }
        const int score = 2 * distance - (soundsAlike ? 1 : 0);
        if (chosen == nullptr || score < chosenScore) {
            chosen = &candidate;
            chosenScore = score;
        }
    }
    if (chosen == nullptr) {
        return std::nullopt;
    }
    return *chosen;
}

} // namespace tolvan::FuzzyMatcher
