#include "tolvanApp.h"

#include "Linux/ApplicationBusService.h"
#include "Linux/DesktopAlerts.h"
#include "Linux/DesktopBindingText.h"
#include "Linux/DesktopNotifications.h"
#include "Linux/DesktopWorkspace.h"
#include "Linux/GnomeCustomKeybinding.h"
#include "Linux/JsonPreferencesStore.h"
#include "Linux/KeeperClipboard.h"
#include "Linux/LoginItem.h"
#include "Linux/NoKeyboard.h"
#include "Linux/PulseAudioCapture.h"
#include "Linux/PulseInputDevices.h"
#include "Linux/PulseInputSources.h"
#include "Linux/QtClipboard.h"
#include "Linux/QuitSignals.h"
#include "Linux/RunningInstance.h"
#include "Linux/SessionProbe.h"
#include "Linux/SystemPlayback.h"
#include "Linux/TrayIcon.h"
#include "Linux/UnnamedFocusedWindow.h"
#include "Linux/Wayland/DataControlClipboard.h"
#include "Linux/Wayland/DataControlClipboardSnapshot.h"
#include "Linux/Wayland/PortalHotKeyService.h"
#include "Linux/Wayland/RemoteDesktopKeyboard.h"
#include "Linux/Wayland/SwayFocusedWindow.h"
#include "Linux/Wayland/WaylandConnection.h"
#include "Linux/Wayland/WaylandVirtualKeyboard.h"
#include "Linux/X11ClipboardSnapshot.h"
#include "Linux/X11FocusedWindow.h"
#include "Linux/X11HotKeyService.h"
#include "Linux/X11Keyboard.h"
#include "Models/HistoryStore.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorder.h"
#include "Services/DictationTake.h"
#include "Services/GlobalHotKey.h"
#include "Services/HotKeyDictationController.h"
#include "Services/InputSourceCheck.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/SystemTextInjector.h"
#include "Services/TerminalWindows.h"
#include "Speech/SpeechEngineChoice.h"
#include "Speech/SpeechLog.h"
#include "Speech/SpeechTranscriber.h"
#include "Views/ContentViewState.h"
#include "Views/FailureTexts.h"
#include "Views/HistoryViewState.h"
#include "Views/LostTranscriptsDialog.h"
#include "Views/MicrophoneChoiceState.h"
#include "Views/RecordViewState.h"
#include "Views/SettingsViewState.h"
#include "Views/StorageNotices.h"
#include "Views/TranscriptFormats.h"
#include "Views/Translations.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

