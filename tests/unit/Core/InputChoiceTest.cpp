/*
 * Checks the choice of an audio input from a preferred name and the names now connected. The
 * preferred one is used only on an exact match; otherwise the choice falls back to the default.
 */
#include "Core/InputChoice.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

struct ChoiceCase {
    const char* name;
    std::string preferred;
    std::vector<std::string> connected;
    // Empty stands for the default input, both without a preference and when the preferred input
    // is gone. Only `preferredMissing` tells the two apart.
    std::string source;
    bool preferredMissing;
};

class InputChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(InputChoiceTest, TakesThePreferredInputOnlyWhileItIsConnected) {
    const ChoiceCase& c = GetParam();

    const InputChoice choice = chooseInput(c.preferred, c.connected);

    EXPECT_EQ(choice.source, c.source);
    EXPECT_EQ(choice.preferredMissing, c.preferredMissing);
}

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputChoiceTest,
    ::testing::Values(
        ChoiceCase{"NoPreferenceIsTheDefault", "", {"usb", "builtin"}, "", false},
        ChoiceCase{"NoPreferenceWithNothingConnectedIsNotMissing", "", {}, "", false},
        ChoiceCase{"ConnectedPreferenceIsUsed", "usb", {"builtin", "usb"}, "usb", false},
        ChoiceCase{"UnpluggedPreferenceFallsBack", "usb", {"builtin"}, "", true},
        ChoiceCase{"PreferenceWithNothingConnectedFallsBack", "usb", {}, "", true},
        // Names are the sound server's own: no prefix or case folding may pick another device.
        ChoiceCase{"OnlyTheExactNameMatches", "usb", {"usb-2", "USB"}, "", true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

} // namespace
} // namespace tolvan
