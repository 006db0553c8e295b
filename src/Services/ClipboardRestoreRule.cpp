/*
 * Allows the earlier clipboard contents back only when the option, a readable snapshot and a paste
 * come together.
 */
#include "Services/ClipboardRestoreRule.h"

namespace tolvan {

bool restoresClipboard(bool keepClipboard, const std::optional<ClipboardContents>& before,
                       Delivery::Kind delivered) {
    return keepClipboard && before.has_value() && delivered == Delivery::Kind::pasted;
}

} // namespace tolvan
