/*
 * Pins down how a word is matched to a list of terms by spelling and by sound. The first two tests
 * fix the building blocks, a Soundex code and an edit distance over user-perceived characters. The
 * last one fixes how these combine: the distance decides which terms are near enough and which is
 * nearest, while equal sound codes widen the limit and break ties. Each table row carries its
 * reason, which is printed when the row fails.
 */
#include "Core/FuzzyMatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

// A code is the upper-cased first letter and three digits. In Ashcraft, S and C share the digit 2
// and the H between them does not count, so only one 2 is kept, then R gives 6 and F gives 1:
// A261. In Tymczak the A separates Z from K, so the 2 appears twice: T522. Upper-casing comes
// before coding, so Maßen is coded as MASSEN. A word without cased letters has an empty code.
TEST(FuzzyMatcherTest, SoundexCodes) {
    const struct {
        const char16_t* word;
        const char16_t* code;
        const char* why;
    } cases[] = {
        {u"Robert", u"R163", "classic example"},
        {u"Rupert", u"R163", "sounds like Robert"},
        {u"Ashcraft", u"A261", "H does not separate S and C"},
        {u"Pfister", u"P236", "second letter with the first letter's digit is dropped"},
        {u"Tymczak", u"T522", "vowels and Y separate equal digits"},
        {u"Honeyman", u"H555", "Y separates equal digits"},
        {u"Lee", u"L000", "padded with zeros"},
        {u"robert", u"R163", "the first letter is upper-cased"},
        {u"Carl", u"C640", "the first letter is kept, not coded"},
        {u"Karl", u"K640", "the first letter is kept, not coded"},
        {u"Kaylee", u"K400", "same code as Keeley"},
        {u"Keeley", u"K400", "same code as Kaylee"},
        {u"o'brien", u"O165", "apostrophes are dropped"},
        {u"r2d2", u"R300", "digits are dropped"},
        {u"2024", u"", "digits only"},
        {u"", u"", "empty word"},
        {u"東京", u"", "letters without case"},
        {u"Maßen", u"M250", "ß upper-cases to SS"},
        {u"straße", u"S362", "ß upper-cases to SS"},
        {u"Jiří", u"J000", "accented letters carry no digit"},
        {u"Dædalus", u"D342", "a letter outside the table separates equal digits"},
        {u"Łódź", u"Ł300", "a non-English first letter is kept"},
        {u"Jose\u0301", u"J200", "combining marks are dropped"},
        {u"Σοφία", u"Σ000", "cased letters of other scripts carry no digit"},
        {u"ǅemal", u"Ǆ540", "a title-case digraph upper-cases to its capital"},
        {u"𝐀bc", u"𝐀120", "a first letter outside the BMP is kept whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FuzzyMatcher::soundex(c.word), c.code);
    }
}

// One edit inserts, deletes or replaces a whole grapheme cluster, however many code units it has.
// Canonically equivalent spellings count as the same character, but case is not ignored here; that
// is left to `bestMatch`.
TEST(FuzzyMatcherTest, LevenshteinCountsEditsOfUserPerceivedCharacters) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        int distance;
        const char* why;
    } cases[] = {
        {u"kitten", u"sitting", 3, "two substitutions and an insertion"},
        {u"flaw", u"lawn", 2, "a deletion and an insertion"},
        {u"same", u"same", 0, "equal strings"},
        {u"", u"", 0, "both empty"},
        {u"", u"abc", 3, "empty against a word"},
        {u"a", u"A", 1, "case counts"},
        {u"caf\u00e9", u"cafe\u0301", 0, "precomposed and decomposed é are equal"},
        {u"e\u0301", u"e", 1, "a letter with its mark is one character"},
        {u"\u1112\u1161\u11ab", u"한", 0, "conjoining jamo equal the precomposed syllable"},
        {u"👍🏽", u"👍", 1, "a skin-tone modifier makes another character"},
        {u"👍🏽", u"", 1, "an emoji with its modifier is one character"},
        {u"a👨‍👩‍👧b", u"ab", 1, "a family sequence is one character"},
        {u"👨‍👩‍👧", u"👨‍👩‍👦", 1,
         "family sequences differing in one member"},
        {u"𝐀b", u"b", 1, "a surrogate pair is one character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FuzzyMatcher::levenshtein(c.a, c.b), c.distance);
        // The distance must not depend on the order of the arguments, so each row is checked both
        // ways.
        EXPECT_EQ(FuzzyMatcher::levenshtein(c.b, c.a), c.distance);
    }
}

