/*
 * Checks the two lookups that turn a stored shortcut into what X11 understands: a key code into a
 * keysym, and a Carbon modifier mask into an X modifier mask. Fixed pairs pin both results, and a
 * sweep over the key code table catches a key that one table has and the other lacks.
 */
#include "Linux/X11KeyMapping.h"

#include "Services/KeyCodeTable.h"

#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>

namespace X11KeyMapping = tolvan::X11KeyMapping;

namespace {

TEST(X11KeyMapping, StoredKeyCodesBecomeUnshiftedKeysyms) {
    const struct {
        uint32_t keyCode;
        KeySym keysym;
    } cases[] = {
        {0, XK_a},
        {6, XK_z},
        {46, XK_m},
        {18, XK_1},
        {29, XK_0},
        {24, XK_equal},
        {27, XK_minus},
        {30, XK_bracketright},
        {33, XK_bracketleft},
        {39, XK_apostrophe},
        {41, XK_semicolon},
        {42, XK_backslash},
        {43, XK_comma},
        {44, XK_slash},
        {47, XK_period},
        {50, XK_grave},
        {36, XK_Return},
        {48, XK_Tab},
        {49, XK_space},
        {51, XK_BackSpace},
        {117, XK_Delete},
        {53, XK_Escape},
        {122, XK_F1},
        {120, XK_F2},
        {99, XK_F3},
        {118, XK_F4},
        {96, XK_F5},
        {97, XK_F6},
        {98, XK_F7},
        {100, XK_F8},
        {101, XK_F9},
        {109, XK_F10},
        {103, XK_F11},
        {111, XK_F12},
        {123, XK_Left},
        {124, XK_Right},
        {125, XK_Down},
        {126, XK_Up},
        {10, NoSymbol},
        {200, NoSymbol},
    };
    for (const auto& c : cases) {
        // The last two rows, 10 and 200, expect NoSymbol, the answer for a code without a mapping.
        EXPECT_EQ(X11KeyMapping::keysym(c.keyCode), c.keysym) << "key code " << c.keyCode;
    }
}

TEST(X11KeyMapping, EveryKeyOfTheTableHasAKeysym) {
    // Starts at 0 because 0 is a real key code, that of XK_a.
    for (uint32_t code = 0; code < 256; ++code) {
        if (tolvan::KeyCodeTable::qtKey(code)) {
            EXPECT_NE(X11KeyMapping::keysym(code), static_cast<KeySym>(NoSymbol))
                << "key code " << code;
        }
    }
}

TEST(X11KeyMapping, CarbonMasksBecomeXModifierMasks) {
    const struct {
        uint32_t carbon;
        unsigned int mask;
    } cases[] = {
        {0, 0},
        {256, Mod4Mask},
        {512, ShiftMask},
        {2048, Mod1Mask},
        {4096, ControlMask},
        {4096 | 512, ControlMask | ShiftMask},
        {256 | 512 | 2048 | 4096, Mod4Mask | ShiftMask | Mod1Mask | ControlMask},
        // Bits that are no modifier of a shortcut stay out.
        {1 | 1024 | 8192, 0},
    };
    for (const auto& c : cases) {
        // The combined row 4096 | 512 = 4608 must give both masks, while 1 | 1024 | 8192 = 9217
        // must give 0 rather than fail the whole lookup.
        EXPECT_EQ(X11KeyMapping::modifierMask(c.carbon), c.mask) << "Carbon mask " << c.carbon;
    }
}

} // namespace
