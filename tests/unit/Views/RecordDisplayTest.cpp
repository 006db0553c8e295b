/*
 * Checks how recordDisplay turns the state of two possible takes, the window's and the shortcut's,
 * into what the screen shows. Each table row changes a common starting state, passes it through
 * the function and names the expected phase, status line, live text, card and level. The two takes
 * carry different texts and levels, so a value picked from the wrong one fails the comparison.
 */
#include "Views/RecordDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tolvan {
namespace {

// Must name the same shortcut as the label set in bothTakes.
const QString dictating = QStringLiteral("Dictating with Ctrl+D — press again to finish");

struct DisplayCase {
    const char* name;
    // Changes the common inputs in place, so a row states just what differs from them.
    std::function<void(RecordDisplayInputs&)> given;
    RecordPhase phase;
    QString statusText;
    QString liveText;
    bool showsLiveCard;
    float displayLevel;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for a failing case.
void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

// Every case starts from both takes running with live text and levels of their own, so that each
// shows which take wins.
RecordDisplayInputs bothTakes() {
    RecordDisplayInputs inputs;
    inputs.hotKeyLevel = 0.75f;
    inputs.hotKeyLiveTranscript = QStringLiteral("hot key words");
    inputs.shortcutLabel = QStringLiteral("Ctrl+D");
    inputs.level = 0.25f;
    inputs.liveTranscript = QStringLiteral("window words");
    return inputs;
}

// Text and level can come from different takes: in hotKeyFinalizing the words are the hot key's
// while the level is the window's 0.25. The idle row has live text too, yet no card.
const DisplayCase displayCases[] = {
    {"idle", [](RecordDisplayInputs&) {}, RecordPhase::Idle,
     QStringLiteral("Hold or tap to record"), QStringLiteral("window words"), false, 0.25f},
    {"heldPress",
     [](RecordDisplayInputs& in) {
         in.isRecording = true;
         in.pressStarted = true;
     },
     RecordPhase::Recording, QStringLiteral("Release to finish"), QStringLiteral("window words"),
     true, 0.25f},
    {"tapped", [](RecordDisplayInputs& in) { in.isRecording = true; }, RecordPhase::Recording,
     QStringLiteral("Tap to finish"), QStringLiteral("window words"), true, 0.25f},
    {"noLiveTextYet",
     [](RecordDisplayInputs& in) {
         in.isRecording = true;
         // With recording on but no words, the card stays hidden.
         in.liveTranscript.clear();
     },
     RecordPhase::Recording, QStringLiteral("Tap to finish"), QString(), false, 0.25f},
    {"processingBeatsRecording",
     [](RecordDisplayInputs& in) {
         in.isProcessing = true;
         in.isRecording = true;
     },
     RecordPhase::Processing, QStringLiteral("Transcribing on device…"),
     QStringLiteral("window words"), true, 0.25f},
    {"hotKeyDictatingBeatsTheWindow",
     [](RecordDisplayInputs& in) {
         in.hotKeyDictating = true;
         in.isProcessing = true;
     },
     RecordPhase::Recording, dictating, QStringLiteral("hot key words"), true, 0.75f},
    {"hotKeyFinalizing", [](RecordDisplayInputs& in) { in.hotKeyFinalizing = true; },
     RecordPhase::Processing, QStringLiteral("Transcribing on device…"),
     QStringLiteral("hot key words"), true, 0.25f},
    {"outcomeBeatsEverything",
     [](RecordDisplayInputs& in) {
         in.hotKeyDictating = true;
         // An outcome replaces just the status line; phase, words and level still follow the
         // dictating hot key.
         in.transientStatus = QStringLiteral("Saved to history");
     },
     RecordPhase::Recording, QStringLiteral("Saved to history"), QStringLiteral("hot key words"),
     true, 0.75f},
};

class RecordDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(RecordDisplayTest, ShowsTheTakeThatRuns) {
    const DisplayCase& c = GetParam();
    RecordDisplayInputs inputs = bothTakes();
    c.given(inputs);

    const RecordDisplay display = recordDisplay(inputs);

    EXPECT_EQ(display.phase, c.phase);
    EXPECT_EQ(display.statusText.toStdString(), c.statusText.toStdString());
    EXPECT_EQ(display.liveText.toStdString(), c.liveText.toStdString());
    EXPECT_EQ(display.showsLiveCard, c.showsLiveCard);
    // Exact comparison works because 0.25 and 0.75 have exact binary forms and are passed on
    // unchanged.
    EXPECT_EQ(display.displayLevel, c.displayLevel);
}

// The row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Takes, RecordDisplayTest, ::testing::ValuesIn(displayCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tolvan
