/*
 * Runs raw transcripts through the finalizer and compares the whole result, where an empty
 * optional means no speech was left. The first test varies the input and the trailing space. The
 * second starts from one set of options and flips a single switch at a time, so a difference in
 * output points to that switch.
 */
#include "Core/TranscriptFinalizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tolvan {
namespace {

struct FinalizeCase {
    std::u16string raw;
    bool appendTrailingSpace;
    std::optional<std::u16string> expected;
};

TEST(TranscriptFinalizerTest, TrimsAndAddsExactlyOneTrailingSpaceWhenAsked) {
    const FinalizeCase cases[] = {
        {u"", true, std::nullopt},
        {u"  \n \r\n ", true, std::nullopt},
        {u"  \n \r\n ", false, std::nullopt},
        {u"\u00A0\u3000\u2028\u0085", true, std::nullopt},
        {u"hello world", true, u"Hello world "},
        {u"hello world", false, u"Hello world"},
        {u"hello world   ", true, u"Hello world "},
        {u"hello world\n", true, u"Hello world "},
        {u"  \n hello world \t\n ", false, u"Hello world"},
        {u"\u3000hello world\u00A0\u2029", true, u"Hello world "},
        {u"this is it. that is all", true, u"This is it.\n\nThat is all "},
        // Only fillers and punctuation: no speech.
        {u"um, uh.", true, std::nullopt},
    };
    for (const FinalizeCase& c : cases) {
        TranscriptFinalizerOptions options;
        // Only the last row contains these as whole words. Its text shrinks to punctuation, and
        // the result is then empty rather than the lone space that appending would give.
        options.fillerWords = {u"um", u"uh"};
        options.appendTrailingSpace = c.appendTrailingSpace;
        EXPECT_EQ(TranscriptFinalizer(options).finalize(c.raw), c.expected)
            << ::testing::PrintToString(c.raw) << " trailing space " << c.appendTrailingSpace;
    }
}

TEST(TranscriptFinalizerTest, HandsEachOptionToTheProcessor) {
    // removeFillers and paragraphPerSentence are not set here, so the first check also relies on
    // both being on by default.
    TranscriptFinalizerOptions options;
    options.fillerWords = {u"um"};
    options.appendTrailingSpace = false;
    const std::u16string raw = u"um this is it. that is all";
    EXPECT_EQ(TranscriptFinalizer(options).finalize(raw), u"This is it.\n\nThat is all");

    TranscriptFinalizerOptions noFillers = options;
    noFillers.removeFillers = false;
    EXPECT_EQ(TranscriptFinalizer(noFillers).finalize(raw), u"Um this is it.\n\nThat is all");

    TranscriptFinalizerOptions oneParagraph = options;
    oneParagraph.paragraphPerSentence = false;
    EXPECT_EQ(TranscriptFinalizer(oneParagraph).finalize(raw), u"This is it. That is all");
}

} // namespace
} // namespace tolvan
