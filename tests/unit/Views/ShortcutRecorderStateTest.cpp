// The shortcut recorder: what a click and the key presses after it record, what they are told
// when refused, that no key press gets past it while it records, and the way back to the default.
#include "Views/ShortcutRecorderState.h"

#include "Services/AppSettings.h"
#include "Services/InMemoryPreferencesStore.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tolvan {

// Drives the shortcut recorder with simulated clicks and key presses, then checks what the
// settings hold, what was signalled and which key events still reach the application. A test lists
// Step values, and run() turns each into a toggleRecording() call or a pair of key events sent to
// the focused object. That object is never linked to the recorder, so whatever the recorder holds
// back it catches application-wide. Recorder, settings and preferences store last for a whole
// test, so a case in a loop starts from what the one before it left unless the loop resets them.
void PrintTo(const DictationShortcut& shortcut, std::ostream* out) {
    *out << shortcut.keyCode << "/" << shortcut.carbonModifiers << " "
         << shortcut.label.toStdString();
}

namespace {

// Refusal texts, compared in full. In the cases below a letter without a modifier gets this one,
// while Ctrl+Home and Ctrl with a keypad digit, which do have a modifier, get the next one.
const QString plainKey =
    QStringLiteral("Include Ctrl, Alt, Shift or Meta — a plain key would stop working everywhere.");
const QString unusableKey = QStringLiteral("That key can't be used for a shortcut — try another.");

// Key code, modifier bits, label. The bits combine: Ctrl is 4096 and Alt 2048, so Ctrl+Alt+D
// carries 6144.
const DictationShortcut optionSpace{49, 2048, QStringLiteral("Alt+Space")};
const DictationShortcut controlOptionD{2, 4096 | 2048, QStringLiteral("Ctrl+Alt+D")};
// The A key has key code 0, so zero is a real key here and cannot stand for "no key".
const DictationShortcut commandA{0, 256, QStringLiteral("Meta+A")};
const DictationShortcut shiftF5{96, 512, QStringLiteral("Shift+F5")};

// What an application object sees of the key events sent to it.
class KeyReceiver : public QObject {
public:
    // Holds only the three key event kinds, in order of arrival, so tests can compare the whole
    // list without other events disturbing it.
    std::vector<QEvent::Type> received;

protected:
    // Application event filters run before this method, so an event swallowed there is never
    // listed.
    bool event(QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
            type == QEvent::ShortcutOverride) {
            received.push_back(type);
        }
        return QObject::event(event);
    }
};

// A click on the key cap, or a key pressed in the app.
struct Step {
    // Zero marks a click, which is why a default-made Step is one. A key press needs a non-zero
    // key, or run() would toggle recording instead.
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    static Step click() { return {}; }
    bool isClick() const { return key == 0; }
};

Step press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {key, modifiers};
}

class ShortcutRecorderStateTest : public ::testing::Test {
protected:
    // Starts on a shortcut that is neither the default nor one the tests press, so a refused or
    // cancelled recording shows as Ctrl+Alt+D still being there.
    void SetUp() override { settings.setDictationShortcut(controlOptionD); }

    // The key is pressed as a desktop sends it: the shortcut override first, then the press.
    // True when the press got past the recorder.
    bool pressKey(const Step& step) {
        QKeyEvent override(QEvent::ShortcutOverride, step.key, step.modifiers);
        override.ignore();
        QCoreApplication::sendEvent(&focused, &override);
        QKeyEvent press(QEvent::KeyPress, step.key, step.modifiers);
        return QCoreApplication::sendEvent(&focused, &press);
    }

    // The order of steps matters, since a click toggles: the first starts recording and a second
    // one ends it.
    void run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.isClick()) {
                recorder.toggleRecording();
            } else {
                pressKey(step);
            }
        }
    }

    // Declared in order of dependence: settings refers to preferences and recorder to settings, so
    // each is built after, and destroyed before, what it uses.
    InMemoryPreferencesStore preferences;
    AppSettings settings{preferences};
    ShortcutRecorderState recorder{settings};
    KeyReceiver focused;
};

// The steps, then what must hold after the last of them: the shortcut in the settings, the number
// of recorded() signals, whether recording is still on, and the message left showing.
struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    DictationShortcut shortcut;
    int recordings;
    bool recording;
    QString rejection;
};

