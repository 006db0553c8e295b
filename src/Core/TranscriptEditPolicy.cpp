#include "Core/TranscriptEditPolicy.h"

#include "Core/TextRules.h"

namespace tolvan::TranscriptEditPolicy {

std::optional<std::u16string> committedText(std::u16string_view edited,
                                            std::u16string_view previous) {
    if (text::canonicallyEqual(text::toIcu(edited), text::toIcu(previous))) {
        return std::nullopt;
    }
    // Only the emptiness test trims: a committed edit keeps its own surrounding white space.
    if (text::trimmingWhiteSpaceAndNewlines(edited).empty()) {
        return std::nullopt;
    }
    return std::u16string(edited);
}

} // namespace tolvan::TranscriptEditPolicy
