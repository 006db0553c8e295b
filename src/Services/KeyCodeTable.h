#pragma once

#include <Qt>

#include <cstdint>
#include <optional>

// The keys a dictation shortcut can use, by the virtual key codes the settings store (the
// hardware-independent numbering where 49 is the Space bar), with the Qt keys they produce.
namespace tolvan::KeyCodeTable {

// The key code of the key that produces a Qt key, shifted (US layout) or not; nothing for a key
// outside the table, such as a modifier key alone.
std::optional<uint32_t> keyCode(int qtKey);

// The Qt key a key code produces without Shift; nothing for a code outside the table.
std::optional<Qt::Key> qtKey(uint32_t keyCode);

} // namespace tolvan::KeyCodeTable
