/*
 * Checks transcript clean-up at two levels. One group of tests runs process() over tables and so
 * sees the steps combined: vocabulary correction, filler removal, spacing and punctuation repairs,
 * capitals and paragraph breaks. The other calls static steps directly, to pin what one step
 * leaves for the next, such as the doubled space after a removed filler. Switches a test does not
 * set keep their defaults, and several expectations depend on those being on.
 */
#include "Core/TranscriptProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvan {
namespace {

using ::testing::PrintToString;

struct ProcessCase {
    std::u16string input;
    std::vector<std::u16string> fillers;
    bool paragraphPerSentence;
    std::u16string expected;
};

void expectProcessed(const std::vector<ProcessCase>& cases) {
    for (const ProcessCase& c : cases) {
        SCOPED_TRACE(PrintToString(c.input));
        // A new processor for each row keeps settings from leaking between rows. removeFillers is
        // not set, so the filler tables hold only if it is on by default.
        TranscriptProcessor processor;
        processor.fillerWords = c.fillers;
        processor.paragraphPerSentence = c.paragraphPerSentence;
        EXPECT_EQ(processor.process(c.input), c.expected);
    }
}

const std::vector<std::u16string> kUmUh = {u"um", u"uh"};

TEST(TranscriptProcessorTest, BlankInputBecomesEmpty) {
    expectProcessed({
        {u"", kUmUh, true, u""},
        {u"   \n\t  \r\n", kUmUh, true, u""},
        {u"\u00A0\u3000\u2028\u2029\u0085\v\f", kUmUh, true, u""},
        // Nothing but fillers and punctuation leaves nothing either.
        {u"um, uh.", kUmUh, true, u""},
    });
}

// In "that is it um." removal leaves "that is it .", the repair closes the gap before the period,
// and capitals give "That is it." Where fillers overlap, the longer one wins even when listed
// second: with "you" tried first, "you know it works" would keep "know".
TEST(TranscriptProcessorTest, RemovesFillersAsWholeWordsInAnyCase) {
    expectProcessed({
        {u"Um, so I think, uh, we should go", kUmUh, false, u"So I think, we should go"},
        {u"an umbrella and a hum", kUmUh, false, u"An umbrella and a hum"},
        {u"UM we go", kUmUh, false, u"We go"},
        {u"so uM\t\t, go", kUmUh, false, u"So go"},
        {u"that is it um.", {u"um"}, false, u"That is it."},
        {u"you know it works", {u"you", u"you know"}, false, u"It works"},
        {u"did you know", {u"you", u"you know"}, false, u"Did"},
        // A two-word filler matches only with the spacing it was entered with.
        {u"you know it", {u"you  know"}, false, u"You know it"},
        // Escaped: the dots match only dots.
        {u"aXkXa and a.k.a done", {u"a.k.a"}, false, u"AXkXa and done"},
        {u"Ähm, ja. ÄHM nein", {u"ähm"}, false, u"Ja. Nein"},
        {u"y’know, it works", {u"y’know"}, false, u"It works"},
        // Spaces around a filler are trimmed, line breaks are not.
        {u"so um go", {u"\u00A0um\u3000\t"}, false, u"So go"},
        {u"so um go", {u"um\n"}, false, u"So um go"},
    });
}

// An entry that trims to nothing is no filler, so a list made up of such entries behaves like an
// empty list.
TEST(TranscriptProcessorTest, SkipsFillerStepWithoutUsableFillers) {
    expectProcessed({
        {u"um so", {}, false, u"Um so"},
        {u"um so", {u"", u"  ", u"\t", u"\u00A0"}, false, u"Um so"},
    });
    TranscriptProcessor off;
    off.fillerWords = kUmUh;
    off.removeFillers = false;
    EXPECT_EQ(off.process(u"um so"), u"Um so");
}

// A run of marks shrinks to its last one, so "?!?" gives "?" and ";:" gives ":". What is left at
// the very start is dropped if it is a comma, period, semicolon or colon but kept if it is "?" or
// "!", which is why "...and so" becomes "And so" and "?! what" becomes "! What".
TEST(TranscriptProcessorTest, RepairsSpacingAndPunctuation) {
    expectProcessed({
        {u"one   two", {}, false, u"One two"},
        {u"one\ttwo", {}, false, u"One\ttwo"},
        {u"one \t two", {}, false, u"One two"},
        // Only U+0020 and tab runs collapse.
        {u"a\u00A0\u00A0b", {}, false, u"A\u00A0\u00A0b"},
        {u"hello , world", {}, false, u"Hello, world"},
        {u"hello\n\n.", {}, false, u"Hello."},
        {u"hello\u00A0!", {}, false, u"Hello!"},
        {u"wait!?", {}, false, u"Wait?"},
        {u"what?!", {}, false, u"What!"},
        {u"wait ?!?", {}, false, u"Wait?"},
        {u"really...", {}, false, u"Really."},
        {u"yes,, and;: so", {}, false, u"Yes, and: so"},
        {u"...and so", {}, false, u"And so"},
        {u", ; : and", {}, false, u"And"},
        {u"? what", {}, false, u"? What"},
        {u"?! what", {}, false, u"! What"},
        // "^" anchors at the start of the whole text, not of each line.
        {u"one\n  two", {}, false, u"One\n two"},
    });
}

// Capitals come before splitting, because the splitter does not break before a lower-case word:
// "it. that" must be "it. That" first. A digit uses up the sentence start, so "3 apples" stays as
// it is. A plain line break starts no sentence, hence "line two" keeps its small l although the
// break widens to a blank line.
TEST(TranscriptProcessorTest, CapitalisesSentenceStartsAndSplitsParagraphs) {
    expectProcessed({
        {u"this is it. that is all", {}, false, u"This is it. That is all"},
        {u"this is it. that is all", {}, true, u"This is it.\n\nThat is all"},
        {u"just one sentence", {}, true, u"Just one sentence"},
        {u"3 apples. ok", {}, false, u"3 apples. Ok"},
        {u"3.5 apples. ok", {}, true, u"3.5 apples.\n\nOk"},
        {u"line one\nline two", {}, true, u"Line one\n\nline two"},
        {u"first\u2028second", {}, false, u"First\u2028second"},
        {u"first\u2028second", {}, true, u"First\n\nsecond"},
        {u"one\u0085two", {}, true, u"One\n\ntwo"},
    });
}

// Upper-casing may lengthen the text, as ß becomes SS, so offsets taken before it need not hold
// afterwards. Emoji and opening quotes are passed over when looking for the letter to raise,
// unlike digits.
TEST(TranscriptProcessorTest, HandlesTextBeyondAscii) {
    expectProcessed({
        {u"ßtraße. ok", {}, false, u"SStraße. Ok"},
        {u"e\u0301cole. été", {}, false, u"E\u0301cole. Été"},
        {u"😀 hello. 👍 ok", {}, false, u"😀 Hello. 👍 Ok"},
        {u"it’s fine. don’t go", {}, true, u"It’s fine.\n\nDon’t go"},
        {u"“hello.” “bye”", {}, false, u"“Hello.” “Bye”"},
        {u"\u00A0hello world\u3000", {}, false, u"Hello world"},
        {u"\u2028hello world\u0085", {}, false, u"Hello world"},
    });
}

TEST(TranscriptProcessorTest, CorrectsVocabularyBeforeRemovingFillers) {
    TranscriptProcessor processor;
    processor.vocabulary = {u"UMTS", u"GitHub"};
    processor.fillerWords = {u"um"};
    processor.paragraphPerSentence = false;
    // With fillers removed first, "um" would be gone before "um ts" could join into the term.
    EXPECT_EQ(processor.process(u"um ts network is down"), u"UMTS network is down");
    EXPECT_EQ(processor.process(u"um i pushed it to git hub"), u"I pushed it to GitHub");

    processor.correctVocabulary = false;
    EXPECT_EQ(processor.process(u"um i pushed it to git hub"), u"I pushed it to git hub");
    processor.correctVocabulary = true;
    processor.vocabulary.clear();
    EXPECT_EQ(processor.process(u"um i pushed it to git hub"), u"I pushed it to git hub");
}

// In "um,, x" just one comma goes with the word, leaving ", x", and process() would drop the
// leading comma. "so um, go" keeps the space before the filler and the one after the comma, which
// process() collapses to one.
TEST(TranscriptProcessorTest, RemoveFillerWordsLeavesRepairsToProcess) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        // The space before a filler stays; the spaces after it and one comma go.
        {u"so um, go", u"so  go"},
        {u"so um \t go", u"so go"},
        {u"um , x", u" x"},
        {u"um,, x", u", x"},
        {u"end um.", u"end ."},
        {u"Um! go", u"! go"},
        {u"humdrum umami", u"humdrum umami"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranscriptProcessor::removeFillerWords(c.input, kUmUh), c.expected)
            << PrintToString(c.input);
    }
    EXPECT_EQ(TranscriptProcessor::removeFillerWords(u"um so", {}), u"um so");
}

