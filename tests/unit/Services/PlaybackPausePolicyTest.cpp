/*
 * Runs a table of process lists through PlaybackPausePolicy and compares its yes or no with the
 * expected one. A single process that counts as other media is enough for yes. Our own process,
 * calls, stopped streams and system sounds don't count, but they don't hide music playing beside
 * them either.
 */
#include "Services/PlaybackPausePolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvan {
namespace {

constexpr std::int32_t kOwnPID = 4242;

// The two flags at the end mark a process that plays and doesn't capture; inCall turns the second
// one on.
AudioProcessActivity playing(std::int32_t pid, const char* bundleID, const char* binary,
                             const char* mediaRole = "") {
    return {pid, bundleID, binary, mediaRole, true, false};
}

// Takes its argument by value, so the caller's record stays as it was.
AudioProcessActivity inCall(AudioProcessActivity process) {
    process.isRunningInput = true;
    return process;
}

const AudioProcessActivity music = playing(1200, "org.example.Music", "music-player", "music");
const AudioProcessActivity ownSound = playing(kOwnPID, "Tolvan", "tolvan");

struct PolicyCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<AudioProcessActivity> processes;
    bool isOtherAudioPlaying;
};

class PlaybackPausePolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(PlaybackPausePolicyTest, DecidesWhetherOtherMediaPlays) {
    EXPECT_EQ(PlaybackPausePolicy::isOtherAudioPlaying(GetParam().processes, kOwnPID),
              GetParam().isOtherAudioPlaying);
}

// System sounds are recognised in more than one way: "nautilus" is left out for its "event" role,
// "orca" for its binary, and "sd_espeak-ng" for the "speech-dispatcher" name beside it. Matching
// is exact in case, so "Orca" counts as media. A stream with process ID 0 and empty strings counts
// too: what can't be identified is taken for media.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackPausePolicyTest,
    ::testing::Values(
        PolicyCase{"nothingPlays", {}, false}, PolicyCase{"aMusicPlayer", {music}, true},
        PolicyCase{"onlyOurOwnSound", {ownSound}, false},
        PolicyCase{"ourOwnSoundBesideMusic", {ownSound, music}, true},
        PolicyCase{"aCallThatPlaysAndCaptures", {inCall(playing(1300, "Call", "call-app"))}, false},
        PolicyCase{"aCallBesideMusic", {inCall(playing(1300, "Call", "call-app")), music}, true},
        PolicyCase{"aStreamThatStoppedPlaying",
                   {{1200, "org.example.Music", "music-player", "music", false, false}},
                   false},
        PolicyCase{"anEventSound", {playing(1400, "Files", "nautilus", "event")}, false},
        PolicyCase{"anAccessibilitySound", {playing(1400, "Reader", "reader", "a11y")}, false},
        PolicyCase{"speechDispatcher", {playing(1500, "", "speech-dispatcher")}, false},
        PolicyCase{"speechDispatcherModuleByItsName",
                   {playing(1501, "speech-dispatcher", "sd_espeak-ng")},
                   false},
        PolicyCase{"theScreenReader", {playing(1502, "", "orca")}, false},
        PolicyCase{"theEventSoundPlayer", {playing(1503, "", "canberra-gtk-play")}, false},
        PolicyCase{"allSystemSoundsAtOnce",
                   {playing(1400, "Files", "nautilus", "event"), playing(1502, "", "orca"),
                    playing(1503, "", "canberra-gtk-play")},
                   false},
        PolicyCase{"exclusionsAreCaseSensitive", {playing(1502, "", "Orca")}, true},
        PolicyCase{"aVideoRole", {playing(1400, "Video", "video", "video")}, true},
        PolicyCase{"aStreamThatReportsNothing", {playing(0, "", "")}, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolvan
