#pragma once

#include "Services/AppSettings.h"
#include "Services/HotKeyDictationController.h"
#include "Views/AccessibilityPrimerState.h"
#include "Views/MicrophoneChoiceState.h"
#include "Views/SessionMechanisms.h"
#include "Views/ShortcutRecorderState.h"
#include "Views/StringListEditorState.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tolvan {

class InputSourceCheck;
class PlatformClipboard;
class PlatformDesktopKeybinding;

// The Settings screen's state: the preferences themselves are bound straight to the settings;
// this holds what the screen shows beside them (the global shortcut's state and the two
// permissions), keeps the registered shortcut in step with the switch and the recorder, and
// opens the keyboard-control primer on request. Lives as long as the screen, on the main thread.
class SettingsViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A SettingsViewState comes from the app.")
    Q_PROPERTY(tolvan::AppSettings* settings READ settings CONSTANT)
    // Absent until the app provides it.
    Q_PROPERTY(tolvan::HotKeyDictationController* hotKeyController READ hotKeyController WRITE
                   setHotKeyController NOTIFY hotKeyControllerChanged)
    // The "Status" row of the global shortcut.
    Q_PROPERTY(QString hotKeyStatus READ hotKeyStatus NOTIFY hotKeyStatusChanged)
    // Under it: which mechanism carries the shortcut in this session and what the user must do
    // for it; empty where the app grabs the key itself.
    Q_PROPERTY(QString hotKeyGuidance READ hotKeyGuidance NOTIFY hotKeyStatusChanged)
    // The line to add to the compositor's configuration; empty in sessions without one.
    Q_PROPERTY(QString configurationLine READ configurationLine NOTIFY hotKeyStatusChanged)
    // The desktop reports the shortcut's release, so it can be held while speaking.
    Q_PROPERTY(bool canHoldShortcut READ canHoldShortcut CONSTANT)
    // The app can add the shortcut to the desktop's own keybindings on request.
    Q_PROPERTY(bool offersDesktopKeybinding READ offersDesktopKeybinding CONSTANT)
    Q_PROPERTY(
        bool desktopKeybindingWritten READ desktopKeybindingWritten NOTIFY hotKeyStatusChanged)
    // The "Paste into other apps" row, and what it takes where the desktop asks first.
    Q_PROPERTY(QString pasteStatus READ pasteStatus NOTIFY accessibilityGrantedChanged)
    Q_PROPERTY(QString pasteGuidance READ pasteGuidance CONSTANT)
    Q_PROPERTY(QString microphoneStatus READ microphoneStatus NOTIFY microphoneStatusChanged)
    // This session lets the app send keystrokes, as last looked at.
    Q_PROPERTY(
        bool accessibilityGranted READ accessibilityGranted NOTIFY accessibilityGrantedChanged)
    Q_PROPERTY(tolvan::ShortcutRecorderState* shortcutRecorder READ shortcutRecorder CONSTANT)
    Q_PROPERTY(tolvan::StringListEditorState* fillerWords READ fillerWords CONSTANT)
    Q_PROPERTY(tolvan::StringListEditorState* customVocabulary READ customVocabulary CONSTANT)
    // Window classes that get Ctrl+Shift+V besides the built-in terminals.
    Q_PROPERTY(tolvan::StringListEditorState* terminalWindows READ terminalWindows CONSTANT)
    // This session names the window in focus, so terminals are known by their class; elsewhere
    // the screen offers the choice of chord instead.
    Q_PROPERTY(bool namesFocusedWindow READ namesFocusedWindow CONSTANT)
    // Under them: how this session picks the chord for a terminal.
    Q_PROPERTY(QString terminalPasteText READ terminalPasteText CONSTANT)
    // Under "Keep my clipboard": what it does in this session.
    Q_PROPERTY(QString keepClipboardText READ keepClipboardText CONSTANT)
    Q_PROPERTY(bool showAccessibilityPrimer READ showAccessibilityPrimer NOTIFY
                   showAccessibilityPrimerChanged)
    // The "Microphone" row; absent until the app provides it.
    Q_PROPERTY(tolvan::MicrophoneChoiceState* microphoneChoice READ microphoneChoice WRITE
                   setMicrophoneChoice NOTIFY microphoneChoiceChanged)
    // The open primer's state; null while it is not shown.
    Q_PROPERTY(tolvan::AccessibilityPrimerState* accessibilityPrimer READ accessibilityPrimer NOTIFY
                   showAccessibilityPrimerChanged)

