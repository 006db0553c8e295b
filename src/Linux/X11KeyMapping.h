#pragma once

#include <cstdint>

// Stored shortcuts keep their virtual key codes and Carbon masks; X11 grabs keysyms with its own
// modifier masks.
namespace tolvan::X11KeyMapping {

// The X keysym (unshifted) of a stored key code; 0 (NoSymbol) for a code outside the key table.
unsigned long keysym(uint32_t keyCode);

// The X modifier mask of a Carbon mask: option is Alt (Mod1), command is Super (Mod4).
unsigned int modifierMask(uint32_t carbonModifiers);

} // namespace tolvan::X11KeyMapping
