/*
 * Converts between standard UTF-16 strings and ICU strings, and does the character tests,
 * trimming, case mapping, comparison and regex replacement that text clean-up builds on. Offsets
 * are UTF-16 code units, character tests take whole code points, and counting and splitting go by
 * grapheme cluster. Printable ASCII takes a shortcut in lowercasing, counting and splitting; other
 * text goes through ICU, with cluster boundaries found by a clone of one shared break iterator.
 * ICU failures show in the result: code points in place of clusters, false, or nothing.
 */
#include "Core/TextRules.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

namespace tolvan::text {

icu::UnicodeString toIcu(std::u16string_view text) {
    return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

std::u16string fromIcu(const icu::UnicodeString& text) {
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

bool isWhiteSpaceOrNewline(UChar32 c) {
    // These six are control characters by category, so the separator test below would miss them.
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
        return true;
    default:
        break;
    }
    const int8_t category = u_charType(c);
    return category == U_SPACE_SEPARATOR || category == U_LINE_SEPARATOR ||
           category == U_PARAGRAPH_SEPARATOR;
}

icu::UnicodeString trimmingWhiteSpaceAndNewlines(const icu::UnicodeString& text) {
    int32_t start = 0;
    int32_t end = text.length();
    while (start < end) {
        const UChar32 c = text.char32At(start);
        if (!isWhiteSpaceOrNewline(c)) {
            break;
        }
        start += U16_LENGTH(c);
    }
    // Blank text leaves start equal to end, so this loop does not run and the result is empty.
    while (end > start) {
        const int32_t last = text.moveIndex32(end, -1);
        if (!isWhiteSpaceOrNewline(text.char32At(last))) {
            break;
        }
        end = last;
    }
    return icu::UnicodeString(text, start, end - start);
}

std::u16string trimmingWhiteSpaceAndNewlines(std::u16string_view text) {
    return fromIcu(trimmingWhiteSpaceAndNewlines(toIcu(text)));
}

bool isSpace(UChar32 c) {
    return c == 0x09 || u_charType(c) == U_SPACE_SEPARATOR;
}

bool isLetter(UChar32 firstCodePoint) {
    return u_hasBinaryProperty(firstCodePoint, UCHAR_ALPHABETIC);
}

bool isNumber(UChar32 firstCodePoint) {
    return u_getIntPropertyValue(firstCodePoint, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

namespace {

// Creating a break iterator loads rules; clone a prototype instead. Clones are independent,
// so any thread may call these.
std::unique_ptr<icu::BreakIterator> newCharacterIterator() {
    // Built once, on first use, which C++ makes thread-safe. If ICU cannot load the rules, the
    // prototype stays null for the life of the process and callers take their fallback.
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return prototype ? std::unique_ptr<icu::BreakIterator>(prototype->clone()) : nullptr;
}

// Printable ASCII has one character per code unit and no case or normalization subtleties;
// dictated text is mostly that, so it skips the break iterator.
bool isPrintableAscii(const icu::UnicodeString& text) {
    const char16_t* units = text.getBuffer();
    // Tab and line breaks fall outside the range, which matters for CR LF: two units but one
    // cluster. Empty text passes.
    return std::all_of(units, units + text.length(),
                       [](char16_t unit) { return unit >= 0x20 && unit < 0x7F; });
}

} // namespace

std::vector<icu::UnicodeString> characters(const icu::UnicodeString& text) {
    std::vector<icu::UnicodeString> result;
    if (isPrintableAscii(text)) {
        result.reserve(static_cast<size_t>(text.length()));
        for (int32_t i = 0; i < text.length(); ++i) {
            result.emplace_back(text.charAt(i));
        }
        return result;
    }
    auto it = newCharacterIterator();
    if (!it) {
        // Without break rules fall back to code points; never expected with a working ICU.
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            result.emplace_back(text, i, U16_LENGTH(text.char32At(i)));
        }
        return result;
    }
    // The iterator refers to text, which must stay unchanged until the loop is done. Each boundary
    // closes one cluster and opens the next: "e", U+0301, "a" has boundaries 0, 2 and 3, so two
    // characters.
    it->setText(text);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; end = it->next()) {
        result.emplace_back(text, start, end - start);
        start = end;
    }
    return result;
}

int32_t characterCount(const icu::UnicodeString& text) {
    if (isPrintableAscii(text)) {
        return text.length();
    }
    auto it = newCharacterIterator();
    if (!it) {
        return text.countChar32();
    }
    it->setText(text);
    int32_t count = 0;
    it->first();
    while (it->next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

icu::UnicodeString lowercased(const icu::UnicodeString& text) {
    if (isPrintableAscii(text)) {
        std::u16string units = fromIcu(text);
        std::transform(units.begin(), units.end(), units.begin(), [](char16_t unit) {
            return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
        });
        return toIcu(units);
    }
    icu::UnicodeString copy(text);
    return copy.toLower(icu::Locale::getRoot());
}

icu::UnicodeString uppercased(const icu::UnicodeString& text) {
    icu::UnicodeString copy(text);
    // Can lengthen the text: "ß" becomes "SS". The root locale keeps the result the same under
    // Turkish settings, where "i" has a dotted capital.
    return copy.toUpper(icu::Locale::getRoot());
}

bool canonicallyEqual(const icu::UnicodeString& a, const icu::UnicodeString& b) {
    if (a == b) {
        return true;
    }
    // Only texts that differ in code units get here, such as "é" as one code point against "e"
    // plus U+0301; NFC gives both the same form.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return false;
    }
    const icu::UnicodeString na = nfc->normalize(a, status);
    const icu::UnicodeString nb = nfc->normalize(b, status);
    // One check covers both calls, as ICU functions do nothing once status holds an error. A
    // failure counts as different.
    return U_SUCCESS(status) && na == nb;
}

std::optional<icu::UnicodeString> replacingMatches(const icu::UnicodeString& text,
                                                   const icu::UnicodeString& pattern,
                                                   const icu::UnicodeString& replacement,
                                                   uint32_t flags) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(pattern, flags, parseError, status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // The matcher refers to the compiled pattern and to text without copying them, so both must
    // outlive it.
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(text, status));
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    // Finding no match is not a failure: the text comes back unchanged. A template naming a group
    // the pattern lacks does fail.
    icu::UnicodeString result = matcher->replaceAll(replacement, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return result;
}

icu::UnicodeString escapedPattern(const icu::UnicodeString& text) {
    static const icu::UnicodeString metacharacters(u"\\*?+[(){}^$|./");
    icu::UnicodeString escaped;
    // Going by code unit is enough, as the listed metacharacters are ASCII and cannot be half of a
    // surrogate pair.
    for (int32_t i = 0; i < text.length(); ++i) {
        const char16_t unit = text.charAt(i);
        if (metacharacters.indexOf(unit) >= 0) {
            escaped.append(u'\\');
        }
        escaped.append(unit);
    }
    return escaped;
}

} // namespace tolvan::text
