/*
 * Translates between stored key codes and Qt keys by searching one fixed table in either
 * direction. Going from a Qt key, a row matches by its plain or its shifted key; going from a
 * code, the plain key comes back. A round trip therefore drops Shift: Key_Exclam gives 18, and 18
 * gives Key_1.
 */
#include "Services/KeyCodeTable.h"

#include <algorithm>
#include <iterator>

namespace tolvan::KeyCodeTable {

namespace {

// One row of the table. Codes and Qt keys each appear in a single row, so the order of the rows
// does not affect a lookup; a new row must keep it that way.
struct Key {
    uint32_t keyCode;
    Qt::Key key;
    // What the key produces with Shift when that is a different Qt key.
    std::optional<Qt::Key> shiftedKey;
};

// clang-format off
const Key keys[] = {
    {0, Qt::Key_A, {}},
    {1, Qt::Key_S, {}},
    {2, Qt::Key_D, {}},
    {3, Qt::Key_F, {}},
    {4, Qt::Key_H, {}},
    {5, Qt::Key_G, {}},
    {6, Qt::Key_Z, {}},
    {7, Qt::Key_X, {}},
    {8, Qt::Key_C, {}},
    {9, Qt::Key_V, {}},
    {11, Qt::Key_B, {}},
    {12, Qt::Key_Q, {}},
    {13, Qt::Key_W, {}},
    {14, Qt::Key_E, {}},
    {15, Qt::Key_R, {}},
    {16, Qt::Key_Y, {}},
    {17, Qt::Key_T, {}},
    {18, Qt::Key_1, Qt::Key_Exclam},
    {19, Qt::Key_2, Qt::Key_At},
    {20, Qt::Key_3, Qt::Key_NumberSign},
    {21, Qt::Key_4, Qt::Key_Dollar},
    {22, Qt::Key_6, Qt::Key_AsciiCircum},
    {23, Qt::Key_5, Qt::Key_Percent},
    {24, Qt::Key_Equal, Qt::Key_Plus},
    {25, Qt::Key_9, Qt::Key_ParenLeft},
    {26, Qt::Key_7, Qt::Key_Ampersand},
    {27, Qt::Key_Minus, Qt::Key_Underscore},
    {28, Qt::Key_8, Qt::Key_Asterisk},
    {29, Qt::Key_0, Qt::Key_ParenRight},
    {30, Qt::Key_BracketRight, Qt::Key_BraceRight},
    {31, Qt::Key_O, {}},
    {32, Qt::Key_U, {}},
    {33, Qt::Key_BracketLeft, Qt::Key_BraceLeft},
    {34, Qt::Key_I, {}},
    {35, Qt::Key_P, {}},
    {36, Qt::Key_Return, {}},
    {37, Qt::Key_L, {}},
    {38, Qt::Key_J, {}},
    {39, Qt::Key_Apostrophe, Qt::Key_QuoteDbl},
    {40, Qt::Key_K, {}},
    {41, Qt::Key_Semicolon, Qt::Key_Colon},
    {42, Qt::Key_Backslash, Qt::Key_Bar},
    {43, Qt::Key_Comma, Qt::Key_Less},
    {44, Qt::Key_Slash, Qt::Key_Question},
    {45, Qt::Key_N, {}},
    {46, Qt::Key_M, {}},
    {47, Qt::Key_Period, Qt::Key_Greater},
    // Qt reports Shift+Tab as a key of its own.
    {48, Qt::Key_Tab, Qt::Key_Backtab},
    {49, Qt::Key_Space, {}},
    {50, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde},
    {51, Qt::Key_Backspace, {}},
    {53, Qt::Key_Escape, {}},
    {96, Qt::Key_F5, {}},
    {97, Qt::Key_F6, {}},
    {98, Qt::Key_F7, {}},
    {99, Qt::Key_F3, {}},
    {100, Qt::Key_F8, {}},
    {101, Qt::Key_F9, {}},
    {103, Qt::Key_F11, {}},
    {109, Qt::Key_F10, {}},
    {111, Qt::Key_F12, {}},
    {117, Qt::Key_Delete, {}},
    {118, Qt::Key_F4, {}},
    {120, Qt::Key_F2, {}},
    {122, Qt::Key_F1, {}},
    {123, Qt::Key_Left, {}},
    {124, Qt::Key_Right, {}},
    {125, Qt::Key_Down, {}},
    {126, Qt::Key_Up, {}},
};
// clang-format on

const Key* byKeyCode(uint32_t keyCode) {
    // The codes have gaps (10 and 52, for example), so the row is searched for by its code; the
    // code is not an index into the table.
    const auto found = std::ranges::find(keys, keyCode, &Key::keyCode);
    // The table is a constant array that lives as long as the program, so the pointer stays valid
    // for the caller.
    return found == std::end(keys) ? nullptr : found;
}

} // namespace

std::optional<uint32_t> keyCode(int qtKey) {
    // An empty shiftedKey equals no key, so rows without one match by their plain key alone.
    // Key_Backtab finds the Tab row through its shifted key and gives 48.
    const auto found = std::ranges::find_if(
        keys, [qtKey](const Key& key) { return key.key == qtKey || key.shiftedKey == qtKey; });
    if (found == std::end(keys)) {
        // Nothing, not 0, stands for a missing key, because 0 is the code of the A key.
        return std::nullopt;
    }
    return found->keyCode;
}

std::optional<Qt::Key> qtKey(uint32_t keyCode) {
    const Key* key = byKeyCode(keyCode);
    if (key == nullptr) {
        return std::nullopt;
    }
    return key->key;
}

} // namespace tolvan::KeyCodeTable