// The screens and the design system are linked in as QML modules.
Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {

namespace {

// On the command line when Qt could not build the window.
QString windowNotCreated() {
    return QCoreApplication::translate("TolvanApp", "the window could not be created.");
}

// How long quitting waits for a take to be finished and kept.
constexpr std::chrono::seconds kQuitGrace{5};

// Loads the speech model while the user has not pressed anything yet, so the first take's live
// text starts at once. A failure is reported again by the first take that needs the model.
QCoro::Task<void> preloadSpeechModel(SpeechTranscriber& speech) {
    try {
        QCoro::Task<void> loading = speech.ensureModelInstalled();
        co_await loading;
    } catch (const std::exception& error) {
        qCWarning(lcSpeech) << "The speech model could not be loaded:" << error.what();
    }
}

// A connection of our own when the Wayland compositor offers data-control or a virtual keyboard
// (wlroots desktops, KWin); null otherwise.
std::unique_ptr<WaylandConnection> connectToWaylandProtocols() {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return nullptr;
    }
    auto connection = std::make_unique<WaylandConnection>();
    const WaylandConnection::Offers offers = connection->offers();
    return offers.dataControl || offers.virtualKeyboard ? std::move(connection) : nullptr;
}

SessionRoutes sessionRoutes(const WaylandConnection* wayland) {
    const WaylandConnection::Offers offers =
        wayland != nullptr ? wayland->offers() : WaylandConnection::Offers{};
    return chooseSessionRoutes(
        probeSession(QDBusConnection::sessionBus(), offers.dataControl, offers.virtualKeyboard));
}

// The session's routes are chosen here once; nothing below asks which session it runs in.
// A route exists only where its protocol was offered, so the connection is there.
std::unique_ptr<PlatformClipboard> clipboardFor(const SessionRoutes& routes,
                                                WaylandConnection* wayland) {
    switch (routes.clipboard) {
    case ClipboardRoute::dataControl:
        return std::make_unique<DataControlClipboard>(*wayland);
    case ClipboardRoute::xwaylandKeeper:
        return std::make_unique<KeeperClipboard>();
    case ClipboardRoute::qt:
        break;
    }
    return std::make_unique<QtClipboard>();
}

std::unique_ptr<PlatformKeyboard> keyboardFor(const SessionRoutes& routes,
                                              WaylandConnection* wayland,
                                              PlatformPreferencesStore& preferences) {
    switch (routes.paste) {
    case PasteRoute::xtest:
        return std::make_unique<X11Keyboard>();
    case PasteRoute::virtualKeyboard:
        return std::make_unique<WaylandVirtualKeyboard>(*wayland);
    case PasteRoute::remoteDesktopPortal:
        return std::make_unique<RemoteDesktopKeyboard>(QDBusConnection::sessionBus(), preferences);
    case PasteRoute::none:
        break;
    }
    return std::make_unique<NoKeyboard>();
}

// X11 names the focused window to every client; on Wayland only a compositor speaking sway's
// IPC does, to whoever has its socket.
bool namesFocusedWindow(const SessionRoutes& routes) {
    return routes.server == DisplayServer::x11 ||
           (routes.server == DisplayServer::wayland && !qEnvironmentVariableIsEmpty("SWAYSOCK"));
}

std::unique_ptr<PlatformFocusedWindow> focusedWindowFor(const SessionRoutes& routes) {
    if (!namesFocusedWindow(routes)) {
        return std::make_unique<UnnamedFocusedWindow>();
    }
    if (routes.server == DisplayServer::x11) {
        return std::make_unique<X11FocusedWindow>();
    }
    return std::make_unique<SwayFocusedWindow>(qEnvironmentVariable("SWAYSOCK"));
}

// Where this process sees another program read the pasted text: X11, and Wayland's
// data-control. GNOME's clipboard goes through a keeper process, which tells nothing back, so
// the earlier contents are not kept there.
std::unique_ptr<PlatformClipboardSnapshot> clipboardSnapshotFor(const SessionRoutes& routes,
                                                                WaylandConnection* wayland,
                                                                PlatformClipboard& clipboard) {
    if (routes.server == DisplayServer::x11) {
        return std::make_unique<X11ClipboardSnapshot>();
    }
    // clipboardFor made the data-control clipboard for this route.
    if (routes.clipboard == ClipboardRoute::dataControl) {
        return std::make_unique<DataControlClipboardSnapshot>(
            *wayland, static_cast<DataControlClipboard&>(clipboard));
    }
    return nullptr;
}

// What the screens say about the shortcut and the paste, in this session's terms.
ShortcutMechanism shortcutMechanismFor(const SessionRoutes& routes) {
    switch (routes.shortcut) {
    case ShortcutRoute::x11Grab:
        return ShortcutMechanism::keyGrab;
    case ShortcutRoute::globalShortcutsPortal:
        return ShortcutMechanism::shortcutPortal;
    case ShortcutRoute::gnomeCustomKeybinding:
        return ShortcutMechanism::desktopKeybinding;
    case ShortcutRoute::compositorBinding:
        return ShortcutMechanism::compositorBinding;
    case ShortcutRoute::none:
        break;
    }
    return ShortcutMechanism::none;
}

PasteMechanism pasteMechanismFor(const SessionRoutes& routes) {
    switch (routes.paste) {
    case PasteRoute::xtest:
        return PasteMechanism::x11Keystrokes;
    case PasteRoute::virtualKeyboard:
        return PasteMechanism::virtualKeyboard;
    case PasteRoute::remoteDesktopPortal:
        return PasteMechanism::remoteDesktopPortal;
    case PasteRoute::none:
        break;
    }
    return PasteMechanism::none;
}

// Only GNOME before 48 has the app write the shortcut into the desktop's own keybindings.
std::unique_ptr<PlatformDesktopKeybinding> desktopKeybindingFor(const SessionRoutes& routes) {
    if (routes.shortcut != ShortcutRoute::gnomeCustomKeybinding) {
        return nullptr;
    }
    return std::make_unique<GnomeCustomKeybinding>(QCoreApplication::applicationFilePath());
}

std::unique_ptr<PlatformHotKeyService> hotKeyServiceFor(const SessionRoutes& routes) {
    switch (routes.shortcut) {
    case ShortcutRoute::x11Grab:
        return std::make_unique<X11HotKeyService>();
    case ShortcutRoute::globalShortcutsPortal:
        return std::make_unique<PortalHotKeyService>(QDBusConnection::sessionBus());
    case ShortcutRoute::gnomeCustomKeybinding:
    case ShortcutRoute::compositorBinding:
    case ShortcutRoute::none:
        break;
    }
    return nullptr;
}

// The long-lived objects of one run, in the order they are needed; destroyed in reverse.
class TolvanApp {
public:
    TolvanApp()
        : settings_(preferences_)
        , historyStore_(HistoryStore::openOrTerminate())
        , textInjector_(*clipboard_, *keyboard_, workspace_,
                        {[this] { return terminalPasteChord_.forFocusedWindow(); },
                         [this] { return settings_.keepClipboard(); }, clipboardSnapshot_.get()})
        , microphone_(microphoneAccess_)
        , recorder_(std::make_unique<PulseAudioCapture>(),
                    std::make_shared<SystemPlayback>(QDBusConnection::sessionBus()))
        , latestTranscript_(preferences_)
        , take_(settings_, historyStore_->history(),
                {recorder_, microphone_, latestTranscript_, alerts_, speech_})
        , hotKeyController_(settings_, take_, {textInjector_, alerts_})
        , bus_(latestTranscript_, *clipboard_, hotKeyController_, routes_.shortcut,
               {[this] { showWindow(); }, [this] { quit(); }}, FailureTexts::describeInEnglish) {
        GlobalHotKey::setPlatformService(hotKeyService_.get());
        preloadSpeechModel(speech_);
        settingsView_.setMicrophoneChoice(&microphoneChoice_);
        if (settings_.globalHotKeyEnabled()) {
            hotKeyController_.registerHotKey();
        }
        bus_.exportOnSessionBus();
        QObject::connect(&quitSignals_, &QuitSignals::received, [this] { quit(); });
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { finishBeforeQuit(); });
        // The desktop session ends: what records is kept before the session manager ends us.
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, [this] { finishBeforeQuit(); });
        // Once quitting, what the history can keep nowhere is shown before Tolvan ends.
        QObject::connect(&historyStore_->history(), &TranscriptHistory::changesWouldBeLost,
                         &notices_, &showTranscriptsWouldBeLost);
    }

    ~TolvanApp() { GlobalHotKey::setPlatformService(nullptr); }

    // The tray, and the one window, whose content is the main window. Closing it never quits:
    // the shortcut keeps working; Quit (tray, Ctrl+Q, tolvan quit) does. Started hidden in the
    // tray, the window is built when it is first shown: its scene, and the Record screen's standby
    // stream, would hold tens of MiB for a window that may never open.
    bool openWindow(StartWindow startWindow) {
        tray_ = std::make_unique<TrayIcon>(
            alerts_,
            TrayIcon::Actions{[this] { showWindow(); },
                              [this] { hotKeyController_.requestToggle(); }, [this] { quit(); }});
        if (startWindow == StartWindow::hiddenInTray && TrayIcon::isAvailable()) {
            return true;
        }
        return loadWindow();
    }

    bool loadWindow() {
        engine_.setInitialProperties({
            {QStringLiteral("alerts"), QVariant::fromValue(&alerts_)},
            {QStringLiteral("recordState"), QVariant::fromValue(&recordView_)},
            {QStringLiteral("contentState"), QVariant::fromValue(&contentView_)},
            {QStringLiteral("historyState"), QVariant::fromValue(&historyView_)},
            {QStringLiteral("settingsState"), QVariant::fromValue(&settingsView_)},
            {QStringLiteral("loginItem"), QVariant::fromValue(&loginItem_)},
            {QStringLiteral("notices"), QVariant::fromValue(&notices_)},
        });
        // Ctrl+Q quits as the other Quits do.
        QObject::disconnect(&engine_, &QQmlEngine::quit, nullptr, nullptr);
        QObject::connect(&engine_, &QQmlEngine::quit, [this] { quit(); });
        engine_.load(QUrl(QStringLiteral("qrc:/Tolvan/AppWindow.qml")));
        if (engine_.rootObjects().isEmpty()) {
            return false;
        }
        window_ = qobject_cast<QQuickWindow*>(engine_.rootObjects().constFirst());
        if (window_ == nullptr) {
            return false;
        }
        // Only closing hides the window.
        QObject::connect(window_, &QQuickWindow::visibleChanged, window_, [this](bool visible) {
            if (!visible) {
                tellOnceThatTolvanKeepsRunning();
            }
        });
        return true;
    }

    // Every Quit and every quit signal: the event loop ends once the caller has had its answer.
    void quit() {
        isQuitting_ = true;
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    // Whatever ends the run, nothing is lost: a pending deletion is made final, and a take that
    // records is finished and kept (not pasted), or, past kQuitGrace, what it had heard so far.
    void finishBeforeQuit() {
        historyView_.disappear();
        take_.finishForQuit();
        if (take_.isBusy()) {
            QEventLoop waiting;
            QObject::connect(&take_, &DictationTake::settled, &waiting, &QEventLoop::quit);
            QTimer::singleShot(kQuitGrace, &waiting, &QEventLoop::quit);
            waiting.exec();
        }
        take_.keepWhatWasHeard();
    }

    // Without a tray nothing shows that Tolvan still runs once its window is closed.
    void tellOnceThatTolvanKeepsRunning() {
        if (isQuitting_ || hasToldKeepsRunning_ || TrayIcon::isAvailable()) {
            return;
        }
        hasToldKeepsRunning_ = true;
        const QString shortcut = hotKeyController_.isHotKeyRegistered()
                                     ? settings_.dictationShortcut().label
                                     : QString();
        DesktopNotifications::show(
            QDBusConnection::sessionBus(),
            QCoreApplication::translate("TolvanApp", "Tolvan keeps running"),
            (shortcut.isEmpty()
                 ? QString()
                 : QCoreApplication::translate("TolvanApp", "It keeps listening for %1. ")
                       .arg(shortcut)) +
                QCoreApplication::translate("TolvanApp",
                                            "Start Tolvan again to open its window; quit it "
                                            "with Ctrl+Q in the window or with tolvan quit."));
    }

    void showWindow() {
        if (window_ == nullptr && !loadWindow()) {
            QTextStream(stderr) << "tolvan: " << windowNotCreated() << Qt::endl;
            return;
        }
        window_->show();
        window_->raise();
        window_->requestActivate();
    }

private:
    std::unique_ptr<WaylandConnection> wayland_ = connectToWaylandProtocols();
    const SessionRoutes routes_ = sessionRoutes(wayland_.get());
    JsonPreferencesStore preferences_{JsonPreferencesStore::defaultFilePath()};
    AppSettings settings_;
    std::unique_ptr<HistoryStore> historyStore_;
    std::unique_ptr<PlatformClipboard> clipboard_ = clipboardFor(routes_, wayland_.get());
    std::unique_ptr<PlatformKeyboard> keyboard_ =
        keyboardFor(routes_, wayland_.get(), preferences_);
    DesktopWorkspace workspace_;
    std::unique_ptr<PlatformFocusedWindow> focusedWindow_ = focusedWindowFor(routes_);
    TerminalPasteChord terminalPasteChord_{*focusedWindow_, settings_};
    std::unique_ptr<PlatformClipboardSnapshot> clipboardSnapshot_ =
        clipboardSnapshotFor(routes_, wayland_.get(), *clipboard_);
    SystemTextInjector textInjector_;
    PulseInputSources microphoneAccess_;
    InputSourceCheck microphone_;
    std::unique_ptr<PlatformHotKeyService> hotKeyService_ = hotKeyServiceFor(routes_);
    std::unique_ptr<PlatformDesktopKeybinding> desktopKeybinding_ = desktopKeybindingFor(routes_);
    DesktopAlerts alerts_;
    // One microphone take at a time, whichever control runs it.
    AudioRecorder recorder_;
    LatestTranscriptStore latestTranscript_;
    // The one speech engine every take is transcribed with.
    SpeechTranscriber speech_{SpeechEngineChoice::preferredEngine()};
    DictationTake take_;
    HotKeyDictationController hotKeyController_;
    ApplicationBusService bus_;
    // The screens' state.
    RecordViewState recordView_{settings_,
                                historyStore_->history(),
                                &hotKeyController_,
                                {take_, *clipboard_, workspace_, latestTranscript_}};
    const AccessibilityPrimerState::Services primerServices_{.keyboard = *keyboard_,
                                                             .textInjector = textInjector_,
                                                             .workspace = workspace_,
                                                             .paste = pasteMechanismFor(routes_)};
    ContentViewState contentView_{settings_, primerServices_};
    HistoryViewState historyView_{historyStore_->history(), *clipboard_, TranscriptFormats::user()};
    LoginItem loginItem_;
    StorageNotices notices_{historyStore_->history(), preferences_.unreadableFileKeptAs()};
    SettingsViewState settingsView_{settings_,
                                    &hotKeyController_,
                                    {.microphone = microphone_,
                                     .primer = primerServices_,
                                     .shortcut = shortcutMechanismFor(routes_),
                                     .configurationLine =
                                         [](const DictationShortcut& shortcut) {
                                             return DesktopBindingText::swayLine(
                                                 shortcut, QCoreApplication::applicationFilePath());
                                         },
                                     .desktopKeybinding = desktopKeybinding_.get(),
                                     .clipboard = clipboard_.get(),
                                     .namesFocusedWindow = namesFocusedWindow(routes_),
                                     .keepsClipboard = clipboardSnapshot_ != nullptr}};
    PulseInputDevices inputDevices_;
    MicrophoneChoiceState microphoneChoice_{settings_, inputDevices_};
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
    QuitSignals quitSignals_;
    bool isQuitting_ = false;
    bool hasToldKeepsRunning_ = false;
};

} // namespace

int runTolvanApp(int argc, char** argv, StartWindow startWindow) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));
    QApplication::setDesktopFileName(QStringLiteral("app.tolvan.Tolvan"));
    // Closing the window is decided per close: the tray may keep the app running.
    QApplication::setQuitOnLastWindowClosed(false);
    Translations::install(application);

    if (RunningInstance::claim() == RunningInstance::Claim::heldByAnother) {
        // A hidden start, at login, leaves a running instance as it is.
        if (startWindow == StartWindow::shown) {
            RunningInstance::show();
        }
        QTextStream(stdout) << QCoreApplication::translate("TolvanApp",
                                                           "Tolvan is already running.")
                            << Qt::endl;
        return 0;
    }
    TolvanApp app;
    if (!app.openWindow(startWindow)) {
        QTextStream(stderr) << "tolvan: " << windowNotCreated() << Qt::endl;
        return 1;
    }
    return QApplication::exec();
}

} // namespace tolvan
