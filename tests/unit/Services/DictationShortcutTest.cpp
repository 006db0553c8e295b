/*
 * Checks how a DictationShortcut is built from a key code with a modifier mask, from stored text
 * and from a Qt key event, and that input the hot key cannot use gives std::nullopt. The plain
 * tests cover the label, the refused codes and masks, and the way through portableText and back.
 * The key event cases run through one parameterized test, whose table pairs a Qt key and its
 * modifiers with the shortcut expected. Nothing is shared between tests but the four modifier
 * constants and the helper that builds expected values.
 */
#include "Services/DictationShortcut.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace tolvan {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DictationShortcut. Without it a failed comparison would not show the code, mask and label in
// this form, for example {2, 4096, Ctrl+D}.
void PrintTo(const DictationShortcut& shortcut, std::ostream* out) {
    *out << "{" << shortcut.keyCode << ", " << shortcut.carbonModifiers << ", "
         << shortcut.label.toStdString() << "}";
}
} // namespace tolvan

using tolvan::DictationShortcut;

namespace {

// Short names for the class's own masks, so the tables below follow the class while the next test
// pins the numbers.
constexpr uint32_t command = DictationShortcut::commandModifier;
constexpr uint32_t shift = DictationShortcut::shiftModifier;
constexpr uint32_t option = DictationShortcut::optionModifier;
constexpr uint32_t control = DictationShortcut::controlModifier;

// The masks are compared with literals because the other tests use the constants on both sides and
// would still pass if a value moved. The literals 4608 and 256 in the key event table rely on
// these numbers too.
TEST(DictationShortcut, ModifierMasksKeepTheirValues) {
    EXPECT_EQ(command, 256u);
    EXPECT_EQ(shift, 512u);
    EXPECT_EQ(option, 2048u);
    EXPECT_EQ(control, 4096u);
}

// The order in the label is fixed as Meta, Ctrl, Alt, Shift, however the mask was put together:
// shift | option gives Alt+Shift+D.
TEST(DictationShortcut, TheLabelIsQtsTextForTheKeySequence) {
    const struct {
        uint32_t keyCode;
        uint32_t modifiers;
        const char* label;
    } cases[] = {
        {49, control | option, "Ctrl+Alt+Space"},
        {2, control, "Ctrl+D"},
        {2, option, "Alt+D"},
        {2, shift, "Shift+D"},
        {2, command, "Meta+D"},
        {2, command | option | control, "Meta+Ctrl+Alt+D"},
        {2, command | shift, "Meta+Shift+D"},
        {2, shift | option, "Alt+Shift+D"},
        {2, command | shift | option | control, "Meta+Ctrl+Alt+Shift+D"},
        // Keys without a visible character, by the names desktop settings use.
        {36, control, "Ctrl+Return"},
        {48, control, "Ctrl+Tab"},
        {51, control, "Ctrl+Backspace"},
        {117, control, "Ctrl+Del"},
        {53, control, "Ctrl+Esc"},
        {122, control, "Ctrl+F1"},
        {111, control, "Ctrl+F12"},
        {123, control, "Ctrl+Left"},
        {126, control, "Ctrl+Up"},
        // A symbol key is named by what it types unshifted, also with Shift held.
        {18, shift, "Shift+1"},
        {50, option, "Alt+`"},
        {41, control, "Ctrl+;"},
    };
    for (const auto& c : cases) {
        const std::optional<DictationShortcut> shortcut =
            DictationShortcut::fromKeyCode(c.keyCode, c.modifiers);
        // Ends the whole test at the first code that gives no shortcut, since the next line
        // dereferences it. A wrong label lets the remaining cases run.
        ASSERT_TRUE(shortcut) << "key code " << c.keyCode;
        EXPECT_EQ(shortcut->label, QString::fromUtf8(c.label)) << "key code " << c.keyCode;
    }
}

// Code 10 and the largest uint32_t are refused even with a good modifier, so a lookup must cope
// with codes far outside its table. A mask of 0 is refused, and so is one unknown bit, whether
// alone (1024) or beside a known one (4096 | 1 = 4097).
TEST(DictationShortcut, OnlyATableKeyWithKnownModifiersIsAShortcut) {
    EXPECT_EQ(DictationShortcut::fromKeyCode(10, control), std::nullopt);
    EXPECT_EQ(DictationShortcut::fromKeyCode(4294967295u, control), std::nullopt);
    EXPECT_EQ(DictationShortcut::fromKeyCode(2, 0), std::nullopt);
    EXPECT_EQ(DictationShortcut::fromKeyCode(2, control | 1), std::nullopt);
    EXPECT_EQ(DictationShortcut::fromKeyCode(2, 1024), std::nullopt);
}

// Tries codes 0 to 255 with four modifier sets and skips the codes that give no shortcut, so a key
// added in that range is covered without a change here.
TEST(DictationShortcut, EveryShortcutReadsBackFromItsStoredText) {
    int checked = 0;
    for (uint32_t code = 0; code < 256; ++code) {
        for (const uint32_t modifiers :
             {control, shift, command | option, control | shift | option | command}) {
            const std::optional<DictationShortcut> shortcut =
                DictationShortcut::fromKeyCode(code, modifiers);
            if (!shortcut) {
                continue;
            }
            ++checked;
            EXPECT_EQ(DictationShortcut::fromPortableText(shortcut->portableText()), shortcut)
                << shortcut->portableText().toStdString();
        }
    }
    // Without this the test would pass with nothing compared if fromKeyCode refused every code.
    EXPECT_GT(checked, 0);
}

// The texts fail in different ways: nothing at all, a key without a modifier, a key that is not
// offered, two chords in a row, a modifier without a key, and names that are not known.
TEST(DictationShortcut, StoredTextTheHotKeyCannotUseIsNoShortcut) {
    for (const char* text : {"", "Space", "Ctrl+Home", "Ctrl+A, Ctrl+B", "Ctrl+", "Hyper+A",
                             "Ctrl+Nonsense", "Ctrl+Alt"}) {
        EXPECT_EQ(DictationShortcut::fromPortableText(QString::fromUtf8(text)), std::nullopt)
            << text;
    }
}

// One key event and the shortcut it should give, with std::nullopt for an event that must be
// refused. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct EventCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<DictationShortcut> expected;
};

