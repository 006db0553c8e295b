#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvan::TranscriptEditPolicy {

// The text to store after a hand edit, or nothing when the edit changes nothing or is blank.
std::optional<std::u16string> committedText(std::u16string_view edited,
                                            std::u16string_view previous);

} // namespace tolvan::TranscriptEditPolicy
