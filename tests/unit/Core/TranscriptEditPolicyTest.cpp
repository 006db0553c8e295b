/*
 * Checks in one table when an edited transcript counts as a change to commit, with an empty
 * optional meaning there is nothing to commit.
 */
#include "Core/TranscriptEditPolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tolvan {
namespace {

TEST(TranscriptEditPolicyTest, CommitsOnlyRealNonBlankChanges) {
    struct Case {
        std::u16string edited;
        std::u16string previous;
        // A value is the edited text verbatim, outer blanks included. Blank edits give nothing
        // even over old text, while losing one trailing space, as in "Same text" over "Same text
        // ", is a change.
        std::optional<std::u16string> expected;
    };
    const Case cases[] = {
        {u"Same text ", u"Same text ", std::nullopt},
        {u"", u"", std::nullopt},
        {u" ", u"Old text", std::nullopt},
        {u"", u"Old text", std::nullopt},
        {u" \n\t\u00A0\u3000\u2028\u0085", u"Old text", std::nullopt},
        // Canonically equivalent spellings are the same text.
        {u"Cafe\u0301 ", u"Café ", std::nullopt},
        {u"\u212Bngstr\u00F6m", u"A\u030Angstro\u0308m", std::nullopt},
        {u"  New words \n", u"Old text", u"  New words \n"},
        {u"Same text", u"Same text ", u"Same text"},
        {u"Café", u"Cafe", u"Café"},
        {u"Old text", u"", u"Old text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranscriptEditPolicy::committedText(c.edited, c.previous), c.expected)
            << ::testing::PrintToString(c.edited) << " over "
            << ::testing::PrintToString(c.previous);
    }
}

} // namespace
} // namespace tolvan
