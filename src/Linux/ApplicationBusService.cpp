/*
 * Puts hotkey dictation on the session bus: methods to toggle a take, copy the latest transcript,
 * show the window and quit, and properties that describe the current state. The service keeps no
 * dictation state itself; each property is read from the controller when asked for and turned into
 * text here where needed. The constructor ties the controller's change signals to announceChange,
 * which sends the fresh value to listeners. Nothing is announced until exportOnSessionBus has
 * succeeded.
 */
#include "Linux/ApplicationBusService.h"

#include "Linux/ApplicationBus.h"
#include "Linux/CopyLatestAnswer.h"
#include "Linux/FreedesktopApplicationAdaptor.h"
#include "Services/CopyLatestAction.h"
#include "Services/HotKeyDictationController.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <utility>

namespace tolvan {

namespace {

// PropertiesChanged belongs to this standard interface, so the signal goes out under it and
// carries the application's own interface name as its first argument.
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The properties speak English whatever the locale: panels and scripts read them as an API. The
// methods' answers are for the user, in the user's language.
QString deliveryText(Delivery::Kind kind) {
    switch (kind) {
    case Delivery::Kind::pasted:
        return QStringLiteral("Pasted into the frontmost app");
    case Delivery::Kind::copiedOnly:
        return QStringLiteral("Copied to clipboard — press Ctrl+V to paste");
    }
    // Reached by a kind without a case above. With no default label, compilers can warn when an
    // enumerator is left out.
    return {};
}

// Where the session has no global shortcuts, what binds one instead.
QString shortcutInstead(ShortcutRoute shortcut) {
    switch (shortcut) {
    case ShortcutRoute::gnomeCustomKeybinding:
        return QStringLiteral("GNOME gives apps no shortcuts before version 48: choose \"Add to "
                              "GNOME Shortcuts\" in Tolvan's Settings.");
    case ShortcutRoute::compositorBinding:
        return QStringLiteral("This desktop gives apps no shortcuts: bind a key to \"tolvan "
                              "toggle\" in its configuration, for example \"bindsym Ctrl+Alt+d "
                              "exec tolvan toggle\" for sway.");
    // These routes have no binding advice of their own and share the general sentence below.
    case ShortcutRoute::x11Grab:
    case ShortcutRoute::globalShortcutsPortal:
    case ShortcutRoute::none:
        break;
    }
    return QStringLiteral("Global shortcuts aren't available in this session.");
}

QString notPastedText(Delivery::Reason reason) {
    switch (reason) {
    case Delivery::Reason::keystrokesNotAllowed:
        return QStringLiteral("Tolvan can't send keystrokes in this session.");
    case Delivery::Reason::noEventSource:
        return QStringLiteral("Couldn't create an event source.");
    case Delivery::Reason::noKeystroke:
        return QStringLiteral("Couldn't build the paste keystroke.");
    case Delivery::Reason::notApproved:
        return QStringLiteral("Remote control wasn't allowed, so Tolvan couldn't paste. Allow it "
                              "when your desktop asks on the next take.");
    case Delivery::Reason::noPortal:
        return QStringLiteral("This desktop offers no remote control portal to paste through. "
                              "Install xdg-desktop-portal with your desktop's portal "
                              "(xdg-desktop-portal-kde or xdg-desktop-portal-gnome) and log in "
                              "again.");
    }
    return {};
}

// Picks the text in order: a failure carried by the problem wins over its kind, then the kind's
// own sentence, then the bare detail. A shortcutTaken problem with detail "Ctrl+Alt+D" reads
// "Another app is already using Ctrl+Alt+D."
QString problemText(const HotKeyProblem& problem, const std::optional<Delivery>& lastDelivery,
                    ShortcutRoute shortcut,
                    const ApplicationBusService::FailureText& failureText) {
    if (problem.failure) {
        return failureText(*problem.failure);
    }
    switch (problem.kind) {
    case HotKeyProblem::Kind::unavailable:
        return shortcutInstead(shortcut);
    case HotKeyProblem::Kind::shortcutTaken:
        return QStringLiteral("Another app is already using %1.").arg(problem.detail);
    case HotKeyProblem::Kind::keyNotOnLayout:
        return QStringLiteral("Your keyboard layout has no key for %1. Record another shortcut.")
            .arg(problem.detail);
    case HotKeyProblem::Kind::bindingDeclined:
        return QStringLiteral("%1 was declined in the desktop's shortcut dialog.")
            .arg(problem.detail);
    case HotKeyProblem::Kind::notBound:
        return QStringLiteral("The desktop's shortcut portal didn't bind %1.").arg(problem.detail);
    case HotKeyProblem::Kind::windowRecording:
        return QStringLiteral("Tolvan is already recording in its window.");
    case HotKeyProblem::Kind::noSoundServer:
        return QStringLiteral("The sound server (PulseAudio or PipeWire) can't be reached.");
    case HotKeyProblem::Kind::noMicrophone:
        return QStringLiteral("No microphone input was found.");
    case HotKeyProblem::Kind::noSpeech:
        return QStringLiteral("No speech was detected.");
    case HotKeyProblem::Kind::notPasted:
        // The problem itself doesn't say why pasting failed; the last delivery does. Without a
        // delivery, or without a reason in it, the text is empty.
        return lastDelivery && lastDelivery->reason() ? notPastedText(*lastDelivery->reason())
                                                      : QString();
    // No fixed sentence for these two: they leave the switch and show the detail as it came.
    case HotKeyProblem::Kind::recorderRefused:
    case HotKeyProblem::Kind::recognitionFailed:
        break;
    }
    return problem.detail;
}

// What `tolvan toggle` prints when the running instance drops its request.
QString refusalText(ToggleRefusal refusal) {
    // tr is called through the class because a free function has no translation context; the
    // strings are looked up under ApplicationBusService.
    switch (refusal) {
    case ToggleRefusal::stillStarting:
        return ApplicationBusService::tr("Tolvan is still starting the take.");
    case ToggleRefusal::stillFinishing:
        return ApplicationBusService::tr("Tolvan is still finishing the last take.");
    case ToggleRefusal::windowRecording:
        return ApplicationBusService::tr("Tolvan is already recording in its window.");
    }
    return {};
}

} // namespace

// The controller is kept by reference and read on every property access, so it must outlive the
// service.
ApplicationBusService::ApplicationBusService(const LatestTranscriptStore& latestTranscript,
                                             PlatformClipboard& clipboard,
                                             HotKeyDictationController& controller,
                                             ShortcutRoute shortcut, WindowActions actions,
                                             FailureText failureText,
                                             QObject* parent)
    : QObject(parent)
    , latestTranscript_(latestTranscript)
    , clipboard_(clipboard)
    , controller_(controller)
    , shortcut_(shortcut)
    , actions_(std::move(actions))
    , failureText_(std::move(failureText)) {
    // Owned by this object as its child. It is made here because ExportAdaptors offers the
    // adaptors attached to the object, so it has to exist before exportOnSessionBus registers it.
    new FreedesktopApplicationAdaptor(this);
    // Every property, with the controller's signal that says it changed.
    const std::pair<const char*, void (HotKeyDictationController::*)()> properties[] = {
        {"IsDictating", &HotKeyDictationController::isDictatingChanged},
        {"IsFinalizing", &HotKeyDictationController::isFinalizingChanged},
        {"IsHotKeyRegistered", &HotKeyDictationController::isHotKeyRegisteredChanged},
        {"DeliveryCount", &HotKeyDictationController::deliveryCountChanged},
        {"LastDelivery", &HotKeyDictationController::lastDeliveryChanged},
        {"ErrorMessage", &HotKeyDictationController::problemChanged},
        {"LiveTranscript", &HotKeyDictationController::liveTranscriptChanged},
    };
    // Each name must match a declared property exactly, since announceChange looks the value up by
    // it; an unknown name would yield an invalid QVariant.
    for (const auto& [name, changed] : properties) {
        // The lambda copies only the pointer, which stays valid after the array is gone because it
        // points to a string literal. Passing this as context ends the connection with the
        // service.
        connect(&controller_, changed, this, [this, name = name] { announceChange(name); });
    }
}

bool ApplicationBusService::exportOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Registration is tried only on a live connection. Slots are exported only if marked
    // scriptable, while properties are exported without that mark. The stored result is what lets
    // announceChange send.
    exported_ = bus.isConnected() && bus.registerObject(ApplicationBus::objectPath, this,
                                                        QDBusConnection::ExportScriptableSlots |
                                                            QDBusConnection::ExportAllProperties |
                                                            QDBusConnection::ExportAdaptors);
    return exported_;
}

