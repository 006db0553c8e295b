#include "Services/DictationShortcut.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace tolvan {
void PrintTo(const DictationShortcut& shortcut, std::ostream* out) {
    *out << "{" << shortcut.keyCode << ", " << shortcut.carbonModifiers << ", "
         << shortcut.label.toStdString() << "}";
}
} // namespace tolvan

using tolvan::DictationShortcut;

namespace {

constexpr uint32_t command = DictationShortcut::commandModifier;
constexpr uint32_t shift = DictationShortcut::shiftModifier;
constexpr uint32_t option = DictationShortcut::optionModifier;
constexpr uint32_t control = DictationShortcut::controlModifier;

TEST(DictationShortcut, CarbonMasksAreTheStoredOnes) {
    EXPECT_EQ(command, 256u);
    EXPECT_EQ(shift, 512u);
    EXPECT_EQ(option, 2048u);
    EXPECT_EQ(control, 4096u);
}

struct NameCase {
    uint32_t keyCode;
    const char* characters;
    const char* name;
};

TEST(DictationShortcut, KeysWithoutVisibleCharactersHaveFixedNames) {
    // The characters these keys type do not matter: the fixed name wins.
    const NameCase cases[] = {
        {36, "\r", "Return"}, {48, "\t", "Tab"}, {49, " ", "Space"}, {51, "\b", "Delete"},
        {53, "\x1b", "Esc"},  {122, "", "F1"},   {120, "", "F2"},    {99, "", "F3"},
        {118, "", "F4"},      {96, "", "F5"},    {97, "", "F6"},     {98, "", "F7"},
        {100, "", "F8"},      {101, "", "F9"},   {109, "", "F10"},   {103, "", "F11"},
        {111, "", "F12"},     {123, "", "←"},    {124, "", "→"},     {125, "", "↓"},
        {126, "", "↑"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(DictationShortcut::keyNameFor(c.keyCode, QString::fromUtf8(c.characters)),
                  QString::fromUtf8(c.name))
            << "key code " << c.keyCode;
    }
}

TEST(DictationShortcut, OtherKeysAreNamedByTheirCharactersElseByTheirCode) {
    const NameCase cases[] = {
        {0, "a", "A"},        {0, "A", "A"},        {18, "1", "1"},
        {18, "!", "!"},       {50, "`", "`"},       {41, ";", ";"},
        {117, "", "Key 117"}, {200, "", "Key 200"}, {10, "", "Key 10"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(DictationShortcut::keyNameFor(c.keyCode, QString::fromUtf8(c.characters)),
                  QString::fromUtf8(c.name))
            << "key code " << c.keyCode << " typing '" << c.characters << "'";
    }
}

TEST(DictationShortcut, LabelPutsModifierSymbolsInFixedOrderBeforeTheKeyName) {
    const struct {
        uint32_t modifiers;
        const char* label;
    } cases[] = {
        {0, "D"},
        {control, "⌃D"},
        {option, "⌥D"},
        {shift, "⇧D"},
        {command, "⌘D"},
        {command | option | control, "⌃⌥⌘D"},
        {command | shift, "⇧⌘D"},
        {shift | option, "⌥⇧D"},
        {command | shift | option | control, "⌃⌥⇧⌘D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DictationShortcut::labelFor(2, QStringLiteral("d"), c.modifiers),
                  QString::fromUtf8(c.label))
            << "modifiers " << c.modifiers;
    }
}

struct EventCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<DictationShortcut> expected;
};

void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.name;
}

class ShortcutFromKeyEvent : public testing::TestWithParam<EventCase> {};

TEST_P(ShortcutFromKeyEvent, BuildsTheStoredShortcutOrNothing) {
    const EventCase& c = GetParam();
    EXPECT_EQ(DictationShortcut::fromKeyEvent(c.key, c.modifiers), c.expected);
}

DictationShortcut shortcut(uint32_t keyCode, uint32_t modifiers, const char* label) {
    return {keyCode, modifiers, QString::fromUtf8(label)};
}

INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ShortcutFromKeyEvent,
    testing::Values(
        EventCase{"ShiftA", Qt::Key_A, Qt::ShiftModifier, shortcut(0, shift, "⇧A")},
        EventCase{"ControlOptionSpaceIsTheDefault", Qt::Key_Space,
                  Qt::ControlModifier | Qt::AltModifier, DictationShortcut::defaultShortcut()},
        EventCase{"ControlShiftF1", Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier,
                  shortcut(122, 4608, "⌃⇧F1")},
        EventCase{"CommandLeftArrow", Qt::Key_Left, Qt::MetaModifier, shortcut(123, 256, "⌘←")},
        EventCase{"ControlOptionCommandD", Qt::Key_D,
                  Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
                  shortcut(2, control | option | command, "⌃⌥⌘D")},
        // Shift turns the 1 key into "!": the key code stays the 1 key's.
        EventCase{"ShiftOne", Qt::Key_Exclam, Qt::ShiftModifier, shortcut(18, shift, "⇧!")},
        EventCase{"OptionShiftTab", Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier,
                  shortcut(48, option | shift, "⌥⇧Tab")},
        EventCase{"ControlBackspace", Qt::Key_Backspace, Qt::ControlModifier,
                  shortcut(51, control, "⌃Delete")},
        EventCase{"ControlForwardDelete", Qt::Key_Delete, Qt::ControlModifier,
                  shortcut(117, control, "⌃Key 117")},
        EventCase{"OptionGrave", Qt::Key_QuoteLeft, Qt::AltModifier, shortcut(50, option, "⌥`")},
        EventCase{"CommandEsc", Qt::Key_Escape, Qt::MetaModifier, shortcut(53, command, "⌘Esc")},
        EventCase{"OptionSeven", Qt::Key_7, Qt::AltModifier, shortcut(26, option, "⌥7")},
        // Neither the keypad nor the group switch counts as a modifier.
        EventCase{"PlainKey", Qt::Key_A, Qt::NoModifier, std::nullopt},
        EventCase{"PlainSpace", Qt::Key_Space, Qt::NoModifier, std::nullopt},
        EventCase{"GroupSwitchOnly", Qt::Key_A, Qt::GroupSwitchModifier, std::nullopt},
        EventCase{"KeypadOnly", Qt::Key_1, Qt::KeypadModifier, std::nullopt},
        // Keys the hot key cannot grab.
        EventCase{"KeypadDigitWithOption", Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier,
                  std::nullopt},
        EventCase{"OptionAlone", Qt::Key_Alt, Qt::AltModifier, std::nullopt},
        EventCase{"ControlHome", Qt::Key_Home, Qt::ControlModifier, std::nullopt},
        EventCase{"OptionLetterOutsideTheTable", Qt::Key_Adiaeresis, Qt::AltModifier,
                  std::nullopt}),
    [](const testing::TestParamInfo<EventCase>& info) { return info.param.name; });

} // namespace
