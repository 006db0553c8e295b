/*
 * Checks how the vocabulary step swaps words in a transcript for known terms. Each row feeds one
 * text and term list to applyVocabulary and compares the whole result, so untouched parts are
 * checked too. The tests go from single words to joined pairs, then to the conflict between the
 * two, and end with text whose UTF-16 offsets are easy to get wrong.
 */
#include "Core/TranscriptProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvan {
namespace {

struct Case {
    const char16_t* text;
    std::vector<std::u16string> vocabulary;
    const char16_t* expected;
    // Shown by SCOPED_TRACE when the row fails, so it should state the rule the row stands for.
    const char* why;
};

void expectCorrections(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The result is a string and the expected value a pointer, so this compares characters,
        // not addresses.
        EXPECT_EQ(TranscriptProcessor::applyVocabulary(c.text, c.vocabulary), c.expected);
    }
}

// "kaylee" and "Keeley" differ in three letters, yet both have the sound code K400, which permits
// the wider distance. "jon" is one edit from both John and Jan, so list order decides.
TEST(VocabularyCorrectionTest, ReplacesSingleWordsThatAreWrittenOrSoundNearlyLikeATerm) {
    expectCorrections({
        {u"ask kaylee today", {u"Keeley"}, u"ask Keeley today", "sound codes allow distance 3"},
        {u"we use postgress here", {u"Postgres"}, u"we use Postgres here", "distance 1"},
        {u"call jon now", {u"John", u"Jan"}, u"call John now", "a tie keeps the earlier term"},
        {u"call jon now", {u"Jan", u"John"}, u"call Jan now", "a tie keeps the earlier term"},
        {u"call john now", {u"Jan", u"John"}, u"call john now", "an exact term cancels all"},
        {u"hello there", {u"Hello"}, u"hello there", "its case is not corrected"},
        {u"ok", {u"OK"}, u"ok", "shorter than 3 characters"},
        {u"ask copilot", {u"Co-Pilot"}, u"ask Co-Pilot", "a hyphenated term matches one token"},
        {u"postgress and kubernetis on mac os",
         {u"Postgres", u"Kubernetes", u"macOS"},
         u"Postgres and Kubernetes on macOS",
         "several replacements of different lengths"},
    });
}

// A pair is compared as its two tokens run together, "data" + "base" against "Database", and a
// match replaces everything from the first token's start to the second's end. An equal term beats
// a near one even when listed later.
TEST(VocabularyCorrectionTest, JoinsTwoAdjacentTokensThatSpellATerm) {
    expectCorrections({
        {u"a data base error", {u"Database"}, u"a Database error", "joined equals the term"},
        {u"a data base error",
         {u"Databases", u"Database"},
         u"a Database error",
         "an equal term wins over an earlier near one"},
        {u"open x code now", {u"Xcode"}, u"open Xcode now", "a one-letter token joins a pair"},
        {u"note, book", {u"Notebook"}, u"Notebook", "what stands between goes too"},
        {u"data\nbase", {u"Database"}, u"Database", "a line break between goes too"},
        {u"an mp 3 file", {u"MP3"}, u"an MP3 file", "numbers belong to tokens and terms"},
        {u"post gress", {u"Postgres"}, u"Postgres", "a near miss of the joined pair"},
        {u"ask co pilot", {u"Co-Pilot"}, u"ask co pilot", "a hyphenated term is no pair term"},
        {u"visual studio", {u"Visual Studio"}, u"visual studio", "nor is a term with a space"},
        {u"a b c", {u"abc"}, u"a b c", "three tokens are never joined"},
    });
}

// A near pair is used only if it is strictly closer than its words alone. "kubernetis" is 1 edit
// from the term and "kubernet" 2, so the pair wins. "postgrex" and "postgre" are both 1 away, so
// the single word is replaced and x survives.
TEST(VocabularyCorrectionTest, NearMissPairNeverSwallowsAWordCloserToATermOnItsOwn) {
    expectCorrections({
        {u"the iphone is new", {u"iPhone"}, u"the iphone is new", "the word already is the term"},
        {u"my iphone", {u"iPhone"}, u"my iphone", "the word already is the term"},
        {u"deploy to cubernetes today",
         {u"Kubernetes"},
         u"deploy to Kubernetes today",
         "the word alone is closer than the pair"},
        {u"use postgre x", {u"Postgres"}, u"use Postgres x", "an equal distance blocks too"},
        {u"deploy kubernet is today",
         {u"Kubernetes"},
         u"deploy Kubernetes today",
         "the pair is closer than the word alone"},
    });
}

TEST(VocabularyCorrectionTest, ReturnsTextUnchangedWhenThereIsNothingToMatch) {
    expectCorrections({
        {u"we use postgress here", {}, u"we use postgress here", "empty vocabulary"},
        {u"?! … -- 😀", {u"Postgres"}, u"?! … -- 😀", "no letters or digits"},
        {u"", {u"Postgres"}, u"", "empty text"},
    });
}

// An emoji takes two or more UTF-16 units and a replacement can change the text's length, so later
// replacements must still land on the right units. Terms go in exactly as spelled in the list.
TEST(VocabularyCorrectionTest, HandlesTextBeyondAscii) {
    expectCorrections({
        {u"we met zoe", {u"Zoë"}, u"we met Zoë", "accented term"},
        {u"the ÉCOLE", {u"école"}, u"the ÉCOLE", "case is ignored for accented letters"},
        {u"the weiss bar", {u"Weiß"}, u"the Weiß bar", "W200 for both, through ß as SS"},
        {u"jose", {u"Jose\u0301"}, u"Jose\u0301", "the term is inserted as written"},
        {u"jos\u00e9", {u"Jose\u0301"}, u"jos\u00e9", "canonically equal to the term"},
        {u"cafe\u0301 time",
         {u"Caf\u00e9"},
         u"Caf\u00e9\u0301 time",
         "a combining mark is no token character, so it stays"},
        {u"ask jon’s dad", {u"John"}, u"ask John’s dad", "a typographic apostrophe ends a token"},
        {u"ask jon's dad", {u"John"}, u"ask jon's dad", "an ASCII apostrophe is in the token"},
        {u"😀 postgress", {u"Postgres"}, u"😀 Postgres", "surrogate pair before the range"},
        {u"𝐀 postgress", {u"Postgres"}, u"𝐀 Postgres", "a letter outside the BMP is a token"},
        {u"data 👨‍👩‍👧 base",
         {u"Database"},
         u"Database",
         "an emoji between a pair goes too"},
        {u"👍🏽 kubernetis, 𝐀𝐁 data base 😀 postgress!",
         {u"Kubernetes", u"Database", u"Postgres"},
         u"👍🏽 Kubernetes, 𝐀𝐁 Database 😀 Postgres!",
         "several ranges after surrogate pairs"},
    });
}

} // namespace
} // namespace tolvan