// No space is needed after the mark, so "a.b" becomes "A.B", while in "3.5 x" the 5 takes the
// sentence start and x stays small. Letters without case, as in 日本, take it too.
TEST(TranscriptProcessorTest, CapitalizingSentencesOnlyRaisesSentenceStarts) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"", u""},
        {u"already Capital. NOT lowered", u"Already Capital. NOT lowered"},
        {u"hi! ok? yes. no", u"Hi! Ok? Yes. No"},
        {u"a.b", u"A.B"},
        {u"3.5 x", u"3.5 x"},
        {u"2nd place. and", u"2nd place. And"},
        {u"(quoted) text", u"(Quoted) text"},
        {u"«bonjour». ça", u"«Bonjour». Ça"},
        {u"ﬁne. ﬁx", u"FIne. FIx"},
        {u"ǆungla", u"Ǆungla"},
        {u"日本. ok", u"日本. Ok"},
        // A period carrying a combining mark is not a period.
        {u"ok.\u0301 x", u"Ok.\u0301 x"},
        {u"\u0301abc", u"\u0301Abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranscriptProcessor::capitalizingSentences(c.input), c.expected)
            << PrintToString(c.input);
    }
}

// Text that holds no second sentence comes back with its outer spaces and breaks untouched.
// Otherwise the blanks between two sentences become exactly two line feeds, whether they were
// three line feeds, CR LF or U+2029. "Dr. smith" stays whole because of the small s, a letter
// process() would have raised before splitting.
TEST(TranscriptProcessorTest, SplitIntoParagraphsPutsEachSentenceAlone) {
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"", u""},
        {u"\n\n", u"\n\n"},
        {u"  One.  ", u"  One.  "},
        {u"One. Two! Three? Four", u"One.\n\nTwo!\n\nThree?\n\nFour"},
        {u"One.\n\n\nTwo.", u"One.\n\nTwo."},
        {u"One.\r\nTwo.", u"One.\n\nTwo."},
        {u"Hi.\u2029There", u"Hi.\n\nThere"},
        {u"Pi is 3.14. Yes", u"Pi is 3.14.\n\nYes"},
        {u"“Quoted.” Next", u"“Quoted.”\n\nNext"},
        {u"Dr. smith came", u"Dr. smith came"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranscriptProcessor::splitIntoParagraphs(c.input), c.expected)
            << PrintToString(c.input);
    }
}

