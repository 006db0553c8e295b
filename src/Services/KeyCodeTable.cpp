#include "Services/KeyCodeTable.h"

#include <algorithm>
#include <iterator>

namespace tolvan::KeyCodeTable {

namespace {

struct Key {
    uint32_t keyCode;
    Qt::Key key;
    // What the key produces with Shift when that is a different Qt key.
    std::optional<Qt::Key> shiftedKey;
    const char* fixedName;
};

// clang-format off
const Key keys[] = {
    {0, Qt::Key_A, {}, nullptr},
    {1, Qt::Key_S, {}, nullptr},
    {2, Qt::Key_D, {}, nullptr},
    {3, Qt::Key_F, {}, nullptr},
    {4, Qt::Key_H, {}, nullptr},
    {5, Qt::Key_G, {}, nullptr},
    {6, Qt::Key_Z, {}, nullptr},
    {7, Qt::Key_X, {}, nullptr},
    {8, Qt::Key_C, {}, nullptr},
    {9, Qt::Key_V, {}, nullptr},
    {11, Qt::Key_B, {}, nullptr},
    {12, Qt::Key_Q, {}, nullptr},
    {13, Qt::Key_W, {}, nullptr},
    {14, Qt::Key_E, {}, nullptr},
    {15, Qt::Key_R, {}, nullptr},
    {16, Qt::Key_Y, {}, nullptr},
    {17, Qt::Key_T, {}, nullptr},
    {18, Qt::Key_1, Qt::Key_Exclam, nullptr},
    {19, Qt::Key_2, Qt::Key_At, nullptr},
    {20, Qt::Key_3, Qt::Key_NumberSign, nullptr},
    {21, Qt::Key_4, Qt::Key_Dollar, nullptr},
    {22, Qt::Key_6, Qt::Key_AsciiCircum, nullptr},
    {23, Qt::Key_5, Qt::Key_Percent, nullptr},
    {24, Qt::Key_Equal, Qt::Key_Plus, nullptr},
    {25, Qt::Key_9, Qt::Key_ParenLeft, nullptr},
    {26, Qt::Key_7, Qt::Key_Ampersand, nullptr},
    {27, Qt::Key_Minus, Qt::Key_Underscore, nullptr},
    {28, Qt::Key_8, Qt::Key_Asterisk, nullptr},
    {29, Qt::Key_0, Qt::Key_ParenRight, nullptr},
    {30, Qt::Key_BracketRight, Qt::Key_BraceRight, nullptr},
    {31, Qt::Key_O, {}, nullptr},
    {32, Qt::Key_U, {}, nullptr},
    {33, Qt::Key_BracketLeft, Qt::Key_BraceLeft, nullptr},
    {34, Qt::Key_I, {}, nullptr},
    {35, Qt::Key_P, {}, nullptr},
    {36, Qt::Key_Return, {}, "Return"},
    {37, Qt::Key_L, {}, nullptr},
    {38, Qt::Key_J, {}, nullptr},
    {39, Qt::Key_Apostrophe, Qt::Key_QuoteDbl, nullptr},
    {40, Qt::Key_K, {}, nullptr},
    {41, Qt::Key_Semicolon, Qt::Key_Colon, nullptr},
    {42, Qt::Key_Backslash, Qt::Key_Bar, nullptr},
    {43, Qt::Key_Comma, Qt::Key_Less, nullptr},
    {44, Qt::Key_Slash, Qt::Key_Question, nullptr},
    {45, Qt::Key_N, {}, nullptr},
    {46, Qt::Key_M, {}, nullptr},
    {47, Qt::Key_Period, Qt::Key_Greater, nullptr},
    // Qt reports Shift+Tab as a key of its own.
    {48, Qt::Key_Tab, Qt::Key_Backtab, "Tab"},
    {49, Qt::Key_Space, {}, "Space"},
    {50, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde, nullptr},
    {51, Qt::Key_Backspace, {}, "Delete"},
    {53, Qt::Key_Escape, {}, "Esc"},
    {96, Qt::Key_F5, {}, "F5"},
    {97, Qt::Key_F6, {}, "F6"},
    {98, Qt::Key_F7, {}, "F7"},
    {99, Qt::Key_F3, {}, "F3"},
    {100, Qt::Key_F8, {}, "F8"},
    {101, Qt::Key_F9, {}, "F9"},
    {103, Qt::Key_F11, {}, "F11"},
    {109, Qt::Key_F10, {}, "F10"},
    {111, Qt::Key_F12, {}, "F12"},
    // Forward delete has no name of its own: it is named by its code.
    {117, Qt::Key_Delete, {}, nullptr},
    {118, Qt::Key_F4, {}, "F4"},
    {120, Qt::Key_F2, {}, "F2"},
    {122, Qt::Key_F1, {}, "F1"},
    {123, Qt::Key_Left, {}, "←"},
    {124, Qt::Key_Right, {}, "→"},
    {125, Qt::Key_Down, {}, "↓"},
    {126, Qt::Key_Up, {}, "↑"},
};
// clang-format on

const Key* byKeyCode(uint32_t keyCode) {
    const auto found = std::ranges::find(keys, keyCode, &Key::keyCode);
    return found == std::end(keys) ? nullptr : found;
}

} // namespace

std::optional<uint32_t> keyCode(int qtKey) {
    const auto found = std::ranges::find_if(
        keys, [qtKey](const Key& key) { return key.key == qtKey || key.shiftedKey == qtKey; });
    if (found == std::end(keys)) {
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

std::optional<QString> fixedName(uint32_t keyCode) {
    const Key* key = byKeyCode(keyCode);
    if (key == nullptr || key->fixedName == nullptr) {
        return std::nullopt;
    }
    return QString::fromUtf8(key->fixedName);
}

} // namespace tolvan::KeyCodeTable
