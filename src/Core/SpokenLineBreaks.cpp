#include "Core/SpokenLineBreaks.h"

#include "Core/TextRules.h"

#include <unicode/uregex.h>

namespace tolvan {

namespace {

const icu::UnicodeString kPunctuation(u"[,.!?;:]");

struct Command {
    const char16_t* words;
    const char16_t* replacement;
};

constexpr Command kCommands[] = {
    {u"new[ \\t]+paragraph", u"\n\n"},
    {u"new[ \\t]+line", u"\n"},
};

icu::UnicodeString commandPattern(const Command& command, bool isPunctuated) {
    const icu::UnicodeString words = icu::UnicodeString(u"\\b") + command.words + u"\\b";
    if (!isPunctuated) {
        return icu::UnicodeString(u"[ \\t]*") + words + u"[ \\t]*";
    }
    // Looks behind rather than consuming the mark before, so that "New line. New line." finds
    // the second command after the first one took its full stop.
    return icu::UnicodeString(u"(?:^|(?<=") + kPunctuation + u"|\\n))[ \\t]*" + words +
           u"[ \\t]*(?:" + kPunctuation + u"+[ \\t]*|$)";
}

} // namespace

std::u16string replacingSpokenLineBreaks(std::u16string_view text) {
    const bool isPunctuated = text.find_first_of(u",.!?;:") != std::u16string_view::npos;
    icu::UnicodeString result = text::toIcu(text);
    for (const Command& command : kCommands) {
        if (auto replaced = text::replacingMatches(result, commandPattern(command, isPunctuated),
                                                   icu::UnicodeString(command.replacement),
                                                   UREGEX_CASE_INSENSITIVE)) {
            result = std::move(*replaced);
        }
    }
    return text::fromIcu(result);
}

} // namespace tolvan