// One table for both recognisers' styles: PocketSphinx gives lower case and no punctuation,
// Moonshine capitals, commas and full stops.
TEST(TranscriptProcessorTest, SpokenLineBreaksBecomeBreaksWhereTheyStandAlone) {
    struct Case {
        std::u16string input;
        bool paragraphPerSentence;
        std::u16string expected;
    };
    // In punctuated text the command's own marks go with it while the mark before it stays: "John,
    // new line. Thanks" gives "John," then a break. Unlike a plain line break, a spoken one makes
    // the next word a capital and stays single when paragraphs are on. Breaks at the start or end
    // of the text are trimmed away.
    const Case cases[] = {
        // PocketSphinx: nothing tells a phrase from a command, so every occurrence is one.
        {u"dear john new line thanks for the letter", false, u"Dear john\nThanks for the letter"},
        {u"first point new paragraph second point", false, u"First point\n\nSecond point"},
        {u"one NEW LINE two new  line three", false, u"One\nTwo\nThree"},
        {u"a new line of products", false, u"A\nOf products"},
        // Moonshine: the command is a clause of its own.
        {u"Dear John, new line. Thanks for the letter.", false,
         u"Dear John,\nThanks for the letter."},
        {u"Dear John, new line, thanks for the letter.", false,
         u"Dear John,\nThanks for the letter."},
        {u"First point. New paragraph. Second point.", false, u"First point.\n\nSecond point."},
        {u"One. New line. New line. Two.", false, u"One.\n\nTwo."},
        {u"Done. New paragraph.", false, u"Done."},
        {u"New line, hello.", false, u"Hello."},
        {u"We launched a new line of products.", false, u"We launched a new line of products."},
        {u"Start a new paragraph, then stop.", false, u"Start a new paragraph, then stop."},
        {u"Hello, new line of text.", false, u"Hello, new line of text."},
        {u"A newline. A new liner.", false, u"A newline. A new liner."},
        // The sentences within a line still get paragraphs of their own; spoken breaks stay.
        {u"One. Two, new line. Three.", true, u"One.\n\nTwo,\nThree."},
        {u"One. New paragraph. Two.", true, u"One.\n\nTwo."},
        {u"one new line two", true, u"One\nTwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PrintToString(c.input));
        TranscriptProcessor processor;
        processor.paragraphPerSentence = c.paragraphPerSentence;
        EXPECT_EQ(processor.process(c.input), c.expected);
    }
    // With the switch off the words stay in the text as dictated, punctuation included.
    TranscriptProcessor off;
    off.spokenLineBreaks = false;
    off.paragraphPerSentence = false;
    EXPECT_EQ(off.process(u"Dear John, new line. Thanks."), u"Dear John, new line. Thanks.");
}

} // namespace
} // namespace tolvan
