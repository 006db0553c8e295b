// The hot-key take on GNOME's Wayland session (43–47) with the built app running natively there:
// Settings' "Add to GNOME Shortcuts" writes GNOME's custom keybinding, whose command starts and
// stops the take; the paste goes through the RemoteDesktop portal once the user allows it in the
// portal's dialog, into a native Wayland field; the clipboard goes through XWayland. The test
// finds its way round Tolvan's window and the dialog over the accessibility bus, as a screen
// reader does, and answers the dialog with GNOME's seat keyboard.
#include "ScreenReader.h"
#include "SpeechTestSupport.h"
#include "WaylandDesktopSession.h"

#include <QTest>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using tolvan::testing::Accessible;
namespace role = tolvan::testing::role;
using tolvan::testing::ScreenReader;
using tolvan::testing::WaylandDesktopSession;
using tolvan::testing::wordErrorRate;
using State = ScreenReader::State;

const QString kSentence =
    QStringLiteral("Please send the quarterly report to the finance team before Friday.");
constexpr double kMostWordErrors = 0.25;

const QString kMediaKeys = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString kOwnBinding =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"
                   "tolvan-toggle/");
// The portal's dialog, as GNOME's portal names it.
const QString kPortalDialog = QStringLiteral("Remote desktop");

bool eventually(const std::function<bool()>& condition, int capMs = 30000) {
    return QTest::qWaitFor(condition, capMs);
}

