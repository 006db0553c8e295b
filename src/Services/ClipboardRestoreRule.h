#pragma once

#include "Core/TakeRecords.h"
#include "Services/PlatformClipboardSnapshot.h"

#include <optional>

namespace tolvan {

// "Keep my clipboard": the earlier contents come back only after the paste went out, and only
// when they could be read. After a copied-only take the text stays, or it would be lost.
bool restoresClipboard(bool keepClipboard, const std::optional<ClipboardContents>& before,
                       Delivery::Kind delivered);

} // namespace tolvan