const Qt::KeyboardModifiers controlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The rejection column follows the message's life: a plain A sets it, a later Meta+A or Escape
// leaves it standing, and a new start of recording clears it. A refused key does not end
// recording, so its row expects 0 recordings with recording still true.
TEST_F(ShortcutRecorderStateTest, WhatAClickAndTheFollowingKeysRecord) {
    const SequenceCase cases[] = {
        {"option-Space",
         {Step::click(), press(Qt::Key_Space, Qt::AltModifier)},
         optionSpace,
         1,
         false,
         {}},
        {"shift and a function key",
         {Step::click(), press(Qt::Key_F5, Qt::ShiftModifier)},
         shiftF5,
         1,
         false,
         {}},
        {"a plain letter is refused and recording goes on",
         {Step::click(), press(Qt::Key_A)},
         controlOptionD,
         0,
         true,
         plainKey},
        {"a command-letter after the refused one is taken",
         {Step::click(), press(Qt::Key_A), press(Qt::Key_A, Qt::MetaModifier)},
         commandA,
         1,
         false,
         plainKey},
        {"Escape cancels", {Step::click(), press(Qt::Key_Escape)}, controlOptionD, 0, false, {}},
        {"Escape with modifiers cancels too",
         {Step::click(), press(Qt::Key_Escape, controlShift)},
         controlOptionD,
         0,
         false,
         {}},
        {"a second click cancels", {Step::click(), Step::click()}, controlOptionD, 0, false, {}},
        {"a modifier alone is not yet a key press",
         {Step::click(), press(Qt::Key_Control, Qt::ControlModifier),
          press(Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier),
          press(Qt::Key_Shift, Qt::ShiftModifier)},
         controlOptionD,
         0,
         true,
         {}},
        {"a key the desktop cannot grab is refused",
         {Step::click(), press(Qt::Key_Home, Qt::ControlModifier)},
         controlOptionD,
         0,
         true,
         unusableKey},
        {"a keypad key is refused",
         {Step::click(), press(Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier)},
         controlOptionD,
         0,
         true,
         unusableKey},
        {"the message stays after a cancel",
         {Step::click(), press(Qt::Key_A), press(Qt::Key_Escape)},
         controlOptionD,
         0,
         false,
         plainKey},
        {"the message goes when recording starts again",
         {Step::click(), press(Qt::Key_A), press(Qt::Key_Escape), Step::click()},
         controlOptionD,
         0,
         true,
         {}},
        {"keys pressed while not recording change nothing",
         {press(Qt::Key_Space, Qt::AltModifier), press(Qt::Key_A)},
         controlOptionD,
         0,
         false,
         {}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have ended while still recording. Without this stop, the toggle
        // below would end that recording instead of starting one, and the old message would stay.
        recorder.stopRecording();
        settings.setDictationShortcut(controlOptionD);
        // A click that starts recording clears any earlier message.
        recorder.toggleRecording();
        recorder.stopRecording();
        // Made only after the clean-up, and anew for each case, so it counts nothing but the
        // signals of this case's steps.
        QSignalSpy recordings(&recorder, &ShortcutRecorderState::recorded);

        run(c.steps);

        EXPECT_EQ(settings.dictationShortcut(), c.shortcut);
        EXPECT_EQ(recorder.label(), c.shortcut.label);
        // Fatal on a mismatch, because last() below needs at least one recorded signal to read.
        ASSERT_EQ(recordings.count(), c.recordings);
        if (c.recordings > 0) {
            EXPECT_EQ(recordings.last().at(0).value<DictationShortcut>(), c.shortcut);
        }
        EXPECT_EQ(recorder.isRecording(), c.recording);
        EXPECT_EQ(recorder.rejection(), c.rejection);
    }
}

TEST_F(ShortcutRecorderStateTest, TheBindingIsSetBeforeTheOwnerIsTold) {
    DictationShortcut storedWhenTold;
    bool recordingWhenTold = false;
    // The lambda runs inside the emit, so it sees the state in the middle of the key press. It
    // refers to locals of this test, so nothing may be recorded once the body has ended.
    QObject::connect(&recorder, &ShortcutRecorderState::recorded, [&] {
        storedWhenTold = settings.dictationShortcut();
        recordingWhenTold = recorder.isRecording();
    });

    run({Step::click(), press(Qt::Key_Space, Qt::AltModifier)});

    EXPECT_EQ(storedWhenTold, optionSpace);
    // Recording ends after the owner was told.
    EXPECT_TRUE(recordingWhenTold);
}

TEST_F(ShortcutRecorderStateTest, NoKeyPressGetsPastItWhileItRecords) {
    recorder.toggleRecording();

    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
    // Starts unaccepted, so isAccepted() can only turn true through whoever handles the event.
    override.ignore();
    QCoreApplication::sendEvent(&focused, &override);
    // Accepted: none of the app's own shortcuts acts on it.
    EXPECT_TRUE(override.isAccepted());
    // A plain A is refused, not recorded, so recording is still on when the release is sent. The
    // release therefore passes because of its kind and not because recording has ended.
    pressKey(press(Qt::Key_A));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&focused, &release);

    // Only the release, which records nothing, goes through.
    EXPECT_EQ(focused.received, (std::vector{QEvent::KeyRelease}));
}