// Tolvan started with its accessibility on, as it is when a screen reader runs, and with the
// PocketSphinx engine, which hears the flite voice more steadily.
class GnomeTakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop.isReady()) << desktop.error().toStdString();
        speech = desktop.recordSentence(QStringLiteral("sentence"), kSentence);
        ASSERT_FALSE(speech.isEmpty());
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        qputenv("TOLVAN_ENGINE", "pocketsphinx");
        const bool started = desktop.startTolvan();
        qunsetenv("TOLVAN_ENGINE");
        qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        ASSERT_TRUE(started) << log();
        ASSERT_NO_FATAL_FAILURE(passMicrophonePrimer());
    }

    std::string log() const {
        return "tolvan said:\n" + desktop.tolvanLog().toStdString() + "\ndesktop said:\n" +
               desktop.desktopLog().toStdString();
    }

    const ScreenReader& reader() const { return *desktop.screenReader(); }

    bool isShown(const QString& name) const {
        return reader()
            .find([&](const Accessible& object) {
                return reader().name(object) == name && reader().hasState(object, State::Showing);
            })
            .has_value();
    }

    std::optional<Accessible> await(const QString& role, const QString& name) const {
        std::optional<Accessible> control;
        eventually([&] {
            control = reader().find([&](const Accessible& object) {
                return reader().name(object) == name && reader().role(object) == role &&
                       reader().hasState(object, State::Showing);
            });
            return control.has_value();
        });
        return control;
    }

    // Once the window shows the button of that role and name, gives it the keyboard focus and
    // presses Space on it, as a screen reader's user does: Qt 6.4's buttons take the focus from
    // the accessibility bus, but a press from there does not click them.
    bool activate(const QString& role, const QString& name) {
        const std::optional<Accessible> control = await(role, name);
        return control && reader().doAction(*control, QStringLiteral("SetFocus")) &&
               eventually([&] { return reader().hasState(*control, State::Focused); }) &&
               press({XKB_KEY_space});
    }

    // The primer covers the whole window until its button is pressed, which starts a take in
    // tap mode; the Record button ends it with nothing said.
    void passMicrophonePrimer() {
        ASSERT_TRUE(activate(role::button, QStringLiteral("Enable microphone"))) << log();
        ASSERT_TRUE(eventually([&] { return isShown(QStringLiteral("Tap to finish")); })) << log();
        // The record button does take a press from the accessibility bus.
        const std::optional<Accessible> record = await(role::button, QStringLiteral("Record"));
        ASSERT_TRUE(record && reader().doAction(*record, QStringLiteral("Press")));
        ASSERT_TRUE(eventually([&] { return !isDictating() && !isFinishing(); })) << log();
    }

    bool isDictating() const { return desktop.property(QStringLiteral("IsDictating")).toBool(); }
    bool isFinishing() const { return desktop.property(QStringLiteral("IsFinalizing")).toBool(); }
    qint64 deliveries() const {
        return desktop.property(QStringLiteral("DeliveryCount")).toLongLong();
    }

    QString errorMessage() const {
        return desktop.property(QStringLiteral("ErrorMessage")).toString();
    }

    QString ownBindingKey(const QString& key) const {
        return desktop.gsettings({QStringLiteral("get"),
                                  kMediaKeys + QStringLiteral(".custom-keybinding:") + kOwnBinding,
                                  key});
    }

    // Settings' button writes the binding; GNOME's own tool then reads it, and its command.
    // Back on the Record screen, which tells how the take went.
    QString addKeybindingInSettings() {
        EXPECT_TRUE(activate(role::tab, QStringLiteral("Settings"))) << log();
        EXPECT_TRUE(
            eventually([&] { return isShown(QStringLiteral("Status: Not yet added to GNOME")); }));
        EXPECT_TRUE(errorMessage().contains(QStringLiteral("Add to GNOME Shortcuts")));
        EXPECT_TRUE(activate(role::button, QStringLiteral("Add to GNOME Shortcuts"))) << log();
        EXPECT_TRUE(eventually(
            [&] { return isShown(QStringLiteral("Status: In GNOME's keyboard shortcuts")); }));
        // The shortcut works now: nothing is amiss.
        EXPECT_EQ(errorMessage(), QString());
        EXPECT_TRUE(desktop
                        .gsettings({QStringLiteral("get"), kMediaKeys,
                                    QStringLiteral("custom-keybindings")})
                        .contains(kOwnBinding));
        EXPECT_NE(ownBindingKey(QStringLiteral("binding")), QStringLiteral("''"));
        // A GVariant string, in quotes; the program's path is quoted within.
        const QString quoted = ownBindingKey(QStringLiteral("command"));
        const QString command = quoted.mid(1, quoted.size() - 2);
        EXPECT_TRUE(command.endsWith(QStringLiteral(" toggle"))) << quoted.toStdString();
        EXPECT_TRUE(activate(role::tab, QStringLiteral("Record")));
        return command;
    }

    // The take, started and stopped by the keybinding's command: the portal's dialog shows when
    // the take's text is pasted for the first time.
    void speakBetweenTwoRuns(const QString& command) {
        ASSERT_TRUE(desktop.runKeybindingCommand(command)) << log();
        ASSERT_TRUE(eventually([&] { return isDictating(); })) << log();
        ASSERT_TRUE(desktop.speak(speech));
        ASSERT_TRUE(desktop.runKeybindingCommand(command)) << log();
    }

    // The portal's dialog once it has the keyboard focus.
    std::optional<Accessible> portalDialog() const {
        std::optional<Accessible> dialog;
        eventually([&] {
            for (const Accessible& window : reader().windows()) {
                if (reader().name(window) == kPortalDialog &&
                    reader().hasState(window, State::Active)) {
                    dialog = window;
                }
            }
            return dialog.has_value();
        });
        return dialog;
    }

    // What has the keyboard focus in the window.
    std::optional<Accessible> focusIn(const Accessible& window) const {
        return reader().find(window, [&](const Accessible& object) {
            return reader().hasState(object, State::Focused);
        });
    }

    // Presses Tab until the control has the focus, each time once the focus has moved.
    bool focusByTab(const Accessible& window, const Accessible& control) {
        constexpr int kMostStops = 10;
        for (int stop = 0; stop < kMostStops; ++stop) {
            const std::optional<Accessible> before = focusIn(window);
            if (before == control) {
                return true;
            }
            if (!press({XKB_KEY_Tab}) || !eventually([&] {
                    const std::optional<Accessible> now = focusIn(window);
                    return now.has_value() && now != before;
                })) {
                return false;
            }
        }
        return focusIn(window) == control;
    }

    bool press(const std::vector<std::uint32_t>& keysyms) {
        return desktop.keyboard()->press(keysyms);
    }

    WaylandDesktopSession desktop{{.desktop = WaylandDesktopSession::Desktop::gnome}};
    QString speech;
};