public:
    struct Services {
        InputSourceCheck& microphone;
        // What the keyboard-control primer reaches the system through; its keyboard is also
        // asked for the screen's own row.
        AccessibilityPrimerState::Services primer;
        ShortcutMechanism shortcut = ShortcutMechanism::keyGrab;
        // The compositor's configuration line that runs `tolvan toggle` on a shortcut
        // (compositorBinding).
        std::function<QString(const DictationShortcut&)> configurationLine = {};
        // Where the desktop's keybindings are written (desktopKeybinding).
        PlatformDesktopKeybinding* desktopKeybinding = nullptr;
        // What "Copy" puts the configuration line on.
        PlatformClipboard* clipboard = nullptr;
        // The session names the window in focus (X11, sway).
        bool namesFocusedWindow = true;
        // The session lets the app see the pasted text read, so the clipboard's earlier
        // contents can come back (X11, data-control).
        bool keepsClipboard = true;
    };

    SettingsViewState(AppSettings& settings, HotKeyDictationController* hotKeyController,
                      Services services, QObject* parent = nullptr);

    AppSettings* settings() const { return &settings_; }
    HotKeyDictationController* hotKeyController() const { return hotKeyController_; }
    void setHotKeyController(HotKeyDictationController* controller);
    QString hotKeyStatus() const { return hotKeyStatus_; }
    QString hotKeyGuidance() const { return hotKeyGuidance_; }
    QString configurationLine() const { return configurationLine_; }
    bool offersDesktopKeybinding() const {
        return desktopKeybinding_ != nullptr &&
               shortcutMechanism_ == ShortcutMechanism::desktopKeybinding;
    }
    bool desktopKeybindingWritten() const { return desktopKeybindingWritten_; }
    bool canHoldShortcut() const;
    QString pasteStatus() const;
    QString pasteGuidance() const;
    bool namesFocusedWindow() const { return namesFocusedWindow_; }
    QString terminalPasteText() const;
    QString keepClipboardText() const;
    QString microphoneStatus() const { return microphoneStatus_; }
    bool accessibilityGranted() const { return accessibilityGranted_; }
    ShortcutRecorderState* shortcutRecorder() { return &shortcutRecorder_; }
    StringListEditorState* fillerWords() { return &fillerWords_; }
    StringListEditorState* customVocabulary() { return &customVocabulary_; }
    StringListEditorState* terminalWindows() { return &terminalWindows_; }
    bool showAccessibilityPrimer() const { return accessibilityPrimer_ != nullptr; }
    AccessibilityPrimerState* accessibilityPrimer() const { return accessibilityPrimer_; }
    MicrophoneChoiceState* microphoneChoice() const { return microphoneChoice_; }
    void setMicrophoneChoice(MicrophoneChoiceState* choice);

    // Each time the screen is shown and each time its window becomes active again: the user
    // may have changed a permission outside the app meanwhile.
    Q_INVOKABLE void refreshPermissions();
    // "Set up pasting…".
    Q_INVOKABLE void openAccessibilityPrimer();
    // The primer's own way out: it counts as seen, even while access is still missing.
    Q_INVOKABLE void dismissAccessibilityPrimer();
    // "Add to GNOME Shortcuts": writes the shortcut into the desktop's keybindings; from then on
    // the binding follows the recorder and goes when the switch turns off.
    Q_INVOKABLE void addDesktopKeybinding();
    Q_INVOKABLE void copyConfigurationLine();

signals:
    void hotKeyControllerChanged();
    void hotKeyStatusChanged();
    void microphoneStatusChanged();
    void accessibilityGrantedChanged();
    void showAccessibilityPrimerChanged();
    void microphoneChoiceChanged();

private:
    // The desktop's keybinding, once written, runs the toggle where the app can grab no key.
    void tellControllerWhoHoldsTheShortcut();
    void globalHotKeyToggled();
    void shortcutRecorded();
    void updateHotKeyStatus();
    QString hotKeyStatusText() const;
    QString hotKeyGuidanceText() const;
    QString configurationLineText() const;
    void setMicrophoneStatus(const QString& value);
    void setAccessibilityGranted(bool value);

    AppSettings& settings_;
    QPointer<HotKeyDictationController> hotKeyController_;
    InputSourceCheck& microphone_;
    AccessibilityPrimerState::Services primerServices_;
    ShortcutMechanism shortcutMechanism_;
    std::function<QString(const DictationShortcut&)> configurationLineOf_;
    PlatformDesktopKeybinding* desktopKeybinding_;
    PlatformClipboard* clipboard_;
    bool namesFocusedWindow_;
    bool keepsClipboard_;
    ShortcutRecorderState shortcutRecorder_;
    StringListEditorState fillerWords_;
    StringListEditorState customVocabulary_;
    StringListEditorState terminalWindows_;
    QString hotKeyStatus_;
    QString hotKeyGuidance_;
    QString configurationLine_;
    bool desktopKeybindingWritten_ = false;
    // Why the desktop's settings refused the keybinding, until the next try.
    QString desktopKeybindingError_;
    QString microphoneStatus_ = QStringLiteral("Unknown");
    bool accessibilityGranted_ = false;
    QPointer<AccessibilityPrimerState> accessibilityPrimer_;
    QPointer<MicrophoneChoiceState> microphoneChoice_;
};

} // namespace tolvan