// The limit grows with the length: 1 up to 4 characters, 2 from 5 to 8, then 3, and one more when
// the sound codes match. So jaan reaches John at distance 2, as both are J500, while jaxn, coded
// J250, does not. Two empty codes do not count as a match: 東京都 and 京都府 are 2 edits apart and would
// otherwise be accepted.
TEST(FuzzyMatcherTest, BestMatchChoosesTheLowestScoringAcceptedCandidate) {
    using Terms = std::vector<std::u16string>;
    const std::optional<std::u16string> none;
    const struct {
        const char16_t* word;
        // Order matters: among equal scores the first candidate wins, as the two rows with John
        // and Jan in either order show.
        Terms candidates;
        // Empty when the word should stay as it is: it is too short, no term is near enough, or it
        // already equals a term. That last check covers the whole list, so john is left alone even
        // though Jan comes first and would be near enough.
        std::optional<std::u16string> expected;
        const char* why;
    } cases[] = {
        {u"kaylee", {u"Keeley"}, u"Keeley", "distance 3 is allowed because both are K400"},
        {u"kaylee", {u"Keeley", u"Kaylie"}, u"Kaylie", "a smaller distance beats the sound bonus"},
        {u"jon", {u"Don", u"Jen"}, u"Jen", "on equal distance the sound bonus wins"},
        {u"jon", {u"John", u"Jan"}, u"John", "equal scores keep the earlier candidate"},
        {u"jon", {u"Jan", u"John"}, u"Jan", "equal scores keep the earlier candidate"},
        {u"john", {u"Jan", u"John"}, none, "a word equal to a term cancels every candidate"},
        {u"JOHN", {u"Jan", u"john"}, none, "equality ignores case"},
        {u"cafe\u0301", {u"Caf\u00e9"}, none, "equality is canonical"},
        {u"POSTGRESS", {u"Postgres"}, u"Postgres", "the term comes back as written"},
        {u"ok", {u"OK", u"oka"}, none, "fewer than 3 characters"},
        {u"e\u0301e\u0301", {u"\u00e9\u00e9\u00e9"}, none, "length is counted in characters"},
        {u"\u00e9\u00e9x", {u"\u00e9\u00e9\u00e9"}, u"\u00e9\u00e9\u00e9", "three characters"},
        {u"postgress", {}, none, "no candidates"},
        {u"abc", {u""}, none, "an empty candidate is too far"},
        {u"jaan", {u"John"}, u"John", "up to 4 letters: 2 allowed when the codes match"},
        {u"jaxn", {u"John"}, none, "up to 4 letters: 1 allowed otherwise"},
        {u"nina", {u"Nora"}, none, "4 letters allow distance 1"},
        {u"ninah", {u"Norah"}, u"Norah", "5 letters allow distance 2"},
        {u"bastgrus", {u"Postgres"}, none, "8 letters allow distance 2"},
        {u"bastgruss", {u"Postgress"}, u"Postgress", "9 letters allow distance 3"},
        {u"robert", {u"Robertson"}, u"Robertson", "lengths differing by 3 are compared"},
        {u"robert", {u"Robertsons"}, none, "lengths differing by 4 are skipped"},
        {u"strasse", {u"Straße"}, u"Straße", "ß is one character against ss"},
        {u"東京都", {u"東京府"}, u"東京府", "caseless scripts are matched by distance"},
        {u"東京都", {u"京都府"}, none, "empty sound codes never match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FuzzyMatcher::bestMatch(c.word, c.candidates), c.expected);
    }
}

} // namespace
} // namespace tolvan
