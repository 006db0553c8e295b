/*
 * Checks the mapping between numeric key codes and Qt keys in both directions. Fixed pairs pin the
 * numbering, a sweep over one byte's range tests the round trip, and the last two tests cover keys
 * that share a code and inputs that have no counterpart.
 */
#include "Services/KeyCodeTable.h"

#include <gtest/gtest.h>

#include <optional>

namespace KeyCodeTable = tolvan::KeyCodeTable;

namespace {

struct KeyCase {
    uint32_t keyCode;
    Qt::Key key;
};

// Key codes number positions on a US keyboard, not characters.
TEST(KeyCodeTable, KeyCodesAreTheStoredNumbering) {
    // Fixed pairs catch what the round trip below can't: if codes 0 and 1 were swapped in both
    // directions, each would still come back from its key.
    const KeyCase cases[] = {
        {0, Qt::Key_A},
        {1, Qt::Key_S},
        {6, Qt::Key_Z},
        {12, Qt::Key_Q},
        {16, Qt::Key_Y},
        {46, Qt::Key_M},
        {18, Qt::Key_1},
        {22, Qt::Key_6},
        {23, Qt::Key_5},
        {29, Qt::Key_0},
        {24, Qt::Key_Equal},
        {27, Qt::Key_Minus},
        {30, Qt::Key_BracketRight},
        {33, Qt::Key_BracketLeft},
        {39, Qt::Key_Apostrophe},
        {41, Qt::Key_Semicolon},
        {42, Qt::Key_Backslash},
        {43, Qt::Key_Comma},
        {44, Qt::Key_Slash},
        {47, Qt::Key_Period},
        {50, Qt::Key_QuoteLeft},
        {36, Qt::Key_Return},
        {48, Qt::Key_Tab},
        {49, Qt::Key_Space},
        {51, Qt::Key_Backspace},
        {53, Qt::Key_Escape},
        {117, Qt::Key_Delete},
        {122, Qt::Key_F1},
        {111, Qt::Key_F12},
        {123, Qt::Key_Left},
        {126, Qt::Key_Up},
    };
    for (const KeyCase& c : cases) {
        // Both directions must agree, so each row needs the key that qtKey picks for the code: 24
        // belongs with Key_Equal here, although Key_Plus leads to 24 as well.
        EXPECT_EQ(KeyCodeTable::qtKey(c.keyCode), c.key) << "key code " << c.keyCode;
        EXPECT_EQ(KeyCodeTable::keyCode(c.key), c.keyCode) << "key code " << c.keyCode;
    }
}

TEST(KeyCodeTable, EveryKeyCodeComesBackFromItsKey) {
    for (uint32_t code = 0; code < 256; ++code) {
        // Codes without a key are skipped. Two codes in this range that gave the same key would
        // fail, because keyCode can return only one of them.
        if (const std::optional<Qt::Key> key = KeyCodeTable::qtKey(code)) {
            EXPECT_EQ(KeyCodeTable::keyCode(*key), code) << "key code " << code;
        }
    }
}

TEST(KeyCodeTable, ShiftedSymbolsBelongToTheirUnshiftedKey) {
    // Only keyCode is checked, since the way back gives the unshifted key: Key_Exclam leads to 18,
    // but 18 leads to Key_1. Key_Backtab is what Qt reports for Shift+Tab, hence the code of Tab.
    const KeyCase cases[] = {
        {18, Qt::Key_Exclam},     {19, Qt::Key_At},         {20, Qt::Key_NumberSign},
        {21, Qt::Key_Dollar},     {23, Qt::Key_Percent},    {22, Qt::Key_AsciiCircum},
        {26, Qt::Key_Ampersand},  {28, Qt::Key_Asterisk},   {25, Qt::Key_ParenLeft},
        {29, Qt::Key_ParenRight}, {27, Qt::Key_Underscore}, {24, Qt::Key_Plus},
        {33, Qt::Key_BraceLeft},  {30, Qt::Key_BraceRight}, {42, Qt::Key_Bar},
        {41, Qt::Key_Colon},      {39, Qt::Key_QuoteDbl},   {43, Qt::Key_Less},
        {47, Qt::Key_Greater},    {44, Qt::Key_Question},   {50, Qt::Key_AsciiTilde},
        {48, Qt::Key_Backtab},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(KeyCodeTable::keyCode(c.key), c.keyCode) << "Qt key " << c.key;
    }
}

TEST(KeyCodeTable, ModifiersAndKeysOutsideTheTableHaveNoCode) {
    // Key_Enter is the keypad's key in Qt, distinct from Key_Return, which has code 36.
    for (const Qt::Key key :
         {Qt::Key_Alt, Qt::Key_Control, Qt::Key_Shift, Qt::Key_Meta, Qt::Key_CapsLock, Qt::Key_Home,
          Qt::Key_Enter, Qt::Key_F13, Qt::Key_unknown}) {
        EXPECT_EQ(KeyCodeTable::keyCode(key), std::nullopt) << "Qt key " << key;
    }
    // Code 52 is a gap between the mapped 51 and 53, and the last value is the largest uint32_t,
    // far beyond the sweep above.
    for (const uint32_t code : {10u, 52u, 54u, 55u, 102u, 115u, 127u, 4294967295u}) {
        EXPECT_EQ(KeyCodeTable::qtKey(code), std::nullopt) << "key code " << code;
    }
}

} // namespace