// Panels and scripts follow a take through this signal instead of polling the properties.
void ApplicationBusService::announceChange(const char* name) {
    if (!exported_) {
        return;
    }
    // Qt D-Bus doesn't send this signal for exported properties by itself, so it is built by hand.
    QDBusMessage changed = QDBusMessage::createSignal(
        ApplicationBus::objectPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values and the names of invalidated properties.
    // The last list is empty because the new value travels along: a take that starts sends
    // {"IsDictating": true}.
    changed << ApplicationBus::interfaceName
            << QVariantMap{{QString::fromLatin1(name), property(name)}} << QStringList();
    QDBusConnection::sessionBus().send(changed);
}

bool ApplicationBusService::isDictating() const {
    return controller_.isDictating();
}
bool ApplicationBusService::isFinalizing() const {
    return controller_.isFinalizing();
}
bool ApplicationBusService::isHotKeyRegistered() const {
    return controller_.isHotKeyRegistered();
}
qlonglong ApplicationBusService::deliveryCount() const {
    return controller_.deliveryCount();
}
QString ApplicationBusService::lastDelivery() const {
    // Empty until the controller has a delivery to report.
    const std::optional<Delivery> delivery = controller_.lastDelivery();
    return delivery ? deliveryText(delivery->kind()) : QString();
}
QString ApplicationBusService::errorMessage() const {
    // A notPasted problem is worded from the delivery held at this moment, and problemChanged
    // makes announceChange read it at once. The controller must therefore store the delivery
    // before signalling the problem, or listeners get an empty or outdated reason.
    const std::optional<HotKeyProblem> problem = controller_.problem();
    return problem ? problemText(*problem, controller_.lastDelivery(), shortcut_, failureText_)
                   : QString();
}
QString ApplicationBusService::liveTranscript() const {
    return controller_.liveTranscript();
}

QString ApplicationBusService::CopyLatestTranscript() {
    return copyLatestAnswer(CopyLatestAction::perform(latestTranscript_, clipboard_));
}

void ApplicationBusService::ToggleDictation() {
    // The toggle is requested whoever the caller is; a value comes back only when the request was
    // dropped.
    const std::optional<ToggleRefusal> dropped = controller_.requestToggle();
    // A desktop action reaches here through another object, and has no caller to tell.
    if (dropped && calledFromDBus()) {
        // Sending the error also suppresses the normal empty reply, so the caller gets one answer:
        // the error name for scripts to test, and the translated reason as its message.
        sendErrorReply(ApplicationBus::toggleDroppedError, refusalText(*dropped));
    }
}

void ApplicationBusService::Show() {
    // The service knows no window; the callback handed to the constructor does the work, as for
    // Quit.
    actions_.show();
}

void ApplicationBusService::Quit() {
    actions_.quit();
}

} // namespace tolvan
