#pragma once

// The character classes and text operations shared by the clean-up steps. Text is UTF-16
// throughout so that regex ranges and replacement ranges are counted the same way everywhere.

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan::text {

icu::UnicodeString toIcu(std::u16string_view text);
std::u16string fromIcu(const icu::UnicodeString& text);

// Unicode separators (Z*) plus tab, LF, VT, FF, CR and NEL.
bool isWhiteSpaceOrNewline(UChar32 c);
icu::UnicodeString trimmingWhiteSpaceAndNewlines(const icu::UnicodeString& text);
std::u16string trimmingWhiteSpaceAndNewlines(std::u16string_view text);

// Space separators (Zs) and tab, no line breaks.
bool isSpace(UChar32 c);

// A character is a letter when its first code point is Alphabetic, a number when its first
// code point has a numeric type.
bool isLetter(UChar32 firstCodePoint);
bool isNumber(UChar32 firstCodePoint);

// User-perceived characters (extended grapheme clusters), in order.
std::vector<icu::UnicodeString> characters(const icu::UnicodeString& text);
int32_t characterCount(const icu::UnicodeString& text);

// Full, locale-independent case mappings.
icu::UnicodeString lowercased(const icu::UnicodeString& text);
icu::UnicodeString uppercased(const icu::UnicodeString& text);

// Compares canonically equivalent texts as equal.
bool canonicallyEqual(const icu::UnicodeString& a, const icu::UnicodeString& b);

// Replaces every match of an ICU pattern with a "$1"-style template over the whole text.
// Returns nothing when the pattern does not compile.
std::optional<icu::UnicodeString> replacingMatches(const icu::UnicodeString& text,
                                                   const icu::UnicodeString& pattern,
                                                   const icu::UnicodeString& replacement,
                                                   uint32_t flags = 0);

// Escapes every regex metacharacter so the text matches literally.
icu::UnicodeString escapedPattern(const icu::UnicodeString& text);

} // namespace tolvan::text
