#include "Core/SpokenLineBreaks.h"

#include "Core/TextRules.h"

#include <unicode/uregex.h>

namespace tolvan {

namespace {

const icu::UnicodeString kPunctuation(u"[,.!?;:]");

struct Command {
    const char16_t* words;
    char16_t mark;
};

constexpr Command kCommands[] = {
    {u"new[ \\t]+paragraph", kSpokenParagraph},
    {u"new[ \\t]+line", kSpokenLineBreak},
};

icu::UnicodeString commandPattern(const Command& command, bool isPunctuated) {
    const icu::UnicodeString words = icu::UnicodeString(u"\\b") + command.words + u"\\b";
    if (!isPunctuated) {
        return words;
    }
    // Looks behind rather than consuming the mark before, and leaves the space after, so that
    // in "New line. New line." the second command still finds its mark and space before it.
    return icu::UnicodeString(u"(?:^|(?<=") + kPunctuation + u"|[\\uE000\\uE001]))[ \\t]*" + words +
           u"[ \\t]*(?:" + kPunctuation + u"+|$)";
}

} // namespace

std::u16string markingSpokenLineBreaks(std::u16string_view text) {
    const bool isPunctuated = text.find_first_of(u",.!?;:") != std::u16string_view::npos;
    icu::UnicodeString result = text::toIcu(text);
    for (const Command& command : kCommands) {
        if (auto replaced =
                text::replacingMatches(result, commandPattern(command, isPunctuated),
                                       icu::UnicodeString(command.mark), UREGEX_CASE_INSENSITIVE)) {
            result = std::move(*replaced);
        }
    }
    // The spaces that stood around the words go with them.
    if (auto tightened =
            text::replacingMatches(result, icu::UnicodeString(u"[ \\t]*([\\uE000\\uE001])[ \\t]*"),
                                   icu::UnicodeString(u"$1"))) {
        result = std::move(*tightened);
    }
    return text::fromIcu(result);
}

std::u16string writingOutLineBreaks(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        if (c == kSpokenLineBreak) {
            result += u'\n';
        } else if (c == kSpokenParagraph) {
            result += u"\n\n";
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace tolvan
