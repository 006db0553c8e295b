/*
 * Fixes the Unicode rules for text: conversion to and from ICU strings, trimming, character
 * classes, splitting into characters, case mapping, canonical equality and regular expressions.
 * The conversions are tested first because the other tests pass their inputs and results through
 * them. Expected values are written out in tables, with emphasis on text where code units, code
 * points and user-perceived characters differ.
 */
#include "Core/TextRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvan::text {
namespace {

TEST(TextRulesTest, ConvertsUtf16BothWaysWithoutLoss) {
    // The string with a NUL needs its length of 10 spelled out, or it would end at the NUL. The
    // last sample is a lone high surrogate, which is not valid UTF-16 but must still come back
    // unchanged.
    const std::u16string samples[] = {u"", u"plain", u"ß\u0301 😀 \u2028 end",
                                      std::u16string(u"nul\0inside", 10),
                                      std::u16string(1, char16_t(0xD800))};
    for (const std::u16string& sample : samples) {
        EXPECT_EQ(fromIcu(toIcu(sample)), sample);
    }
}

// White space inside the text stays, whatever its kind: the blank line between a and b survives,
// as does the U+202F before "narrow".
TEST(TextRulesTest, TrimsWhiteSpaceAndNewlinesAtBothEndsOnly) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"", u""},
        {u" \t\n\r\v\f", u""},
        {u"  a b  ", u"a b"},
        {u"\n\na\n\nb\n\n", u"a\n\nb"},
        {u"\u00A0no-break\u00A0", u"no-break"},
        {u"\u3000ideographic\u3000", u"ideographic"},
        {u"\u2028line\u2029paragraph\u2029", u"line\u2029paragraph"},
        {u"\u0085next line\u0085", u"next line"},
        {u"\u2003em \u202Fnarrow\u205F", u"em \u202Fnarrow"},
        // Format characters are not white space.
        {u"\u200Bzero width\u200B", u"\u200Bzero width\u200B"},
        {u" 😀 ", u"😀"},
    };
    for (const Case& c : cases) {
        // Run on a std::u16string and on an ICU string, which must follow the same rules.
        EXPECT_EQ(trimmingWhiteSpaceAndNewlines(c.input), c.expected);
        EXPECT_EQ(trimmingWhiteSpaceAndNewlines(toIcu(c.input)), toIcu(c.expected));
    }
}

