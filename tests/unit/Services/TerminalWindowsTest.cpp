#include "Services/TerminalWindows.h"

#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using tolvan::AppSettings;
using tolvan::InMemoryPreferencesStore;
using tolvan::isTerminalWindow;
using tolvan::PlatformFocusedWindow;
using tolvan::TerminalPasteChord;
using tolvan::WindowClass;
using PasteChord = tolvan::PlatformKeyboard::PasteChord;

namespace {

struct MatchCase {
    const char* name;
    WindowClass window;
    // Extra names from the user. They add to the built-in ones and do not replace them, as the
    // last row of the table checks.
    QStringList added;
    bool terminal;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.name;
}

// Either name is enough: {"my-shell", "UXTerm"} matches by its class alone. Names are compared
// whole and without regard to case, so "ALACRITTY" matches while "xterm-settings" does not. The
// row with two empty names has a non-empty added list, to show that an empty name matches nothing
// there either.
const MatchCase matchCases[] = {
    {"gnomeTerminal", {"gnome-terminal-server", "Gnome-terminal"}, {}, true},
    {"konsole", {"konsole", "konsole"}, {}, true},
    {"xtermByInstance", {"xterm", "XTerm"}, {}, true},
    {"uxtermByClassOnly", {"my-shell", "UXTerm"}, {}, true},
    {"kitty", {"kitty", "kitty"}, {}, true},
    {"alacrittyInAnyCase", {"Alacritty", "ALACRITTY"}, {}, true},
    {"footAppId", {"foot", "foot"}, {}, true},
    {"tilix", {"tilix", "Tilix"}, {}, true},
    {"terminator", {"terminator", "Terminator"}, {}, true},
    {"xfceTerminal", {"xfce4-terminal", "Xfce4-terminal"}, {}, true},
    {"wezterm", {"org.wezfurlong.wezterm", "org.wezfurlong.wezterm"}, {}, true},
    {"editorIsNoTerminal", {"gedit", "Gedit"}, {}, false},
    {"browserIsNoTerminal", {"Navigator", "firefox-esr"}, {}, false},
    // A name that only contains a terminal's is another program.
    {"noSubstringMatch", {"xterm-settings", "TerminatorConfig"}, {}, false},
    {"emptyClass", {"", ""}, {"cool-term"}, false},
    {"addedByUser", {"cool-term", "Cool-term"}, {"cool-term"}, true},
    {"addedInOtherCase", {"hyper", "Hyper"}, {"HYPER"}, true},
    {"addedListDoesNotDropBuiltIns", {"konsole", "konsole"}, {"cool-term"}, true},
};

class TerminalMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(TerminalMatchTest, KnowsTerminalsByInstanceOrClass) {
    EXPECT_EQ(isTerminalWindow(GetParam().window, GetParam().added), GetParam().terminal);
}

INSTANTIATE_TEST_SUITE_P(Windows, TerminalMatchTest, testing::ValuesIn(matchCases),
                         [](const auto& info) { return std::string(info.param.name); });

class FixedFocusedWindow final : public PlatformFocusedWindow {
public:
    // Reads the field at each call, so a test moves the focus by assigning window. No value stands
    // for a session that names no window.
    std::optional<WindowClass> focusedWindowClass() override { return window; }
    std::optional<WindowClass> window;
};

TEST(TerminalPasteChordTest, PicksTheChordForTheWindowInFocusNowWithTheSettingsListNow) {
    InMemoryPreferencesStore store;
    AppSettings settings(store);
    FixedFocusedWindow focused;
    // One object serves all the expectations below, so an answer remembered from an earlier window
    // or an earlier settings list would fail.
    TerminalPasteChord chord(focused, settings);

    EXPECT_EQ(chord.forFocusedWindow(), PasteChord::controlV) << "no window named";
    focused.window = WindowClass{QStringLiteral("kitty"), QStringLiteral("kitty")};
    EXPECT_EQ(chord.forFocusedWindow(), PasteChord::controlShiftV);
    // Not a built-in terminal, so the first answer is controlV. Once the settings list holds
    // "Cool-Term", the same window gives controlShiftV, again regardless of case.
    focused.window = WindowClass{QStringLiteral("cool-term"), QStringLiteral("Cool-term")};
    EXPECT_EQ(chord.forFocusedWindow(), PasteChord::controlV);
    settings.setTerminalWindowClasses({QStringLiteral("Cool-Term")});
    EXPECT_EQ(chord.forFocusedWindow(), PasteChord::controlShiftV);
}

// Where the session names no window, the user's choice decides; a named window never follows it.
struct UnnamedWindowCase {
    const char* name;
    std::optional<WindowClass> window;
    bool pasteWithControlShiftV;
    PasteChord chord;
};

void PrintTo(const UnnamedWindowCase& c, std::ostream* out) {
    *out << c.name;
}

// The named rows pair the window with a choice that points the other way: gedit stays at controlV
// with the choice on, and foot gets controlShiftV with it off.
const UnnamedWindowCase unnamedWindowCases[] = {
    {"unnamedByDefault", std::nullopt, false, PasteChord::controlV},
    {"unnamedChosenControlShiftV", std::nullopt, true, PasteChord::controlShiftV},
    {"namedEditorDespiteTheChoice", WindowClass{"gedit", "Gedit"}, true, PasteChord::controlV},
    {"namedTerminal", WindowClass{"foot", "foot"}, false, PasteChord::controlShiftV},
};

class UnnamedWindowTest : public testing::TestWithParam<UnnamedWindowCase> {};

TEST_P(UnnamedWindowTest, TheUsersChoiceAppliesOnlyWhereNoWindowIsNamed) {
    // A fresh store for each case, so no setting carries over from another one.
    InMemoryPreferencesStore store;
    AppSettings settings(store);
    settings.setPasteWithControlShiftV(GetParam().pasteWithControlShiftV);
    FixedFocusedWindow focused;
    focused.window = GetParam().window;
    TerminalPasteChord chord(focused, settings);

    EXPECT_EQ(chord.forFocusedWindow(), GetParam().chord);
}

INSTANTIATE_TEST_SUITE_P(Choices, UnnamedWindowTest, testing::ValuesIn(unnamedWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