TEST_F(ShortcutRecorderStateTest, KeyPressesReachTheAppAgainOnceItStops) {
    const std::vector<QEvent::Type> overrideAndPress{QEvent::ShortcutOverride, QEvent::KeyPress};
    struct EndCase {
        const char* name;
        std::vector<Step> steps;
    };
    // Each row ends with recording off, by a different way out, so the next row's click starts a
    // new recording.
    const EndCase ends[] = {
        {"recorded", {Step::click(), press(Qt::Key_D, Qt::ControlModifier)}},
        {"cancelled with Escape", {Step::click(), press(Qt::Key_Escape)}},
        {"clicked again", {Step::click(), Step::click()}},
    };
    for (const EndCase& end : ends) {
        SCOPED_TRACE(end.name);
        run(end.steps);
        // Drops whatever arrived during the steps, leaving just the override and press of the A
        // that follows.
        focused.received.clear();

        pressKey(press(Qt::Key_A));

        EXPECT_EQ(focused.received, overrideAndPress);
    }

    // Leaving the screen stops it too, and so does the recorder going away.
    recorder.toggleRecording();
    recorder.stopRecording();
    focused.received.clear();
    pressKey(press(Qt::Key_A));
    EXPECT_EQ(focused.received, overrideAndPress);
    {
        // The fixture's own recorder is stopped by now, so only this one could hold keys back. It
        // is destroyed while still recording, without a call to stopRecording().
        ShortcutRecorderState shortLived(settings);
        shortLived.toggleRecording();
    }
    focused.received.clear();
    pressKey(press(Qt::Key_A));
    EXPECT_EQ(focused.received, overrideAndPress);
}

TEST_F(ShortcutRecorderStateTest, ResetGoesBackToTheDefaultAndTellsTheOwner) {
    // Equal to the default, which is why canReset() is false right after it is set and turns true
    // once Meta+K is recorded.
    const DictationShortcut controlAltSpace{49, 4096 | 2048, QStringLiteral("Ctrl+Alt+Space")};
    settings.setDictationShortcut(controlAltSpace);
    EXPECT_FALSE(recorder.canReset());

    run({Step::click(), press(Qt::Key_K, Qt::MetaModifier)});
    EXPECT_TRUE(recorder.canReset());
    // Both spies start after Meta+K was recorded, so each count of 1 belongs to reset() alone.
    QSignalSpy recordings(&recorder, &ShortcutRecorderState::recorded);
    QSignalSpy shortcutChanges(&recorder, &ShortcutRecorderState::shortcutChanged);

    recorder.reset();

    EXPECT_EQ(settings.dictationShortcut(), controlAltSpace);
    EXPECT_EQ(recorder.label(), QStringLiteral("Ctrl+Alt+Space"));
    EXPECT_FALSE(recorder.canReset());
    ASSERT_EQ(recordings.count(), 1);
    EXPECT_EQ(recordings.at(0).at(0).value<DictationShortcut>(), controlAltSpace);
    EXPECT_EQ(shortcutChanges.count(), 1);
}

TEST_F(ShortcutRecorderStateTest, OnlyRealChangesNotify) {
    QSignalSpy recordingChanges(&recorder, &ShortcutRecorderState::isRecordingChanged);
    QSignalSpy rejectionChanges(&recorder, &ShortcutRecorderState::rejectionChanged);

    // Recording goes on and off once, giving 2 changes, and the stop after Escape adds none. A and
    // B are refused with the same text, so the message changes once, from empty to that text.
    run({Step::click(), press(Qt::Key_A), press(Qt::Key_B), press(Qt::Key_Escape)});
    recorder.stopRecording();

    EXPECT_EQ(recordingChanges.count(), 2);
    EXPECT_EQ(rejectionChanges.count(), 1);
}

} // namespace
} // namespace tolvan