// The classes overlap. Each space is also white space, but line breaks such as U+2028 are white
// space without being a space. The Roman numeral Ⅻ is both a letter and a number, so callers
// cannot treat those two as exclusive. A combining mark by itself, U+0301, is in none of them.
TEST(TextRulesTest, ClassifiesCodePoints) {
    struct Case {
        UChar32 c;
        bool whiteSpaceOrNewline;
        bool space;
        bool letter;
        bool number;
    };
    const Case cases[] = {
        {U' ', true, true, false, false},      {U'\t', true, true, false, false},
        {U'\n', true, false, false, false},    {U'\r', true, false, false, false},
        {0x0B, true, false, false, false},     {0x0C, true, false, false, false},
        {0x85, true, false, false, false},     {0xA0, true, true, false, false},
        {0x3000, true, true, false, false},    {0x2028, true, false, false, false},
        {0x2029, true, false, false, false},   {0x200B, false, false, false, false},
        {U'a', false, false, true, false},     {U'é', false, false, true, false},
        {U'ß', false, false, true, false},     {U'漢', false, false, true, false},
        {U'7', false, false, false, true},     {U'٣', false, false, false, true},
        {U'½', false, false, false, true},     {U'Ⅻ', false, false, true, true},
        {U'.', false, false, false, false},    {U'’', false, false, false, false},
        {0x1F600, false, false, false, false}, {0x0301, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(isWhiteSpaceOrNewline(c.c), c.whiteSpaceOrNewline);
        EXPECT_EQ(isSpace(c.c), c.space);
        EXPECT_EQ(isLetter(c.c), c.letter);
        EXPECT_EQ(isNumber(c.c), c.number);
    }
}

// A character is a grapheme cluster: a letter with its combining mark, CR LF, a family joined by
// zero-width joiners, and a flag made of two regional indicators each count as one.
TEST(TextRulesTest, SplitsIntoUserPerceivedCharacters) {
    struct Case {
        std::u16string input;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {u"", {}},
        {u"ab", {u"a", u"b"}},
        {u"e\u0301x", {u"e\u0301", u"x"}},
        {u"\r\n.", {u"\r\n", u"."}},
        {u"👨‍👩‍👧 🇸🇪", {u"👨‍👩‍👧", u" ", u"🇸🇪"}},
        {u"👍🏽!", {u"👍🏽", u"!"}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> actual;
        for (const icu::UnicodeString& character : characters(toIcu(c.input))) {
            actual.push_back(fromIcu(character));
        }
        EXPECT_EQ(actual, c.expected);
        // The count must agree with the split, not with the length in code units.
        EXPECT_EQ(characterCount(toIcu(c.input)), static_cast<int32_t>(c.expected.size()));
    }
}

// Full mappings can change the length: ß becomes SS and the ligature ﬁ becomes FI. They also look
// at the context, so of the two sigmas in ΣΑΣ only the one ending the word becomes ς.
TEST(TextRulesTest, MapsCaseFullyAndIndependentOfLocale) {
    EXPECT_EQ(fromIcu(uppercased(u"straße")), u"STRASSE");
    EXPECT_EQ(fromIcu(uppercased(u"ﬁ")), u"FI");
    EXPECT_EQ(fromIcu(uppercased(u"e\u0301")), u"E\u0301");
    // Root mappings, not Turkish or Lithuanian ones.
    EXPECT_EQ(fromIcu(uppercased(u"i")), u"I");
    EXPECT_EQ(fromIcu(lowercased(u"I")), u"i");
    EXPECT_EQ(fromIcu(lowercased(u"ÀÉÎ ΣΑΣ")), u"àéî σας");
}

// Canonical equivalence ignores how accents are composed and in which order independent marks were
// typed: a dot above and a dot below on q are equal either way round. Ligatures and trailing
// spaces still make a difference.
TEST(TextRulesTest, ComparesCanonicallyEquivalentTextsAsEqual) {
    struct Case {
        std::u16string a;
        std::u16string b;
        bool equal;
    };
    const Case cases[] = {
        {u"", u"", true},
        {u"café", u"cafe\u0301", true},
        {u"\u212B", u"\u00C5", true},
        {u"q\u0307\u0323", u"q\u0323\u0307", true},
        {u"café", u"cafe", false},
        {u"ﬁ", u"fi", false}, // compatibility, not canonical
        {u"a ", u"a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canonicallyEqual(toIcu(c.a), toIcu(c.b)), c.equal)
            << ::testing::PrintToString(c.a);
    }
}

// In the second case the match is " ?!" and the group, being repeated, keeps only its last
// character, so $1 is "!" and the result is "x! y". An empty text can still match: a* matches
// once, with no characters, and gives "b".
TEST(TextRulesTest, ReplacesEveryMatchWithTemplate) {
    struct Case {
        std::u16string text;
        std::u16string pattern;
        std::u16string replacement;
        uint32_t flags;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"a  b   c", u"[ \\t]{2,}", u" ", 0, u"a b c"},
        {u"x ?! y", u"\\s*([!?]){2,}", u"$1", 0, u"x! y"},
        {u"Um um UM", u"um", u"", 0, u"Um  UM"},
        {u"Um um UM", u"um", u"", UREGEX_CASE_INSENSITIVE, u"  "},
        {u"^a^", u"^\\^", u"", 0, u"a^"},
        {u"😀😀x", u"😀", u"-", 0, u"--x"},
        {u"", u"a*", u"b", 0, u"b"},
    };
    for (const Case& c : cases) {
        const auto actual =
            replacingMatches(toIcu(c.text), toIcu(c.pattern), toIcu(c.replacement), c.flags);
        ASSERT_TRUE(actual.has_value()) << ::testing::PrintToString(c.pattern);
        EXPECT_EQ(fromIcu(*actual), c.expected);
    }
}

// A broken pattern is reported by an empty result, so callers can tell it from a text in which
// nothing matched.
TEST(TextRulesTest, ReportsPatternThatDoesNotCompile) {
    for (const char16_t* pattern : {u"(", u"[a", u"a{2", u"*"}) {
        EXPECT_FALSE(replacingMatches(u"text", toIcu(pattern), u"").has_value())
            << ::testing::PrintToString(std::u16string(pattern));
    }
}

// The literals are full of characters with a meaning in patterns, including the quoting marks \\Q
// and \\E, which would defeat escaping done by wrapping the text in them.
TEST(TextRulesTest, EscapedPatternMatchesOnlyItsLiteralText) {
    const std::u16string literals[] = {
        u"a.b", u"(um)", u"[x]",   u"{2}",    u"a+b*c?", u"^start$",  u"a|b", u"c:\\x",
        u"1/2", u"#-&~", u"a]b}c", u"\\Q\\E", u"😀.",     u"e\u0301.", u"$1",  u"\\b \\d"};
    for (const std::u16string& literal : literals) {
        const icu::UnicodeString pattern = escapedPattern(toIcu(literal));
        // The closing "axb" is there for the literal "a.b": an unescaped dot would match it too,
        // and it would be replaced as well.
        const std::u16string text = u"<" + literal + u">" + u"axb";
        const auto replaced = replacingMatches(toIcu(text), pattern, u"_");
        ASSERT_TRUE(replaced.has_value()) << ::testing::PrintToString(text);
        EXPECT_EQ(fromIcu(*replaced), u"<_>axb") << ::testing::PrintToString(text);
    }
}

} // namespace
} // namespace tolvan::text