// Shows a parameter by its name in GoogleTest's output in place of its raw bytes.
void PrintTo(const EventCase& c, std::ostream* out) {
    *out << c.name;
}

class ShortcutFromKeyEvent : public testing::TestWithParam<EventCase> {};

TEST_P(ShortcutFromKeyEvent, BuildsTheStoredShortcutOrNothing) {
    const EventCase& c = GetParam();
    EXPECT_EQ(DictationShortcut::fromKeyEvent(c.key, c.modifiers), c.expected);
}

// Fills in the expected value directly, without fromKeyCode, so a fault in that lookup cannot hide
// in both sides of the comparison.
DictationShortcut shortcut(uint32_t keyCode, uint32_t modifiers, const char* label) {
    return {keyCode, modifiers, QString::fromUtf8(label)};
}

// Qt's Control, Alt, Shift and Meta map to control, option, shift and command, so Control with
// Shift gives 4096 + 512 = 4608. Qt reports Shift+Tab as Key_Backtab, which must still end at code
// 48, the code of Tab. The keypad flag makes a digit unusable even when Alt is held.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, ShortcutFromKeyEvent,
    testing::Values(
        EventCase{"ShiftA", Qt::Key_A, Qt::ShiftModifier, shortcut(0, shift, "Shift+A")},
        EventCase{"ControlOptionSpaceIsTheDefault", Qt::Key_Space,
                  Qt::ControlModifier | Qt::AltModifier, DictationShortcut::defaultShortcut()},
        EventCase{"ControlShiftF1", Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier,
                  shortcut(122, 4608, "Ctrl+Shift+F1")},
        EventCase{"CommandLeftArrow", Qt::Key_Left, Qt::MetaModifier,
                  shortcut(123, 256, "Meta+Left")},
        EventCase{"ControlOptionCommandD", Qt::Key_D,
                  Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
                  shortcut(2, control | option | command, "Meta+Ctrl+Alt+D")},
        // Shift turns the 1 key into "!": the key code and name stay the 1 key's.
        EventCase{"ShiftOne", Qt::Key_Exclam, Qt::ShiftModifier, shortcut(18, shift, "Shift+1")},
        EventCase{"OptionShiftTab", Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier,
                  shortcut(48, option | shift, "Alt+Shift+Tab")},
        EventCase{"ControlBackspace", Qt::Key_Backspace, Qt::ControlModifier,
                  shortcut(51, control, "Ctrl+Backspace")},
        EventCase{"ControlForwardDelete", Qt::Key_Delete, Qt::ControlModifier,
                  shortcut(117, control, "Ctrl+Del")},
        EventCase{"OptionGrave", Qt::Key_QuoteLeft, Qt::AltModifier, shortcut(50, option, "Alt+`")},
        EventCase{"CommandEsc", Qt::Key_Escape, Qt::MetaModifier,
                  shortcut(53, command, "Meta+Esc")},
        EventCase{"OptionSeven", Qt::Key_7, Qt::AltModifier, shortcut(26, option, "Alt+7")},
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