TEST_F(GnomeTakeTest, KeybindingTakeIsPastedOnceTheUserAllowsRemoteControl) {
    const QString command = addKeybindingInSettings();
    ASSERT_FALSE(HasFailure()) << log();
    ASSERT_TRUE(desktop.openTextField()) << log();
    const qint64 before = deliveries();
    QProcess monitor;
    monitor.setStandardOutputFile("/tmp/wgx/monitor.log");

    ASSERT_NO_FATAL_FAILURE(speakBetweenTwoRuns(command));
    // Space on the dialog's switch allows the keyboard; Tab then moves on to its Share button,
    // once that takes input, and Space presses it.
    const std::optional<Accessible> dialog = portalDialog();
    ASSERT_TRUE(dialog) << log();
    const auto shareButton = [&] {
        return reader().find(*dialog, [&](const Accessible& object) {
            return reader().role(object) == QStringLiteral("button") &&
                   reader().name(object).endsWith(QStringLiteral("Share"));
        });
    };
    const std::optional<Accessible> share = shareButton();
    ASSERT_TRUE(share) << "the dialog has no Share button";
    ASSERT_TRUE(press({XKB_KEY_space}));
    ASSERT_TRUE(eventually([&] { return reader().hasState(*share, State::Sensitive); }))
        << "the dialog's Share button stays greyed out";
    ASSERT_TRUE(focusByTab(*dialog, *share)) << "Tab never reaches the Share button";
    ASSERT_TRUE(press({XKB_KEY_space}));
    ASSERT_TRUE(eventually([&] { return deliveries() == before + 1; })) << log();
    EXPECT_TRUE(eventually([&] { return !desktop.textFieldText().isEmpty(); }))
        << desktop.textFieldEvents().toStdString() << log();

    const QString pasted = desktop.textFieldText();
    EXPECT_LE(wordErrorRate(kSentence, pasted), kMostWordErrors) << pasted.toStdString();
    EXPECT_EQ(desktop.property(QStringLiteral("LastDelivery")).toString(),
              QStringLiteral("Pasted into the frontmost app"));
    EXPECT_EQ(desktop.property(QStringLiteral("ErrorMessage")).toString(), QString());
    EXPECT_EQ(desktop.clipboardText(), pasted);
    EXPECT_EQ(desktop.latestTranscriptText(), pasted);
    const auto history = desktop.history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].text, pasted);
    EXPECT_TRUE(history[0].copiedToClipboard);
}

TEST_F(GnomeTakeTest, ACancelledDialogLeavesTheTakeOnTheClipboardAndSaysWhy) {
    const QString command = addKeybindingInSettings();
    ASSERT_FALSE(HasFailure()) << log();
    ASSERT_TRUE(desktop.openTextField()) << log();
    const qint64 before = deliveries();

    ASSERT_NO_FATAL_FAILURE(speakBetweenTwoRuns(command));
    ASSERT_TRUE(portalDialog()) << log();
    ASSERT_TRUE(press({XKB_KEY_Escape}));
    ASSERT_TRUE(eventually([&] { return deliveries() == before + 1; })) << log();

    const QString reason =
        QStringLiteral("Remote control wasn't allowed, so Tolvan couldn't paste. Allow it when "
                       "your desktop asks on the next take.");
    EXPECT_EQ(desktop.property(QStringLiteral("ErrorMessage")).toString(), reason);
    EXPECT_EQ(desktop.property(QStringLiteral("LastDelivery")).toString(),
              QStringLiteral("Copied to clipboard — press Ctrl+V to paste"));
    EXPECT_TRUE(eventually([&] { return isShown(reason); })) << "the window tells";
    const auto history = desktop.history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_LE(wordErrorRate(kSentence, history[0].text), kMostWordErrors);
    EXPECT_EQ(desktop.clipboardText(), history[0].text);
    EXPECT_EQ(desktop.textFieldText(), QString());
}

} // namespace
