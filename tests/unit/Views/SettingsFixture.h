// The Settings screen's state, with its recorder, word-list editors and keyboard-control primer,
// over preferences in memory and a desktop of fakes that holds the shortcut, for the QML tests.
// How the session carries the shortcut and the paste is set as the fixture is made: the state
// is made when first asked for. The tests read what the desktop was asked in `log`.
#pragma once

#include "Services/GlobalHotKey.h"
#include "Views/SessionMechanisms.h"
#include "Views/SettingsViewState.h"

#include "ControllerOnFakes.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>

namespace tolvan {

class SettingsFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvan::SettingsViewState* state READ state CONSTANT)
    Q_PROPERTY(tolvan::AppSettings* settings READ settings CONSTANT)
    Q_PROPERTY(Shortcut shortcut MEMBER shortcut_)
    Q_PROPERTY(Paste paste MEMBER paste_)
    // The desktop reports the shortcut's release.
    Q_PROPERTY(bool reportsReleases READ reportsReleases WRITE setReportsReleases)
    // The session lets the app send keystrokes; may change while the screen shows.
    Q_PROPERTY(bool keystrokesAllowed READ keystrokesAllowed WRITE setKeystrokesAllowed)
    // How long an open keyboard-control primer waits for the grant. None unless a test waits
    // for it, so that no wait outlives the fixture's keyboard.
    Q_PROPERTY(int grantWaitMs MEMBER grantWaitMs_)
    // The session names the focused window, so terminals are told apart.
    Q_PROPERTY(bool namesFocusedWindow MEMBER namesFocusedWindow_)

public:
    // As QML names them, capitalised.
    enum class Shortcut { KeyGrab, ShortcutPortal, DesktopKeybinding, CompositorBinding };
    Q_ENUM(Shortcut)
    enum class Paste { X11Keystrokes, RemoteDesktopPortal };
    Q_ENUM(Paste)

    explicit SettingsFixture(QObject* parent = nullptr)
        : QObject(parent) {
        fakes_.keyboard.allowed = true;
        GlobalHotKey::setPlatformService(&fakes_.hotKeys);
    }

    // The shortcut goes while the fake desktop that holds it is still the platform's.
    ~SettingsFixture() override {
        state_.reset();
        fakes_.controller.unregisterHotKey();
        GlobalHotKey::setPlatformService(nullptr);
    }

    SettingsViewState* state() {
        if (!state_) {
            makeState();
        }
        return state_.get();
    }
    AppSettings* settings() { return &fakes_.settings; }
    bool reportsReleases() const { return fakes_.hotKeys.hasReleases; }
    void setReportsReleases(bool reports) { fakes_.hotKeys.hasReleases = reports; }
    bool keystrokesAllowed() const { return fakes_.keyboard.allowed; }
    void setKeystrokesAllowed(bool allowed) { fakes_.keyboard.allowed = allowed; }

    // What the desktop was asked, oldest first.
    Q_INVOKABLE QStringList log() const {
        QStringList entries;
        for (const std::string& entry : fakes_.log) {
            entries.append(QString::fromStdString(entry));
        }
        return entries;
    }

    // The sound server is asked for an input, as by a take, and answers that it has one or not.
    Q_INVOKABLE void askForMicrophone(bool hasInput) {
        fakes_.microphone.answer = hasInput ? MicrophoneCheck::available : MicrophoneCheck::noInput;
        QCoro::waitFor(fakes_.inputCheck.request());
    }

    // Another app holds the shortcut from now on.
    Q_INVOKABLE void takeShortcutElsewhere() {
        const DictationShortcut shortcut = fakes_.settings.dictationShortcut();
        fakes_.hotKeys.taken.insert({shortcut.keyCode, shortcut.carbonModifiers});
    }

private:
    void makeState() {
        state_ = std::make_unique<SettingsViewState>(
            fakes_.settings, &fakes_.controller,
            SettingsViewState::Services{
                .microphone = fakes_.inputCheck,
                .primer = {.keyboard = fakes_.keyboard,
                           .textInjector = fakes_.injector,
                           .workspace = fakes_.workspace,
                           .grantWait = std::chrono::milliseconds(grantWaitMs_),
                           .paste = paste_ == Paste::RemoteDesktopPortal
                                        ? PasteMechanism::remoteDesktopPortal
                                        : PasteMechanism::x11Keystrokes},
                .shortcut = shortcutMechanism(),
                .configurationLine =
                    [](const DictationShortcut& shortcut) {
                        return QStringLiteral("bindsym %1 exec tolvan toggle").arg(shortcut.label);
                    },
                .desktopKeybinding = &desktopKeybinding_,
                .clipboard = &fakes_.clipboard,
                .namesFocusedWindow = namesFocusedWindow_});
        fakes_.controller.registerHotKey();
    }

    ShortcutMechanism shortcutMechanism() const {
        switch (shortcut_) {
        case Shortcut::KeyGrab:
            break;
        case Shortcut::ShortcutPortal:
            return ShortcutMechanism::shortcutPortal;
        case Shortcut::DesktopKeybinding:
            return ShortcutMechanism::desktopKeybinding;
        case Shortcut::CompositorBinding:
            return ShortcutMechanism::compositorBinding;
        }
        return ShortcutMechanism::keyGrab;
    }

    testing::ControllerOnFakes fakes_;
    testing::FakeDesktopKeybinding desktopKeybinding_;
    Shortcut shortcut_ = Shortcut::KeyGrab;
    Paste paste_ = Paste::X11Keystrokes;
    int grantWaitMs_ = 0;
    bool namesFocusedWindow_ = true;
    std::unique_ptr<SettingsViewState> state_;
};

} // namespace tolvan
