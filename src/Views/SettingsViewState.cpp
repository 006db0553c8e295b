/*
 * Turns the app's settings, the hot-key controller's state and the session's mechanisms into the
 * texts and flags a settings screen shows, and carries out that screen's actions. A change of the
 * shortcut or its switch arrives as a signal, is applied to the desktop keybinding first and then
 * to the controller, and passes through updateHotKeyStatus, which recomputes the shortcut texts
 * together. desktopKeybindingWritten_ ties these paths together: it decides whether a binding is
 * rewritten or removed, what the controller is told and which text appears. The microphone and
 * paste permissions are read in refreshPermissions, which the constructor does not call.
 */
#include "Views/SettingsViewState.h"

#include "Services/AppSettings.h"
#include "Services/GlobalHotKey.h"
#include "Services/InMemoryPreferencesStore.h"
#include "Services/InputSourceCheck.h"
#include "Services/PlatformClipboard.h"
#include "Services/PlatformDesktopKeybinding.h"
#include "Services/PlatformKeyboard.h"

#include <utility>

namespace tolvan {

namespace {

// Each binding names a setting's getter, setter and change signal as member pointers, so one list
// editor class can serve all three lists.
const StringListEditorState::Binding fillerWordsBinding{
    &AppSettings::fillerWords, &AppSettings::setFillerWords, &AppSettings::fillerWordsChanged};
const StringListEditorState::Binding customVocabularyBinding{&AppSettings::customVocabulary,
                                                             &AppSettings::setCustomVocabulary,
                                                             &AppSettings::customVocabularyChanged};
const StringListEditorState::Binding terminalWindowsBinding{
    &AppSettings::terminalWindowClasses, &AppSettings::setTerminalWindowClasses,
    &AppSettings::terminalWindowClassesChanged};

// The texts come from functions rather than constants, so tr() runs when the state is constructed
// and not during static initialization.
StringListEditorState::Texts fillerWordsTexts() {
    return {SettingsViewState::tr("Filler words"), SettingsViewState::tr("Add a word to remove"),
            SettingsViewState::tr("These words are stripped from new transcripts when “Remove "
                                  "filler words” is on.")};
}

StringListEditorState::Texts customVocabularyTexts() {
    return {SettingsViewState::tr("Custom vocabulary"), SettingsViewState::tr("Add a name or term"),
            SettingsViewState::tr("Names and jargon you add here are matched against new "
                                  "transcripts and corrected — great for brand names, people, and "
                                  "technical terms.")};
}

StringListEditorState::Texts terminalWindowsTexts() {
    return {
        SettingsViewState::tr("Terminal windows"),
        SettingsViewState::tr("Add a window class, like “xterm”"),
        SettingsViewState::tr("Tolvan pastes with Ctrl+Shift+V into windows of these classes "
                              "and into the common terminals it knows (GNOME Terminal, Konsole, "
                              "xterm, kitty, Alacritty, foot, Tilix and more). Run “xprop "
                              "WM_CLASS” and click a window to see its class; on sway, “swaymsg "
                              "-t get_tree” shows each window's app_id.")};
}

// The filler words the settings start with: what a store that holds nothing reads as.
QStringList defaultFillerWords() {
    // Reading the defaults through AppSettings keeps the word list in one place. The store is a
    // named local because the temporary AppSettings works on it until the end of the return
    // statement.
    InMemoryPreferencesStore nothingStored;
    return AppSettings(nothingStored).fillerWords();
}

// The switch has no default label, so a compiler that checks enum switches can point out a status
// added later. notDetermined shares the final return with any value outside the enum.
QString microphoneStatusText(InputSourceCheck::Status status) {
    switch (status) {
    case InputSourceCheck::Status::noSoundServer:
        return SettingsViewState::tr("Sound server unreachable");
    case InputSourceCheck::Status::noInput:
        return SettingsViewState::tr("No input found");
    case InputSourceCheck::Status::available:
        return SettingsViewState::tr("Granted");
    case InputSourceCheck::Status::notDetermined:
        break;
    }
    return SettingsViewState::tr("Not requested");
}

} // namespace

SettingsViewState::SettingsViewState(AppSettings& settings,
                                     HotKeyDictationController* hotKeyController, Services services,
                                     QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , microphone_(services.microphone)
    , primerServices_(services.primer)
    , shortcutMechanism_(services.shortcut)
    , configurationLineOf_(std::move(services.configurationLine))
    , desktopKeybinding_(services.desktopKeybinding)
    , clipboard_(services.clipboard)
    , namesFocusedWindow_(services.namesFocusedWindow)
    , keepsClipboard_(services.keepsClipboard)
    , shortcutRecorder_(settings)
    , fillerWords_(settings, fillerWordsBinding, fillerWordsTexts(), defaultFillerWords())
    , customVocabulary_(settings, customVocabularyBinding, customVocabularyTexts(), std::nullopt)
    , terminalWindows_(settings, terminalWindowsBinding, terminalWindowsTexts(), QStringList()) {
    // Connected to the setting and not to the screen's switch, so a change made from elsewhere,
    // such as addDesktopKeybinding, takes the same path.
    connect(&settings_, &AppSettings::globalHotKeyEnabledChanged, this,
            &SettingsViewState::globalHotKeyToggled);
    connect(&shortcutRecorder_, &ShortcutRecorderState::recorded, this,
            &SettingsViewState::shortcutRecorded);
    // Read before the controller is set, because setHotKeyController already computes the status
    // from this flag. desktopKeybinding_ is only dereferenced once the offer is confirmed.
    if (offersDesktopKeybinding()) {
        desktopKeybindingWritten_ = desktopKeybinding_->isWritten();
    }
    setHotKeyController(hotKeyController);
    // Comes after the controller is in place, since it does nothing without one.
    tellControllerWhoHoldsTheShortcut();
    // Still needed after setHotKeyController: when the controller passed in is null, that method
    // returns early and computes no status.
    updateHotKeyStatus();
}

// Accepts null, which leaves the state without a controller. Setting the same controller again
// returns at once, so connections are not doubled and no signal is emitted.
void SettingsViewState::setHotKeyController(HotKeyDictationController* controller) {
    if (hotKeyController_ == controller) {
        return;
    }
    if (hotKeyController_) {
        // Drops every connection from the old controller to this object; otherwise its later
        // changes would keep refreshing a status that no longer describes it.
        disconnect(hotKeyController_, nullptr, this, nullptr);
    }
    hotKeyController_ = controller;
    if (hotKeyController_) {
        // Registration can change at any time after registerHotKey returns, so the status follows
        // the controller's signals as well as the calls made here.
        connect(hotKeyController_, &HotKeyDictationController::isHotKeyRegisteredChanged, this,
                &SettingsViewState::updateHotKeyStatus);
        // Says why a shortcut the desktop did not bind is not working.
        connect(hotKeyController_, &HotKeyDictationController::problemChanged, this,
                &SettingsViewState::updateHotKeyStatus);
    }
    emit hotKeyControllerChanged();
    updateHotKeyStatus();
}

// Takes a fresh reading of both permissions. The setters emit only on a difference, so repeated
// calls cause no needless updates.
void SettingsViewState::refreshPermissions() {
    setMicrophoneStatus(microphoneStatusText(microphone_.lastAnswer()));
    setAccessibilityGranted(primerServices_.keyboard.maySendKeystrokes());
}

// At most one primer is current: a second call while one is open does nothing. The new primer is a
// child of this object, which deletes it if it is never dismissed.
void SettingsViewState::openAccessibilityPrimer() {
    if (accessibilityPrimer_) {
        return;
    }
    accessibilityPrimer_ = new AccessibilityPrimerState(settings_, primerServices_, this);
    emit showAccessibilityPrimerChanged();
}

// Records the primer as seen even when none is open, and reads the keystroke permission again
// because the user may have changed it meanwhile.
void SettingsViewState::dismissAccessibilityPrimer() {
    settings_.setHasSeenAccessibilityPrimer(true);
    setAccessibilityGranted(primerServices_.keyboard.maySendKeystrokes());
    if (accessibilityPrimer_) {
        // The sheet still shows it while it closes.
        accessibilityPrimer_->deleteLater();
        // deleteLater keeps the object alive until control returns to the event loop, so the
        // pointer is cleared by hand. From here on the primer counts as closed, and a new one can
        // be opened before the old one is gone.
        accessibilityPrimer_.clear();
        emit showAccessibilityPrimerChanged();
    }
}

// Runs on each change of the switch. Switching off also removes a written desktop keybinding, but
// switching on does not write one back: that takes addDesktopKeybinding.
void SettingsViewState::globalHotKeyToggled() {
    if (!settings_.globalHotKeyEnabled() && desktopKeybindingWritten_) {
        desktopKeybinding_->remove();
        desktopKeybindingWritten_ = false;
        // The controller learns that the desktop let go of the shortcut before it is asked to
        // unregister below.
        tellControllerWhoHoldsTheShortcut();
    }
    if (hotKeyController_) {
        if (settings_.globalHotKeyEnabled()) {
            hotKeyController_->registerHotKey();
        } else {
            hotKeyController_->unregisterHotKey();
        }
    }
    updateHotKeyStatus();
}

// The new shortcut replaces the registered one at once.
void SettingsViewState::shortcutRecorded() {
    // Only a binding that was already written is rewritten; recording a shortcut must not add one
    // the user has not asked for.
    if (desktopKeybindingWritten_) {
        desktopKeybindingError_ = desktopKeybinding_->write(settings_.dictationShortcut());
    }
    // The configuration line shows the new shortcut.
    updateHotKeyStatus();
    if (!hotKeyController_) {
        return;
    }
    // Unregistering comes first so the old key is released, and it happens even while the switch
    // is off. The status was computed above, so the outcome of registering again reaches the
    // screen through the controller's signals.
    hotKeyController_->unregisterHotKey();
    if (settings_.globalHotKeyEnabled()) {
        hotKeyController_->registerHotKey();
    }
}

void SettingsViewState::addDesktopKeybinding() {
    if (!offersDesktopKeybinding()) {
        return;
    }
    if (!settings_.globalHotKeyEnabled()) {
        // The switch stands for the binding: adding it turns the shortcut on.
        settings_.setGlobalHotKeyEnabled(true);
    }
    // write returns an error text that is empty on success. If it fails with the desktopKeybinding
    // mechanism, the switch stays on, the status reads "Not yet added to GNOME" and the guidance
    // shows the error.
    desktopKeybindingError_ = desktopKeybinding_->write(settings_.dictationShortcut());
    desktopKeybindingWritten_ = desktopKeybindingError_.isEmpty();
    tellControllerWhoHoldsTheShortcut();
    updateHotKeyStatus();
}

// Has to follow each change of desktopKeybindingWritten_, or the controller works from an outdated
// answer. It does nothing where no desktop keybinding is offered.
void SettingsViewState::tellControllerWhoHoldsTheShortcut() {
    if (hotKeyController_ && offersDesktopKeybinding()) {
        hotKeyController_->setDesktopHoldsShortcut(desktopKeybindingWritten_);
    }
}

void SettingsViewState::copyConfigurationLine() {
    const QString line = configurationLine();
    // The clipboard may be null, and an empty line is skipped so that it does not wipe what the
    // user had copied.
    if (clipboard_ && !line.isEmpty()) {
        clipboard_->setText(line);
    }
}

// Empty unless the session uses a compositor binding and a function to build the line was
// supplied. The line is built from the current shortcut on each call.
QString SettingsViewState::configurationLineText() const {
    if (shortcutMechanism_ != ShortcutMechanism::compositorBinding || !configurationLineOf_) {
        return {};
    }
    return configurationLineOf_(settings_.dictationShortcut());
}

// The keystroke permission is checked first: without it the answer is "Clipboard only", even where
// pasting would go through the portal.
QString SettingsViewState::pasteStatus() const {
    if (!accessibilityGranted_) {
        return tr("Clipboard only");
    }
    if (primerServices_.paste == PasteMechanism::remoteDesktopPortal) {
        return tr("Asks for approval");
    }
    return tr("Granted");
}

// Only the portal puts a dialog in front of the user, so the other mechanisms get an empty text.
QString SettingsViewState::pasteGuidance() const {
    if (primerServices_.paste != PasteMechanism::remoteDesktopPortal) {
        return {};
    }
    return tr("The first time Tolvan pastes, your desktop asks whether it may control the "
              "keyboard. Allow it: desktops that can remember the answer ask only once, others "
              "once each time Tolvan starts.");
}

QString SettingsViewState::terminalPasteText() const {
    if (namesFocusedWindow_) {
        return tr("When a terminal has the focus, Tolvan pastes with Ctrl+Shift+V, since Ctrl+V "
                  "does nothing there.");
    }
    return tr("This desktop doesn't tell Tolvan which window has the focus. Terminals need "
              "Ctrl+Shift+V to paste; in other apps it may paste without formatting.");
}

// Restoring the old clipboard depends on noticing that the app has taken the transcript, so the
// text promises it only when keepsClipboard_ is set.
QString SettingsViewState::keepClipboardText() const {
    if (keepsClipboard_) {
        return tr("After a paste, once the app has taken the transcript, Tolvan puts back what "
                  "your clipboard held before: text, images or files. When Tolvan could only "
                  "copy, the transcript stays on the clipboard.");
    }
    return tr("This desktop doesn't let Tolvan see when an app has taken the transcript, so the "
              "transcript stays on the clipboard here.");
}

void SettingsViewState::updateHotKeyStatus() {
    const QString status = hotKeyStatusText();
    const QString guidance = hotKeyGuidanceText();
    const QString line = configurationLineText();
    // One signal covers the three texts, and all are stored before it is emitted, so a listener
    // never sees a new status beside old guidance. Overlapping calls are harmless:
    // addDesktopKeybinding can get here through globalHotKeyToggled and again at its end, and the
    // second call emits only if something changed.
    if (hotKeyStatus_ != status || hotKeyGuidance_ != guidance || configurationLine_ != line) {
        hotKeyStatus_ = status;
        hotKeyGuidance_ = guidance;
        configurationLine_ = line;
        emit hotKeyStatusChanged();
    }
}

// The first match wins, so the order matters. With a key grab, the switch on and a controller that
// is not registered, the checks pass "Off", "Starting…" and "Listening" and end at "Unavailable —
// in use by another app", provided key grabs are available.
QString SettingsViewState::hotKeyStatusText() const {
    if (!settings_.globalHotKeyEnabled()) {
        return tr("Off");
    }
    // For a desktop or compositor binding the app registers no key itself, so these answers come
    // before the controller is consulted.
    switch (shortcutMechanism_) {
    case ShortcutMechanism::desktopKeybinding:
        return desktopKeybindingWritten_ ? tr("In GNOME's keyboard shortcuts")
                                         : tr("Not yet added to GNOME");
    case ShortcutMechanism::compositorBinding:
        return tr("Set in your compositor's configuration");
    case ShortcutMechanism::keyGrab:
    case ShortcutMechanism::shortcutPortal:
    case ShortcutMechanism::none:
        break;
    }
    if (!hotKeyController_) {
        return tr("Starting…");
    }
    if (hotKeyController_->isHotKeyRegistered()) {
        return tr("Listening");
    }
    if (!GlobalHotKey::isAvailable()) {
        // Nobody else holds it: this session has no key grabs to give.
        return tr("Unavailable in this session");
    }
    // Checked before the final return because a portal's refusal does not mean another app has the
    // key. A missing problem or one of another kind gets the general wording.
    if (shortcutMechanism_ == ShortcutMechanism::shortcutPortal) {
        const std::optional<HotKeyProblem> problem = hotKeyController_->problem();
        if (problem && problem->kind == HotKeyProblem::Kind::bindingDeclined) {
            return tr("Declined in the desktop's shortcut dialog");
        }
        if (problem && problem->kind == HotKeyProblem::Kind::notBound) {
            return tr("The desktop's shortcut portal didn't bind it");
        }
        return tr("Not granted by the desktop");
    }
    return tr("Unavailable — in use by another app");
}

// Holding to talk needs the key's release to end the take, so this depends on whether releases are
// reported.
bool SettingsViewState::canHoldShortcut() const {
    return GlobalHotKey::reportsReleases();
}

// Does not look at the switch, so the guidance stays visible while the shortcut is off.
QString SettingsViewState::hotKeyGuidanceText() const {
    switch (shortcutMechanism_) {
    case ShortcutMechanism::keyGrab:
        return {};
    case ShortcutMechanism::shortcutPortal:
        return tr("Your desktop holds the shortcut for Tolvan through its shortcut portal. It may "
                  "ask you once to confirm it, and you can change it in the desktop's own keyboard "
                  "shortcut settings.");
    case ShortcutMechanism::desktopKeybinding:
        // An error outranks the written flag: after a failed rewrite in shortcutRecorded the flag
        // is still true, and the success text would hide the refusal.
        if (!desktopKeybindingError_.isEmpty()) {
            return tr("GNOME's settings refused the shortcut: %1").arg(desktopKeybindingError_);
        }
        return desktopKeybindingWritten_
                   ? tr("GNOME runs Tolvan when you press the shortcut. Tolvan keeps it in step "
                        "with the shortcut here and removes it when you switch it off.")
                   : tr("GNOME before version 48 gives apps no shortcuts of their own. Add one "
                        "to GNOME's keyboard shortcuts that starts and stops a take.");
    case ShortcutMechanism::compositorBinding:
        return tr("This desktop gives apps no shortcuts of their own. Add this line to your "
                  "compositor's configuration (sway's form; Hyprland writes “bind = MODS, key, "
                  "exec, …”) and reload it:");
    case ShortcutMechanism::none:
        break;
    }
    return tr("Global shortcuts aren't available in this session.");
}

void SettingsViewState::setMicrophoneStatus(const QString& value) {
    if (microphoneStatus_ != value) {
        microphoneStatus_ = value;
        emit microphoneStatusChanged();
    }
}

void SettingsViewState::setAccessibilityGranted(bool value) {
    if (accessibilityGranted_ != value) {
        accessibilityGranted_ = value;
        emit accessibilityGrantedChanged();
    }
}

// Keeps only the pointer, neither taking ownership nor deleting the previous choice.
void SettingsViewState::setMicrophoneChoice(MicrophoneChoiceState* choice) {
    if (microphoneChoice_ != choice) {
        microphoneChoice_ = choice;
        emit microphoneChoiceChanged();
    }
}

} // namespace tolvan
