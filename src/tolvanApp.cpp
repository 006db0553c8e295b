#include "tolvanApp.h"

#include "Linux/ApplicationBusService.h"
#include "Linux/DesktopAlerts.h"
#include "Linux/DesktopWorkspace.h"
#include "Linux/JsonPreferencesStore.h"
#include "Linux/KeeperClipboard.h"
#include "Linux/LoginItem.h"
#include "Linux/NoKeyboard.h"
#include "Linux/PulseAudioCapture.h"
#include "Linux/PulseMicrophoneAccess.h"
#include "Linux/QtClipboard.h"
#include "Linux/RunningInstance.h"
#include "Linux/SessionProbe.h"
#include "Linux/SpeechEngineChoice.h"
#include "Linux/SystemPlayback.h"
#include "Linux/TrayIcon.h"
#include "Linux/Wayland/PortalHotKeyService.h"
#include "Linux/Wayland/RemoteDesktopKeyboard.h"
#include "Linux/Wayland/WlCopyClipboard.h"
#include "Linux/X11HotKeyService.h"
#include "Linux/X11Keyboard.h"
#include "Models/HistoryStore.h"
#include "Services/AppSettings.h"
#include "Services/GlobalHotKey.h"
#include "Services/HotKeyDictationController.h"
#include "Services/LatestTranscriptStore.h"
#include "Services/MicPermission.h"
#include "Services/SpeechTranscriberEngine.h"
#include "Services/SystemTextInjector.h"
#include "Views/ContentViewState.h"
#include "Views/HistoryViewState.h"
#include "Views/RecordViewState.h"
#include "Views/SettingsViewState.h"
#include "Views/TranscriptFormats.h"

#include <QApplication>
#include <QDBusConnection>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

// The screens and the design system are linked in as QML modules.
Q_IMPORT_QML_PLUGIN(Tolvan_DesignSystemPlugin)
Q_IMPORT_QML_PLUGIN(Tolvan_ViewsPlugin)

namespace tolvan {

namespace {

// Loads the speech model while the user has not pressed anything yet, so the first take's live
// text starts at once. A failure is reported again by the first take that needs the model.
QCoro::Task<void> preloadSpeechModel() {
    try {
        QCoro::Task<void> loading = SpeechTranscriberEngine::ensureModelInstalled();
        co_await loading;
    } catch (const std::exception&) {
    }
}

// The session's routes are chosen here once; nothing below asks which session it runs in.
std::unique_ptr<PlatformKeyboard> keyboardFor(const SessionRoutes& routes,
                                              PlatformPreferencesStore& preferences) {
    switch (routes.paste) {
    case PasteRoute::xtest:
        return std::make_unique<X11Keyboard>();
    case PasteRoute::remoteDesktopPortal:
        return std::make_unique<RemoteDesktopKeyboard>(QDBusConnection::sessionBus(), preferences);
    case PasteRoute::virtualKeyboard:
    case PasteRoute::none:
        break;
    }
    return std::make_unique<NoKeyboard>();
}

std::unique_ptr<PlatformClipboard> clipboardFor(const SessionRoutes& routes) {
    switch (routes.clipboard) {
    case ClipboardRoute::dataControl:
        return std::make_unique<WlCopyClipboard>();
    case ClipboardRoute::xwaylandKeeper:
        return std::make_unique<KeeperClipboard>();
    case ClipboardRoute::qt:
        break;
    }
    return std::make_unique<QtClipboard>();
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
        , sharedModelContainer_(HistoryStore::openOrTerminate())
        , textInjector_(*clipboard_, *keyboard_, workspace_)
        , microphone_(microphoneAccess_)
        , hotKeyController_(settings_, *sharedModelContainer_,
                            {std::make_unique<AudioRecorder>(
                                 std::make_unique<PulseAudioCapture>(),
                                 std::make_shared<SystemPlayback>(QDBusConnection::sessionBus())),
                             microphone_, textInjector_, alerts_, preferences_})
        , latestTranscript_(preferences_)
        , bus_(latestTranscript_, *clipboard_, hotKeyController_, [this] { showWindow(); }) {
        GlobalHotKey::setPlatformService(hotKeyService_.get());
        SpeechTranscriberEngine::setEngine(SpeechEngineChoice::preferredEngine());
        preloadSpeechModel();
        if (settings_.globalHotKeyEnabled()) {
            hotKeyController_.registerHotKey();
        }
        bus_.exportOnSessionBus();
    }

    ~TolvanApp() { GlobalHotKey::setPlatformService(nullptr); }

    // The one window, whose content is the main window; closing it keeps the app in the tray
    // when there is one and quits otherwise.
    bool openWindow(StartWindow startWindow) {
        const bool hidden = startWindow == StartWindow::hiddenInTray && TrayIcon::isAvailable();
        engine_.setInitialProperties({
            {QStringLiteral("settings"), QVariant::fromValue(&settings_)},
            {QStringLiteral("controller"), QVariant::fromValue(&hotKeyController_)},
            {QStringLiteral("alerts"), QVariant::fromValue(&alerts_)},
            {QStringLiteral("recordState"), QVariant::fromValue(&recordView_)},
            {QStringLiteral("contentState"), QVariant::fromValue(&contentView_)},
            {QStringLiteral("historyState"), QVariant::fromValue(&historyView_)},
            {QStringLiteral("settingsState"), QVariant::fromValue(&settingsView_)},
            {QStringLiteral("loginItem"), QVariant::fromValue(&loginItem_)},
            {QStringLiteral("visible"), !hidden},
        });
        engine_.load(QUrl(QStringLiteral("qrc:/Tolvan/AppWindow.qml")));
        if (engine_.rootObjects().isEmpty()) {
            return false;
        }
        window_ = qobject_cast<QQuickWindow*>(engine_.rootObjects().constFirst());
        // Only closing hides the window.
        QObject::connect(window_, &QQuickWindow::visibleChanged, window_, [](bool visible) {
            if (!visible && !TrayIcon::isAvailable()) {
                QCoreApplication::quit();
            }
        });
        tray_ = std::make_unique<TrayIcon>(alerts_,
                                           TrayIcon::Actions{[this] { showWindow(); },
                                                             [this] { hotKeyController_.toggle(); },
                                                             [] { QCoreApplication::quit(); }});
        return window_ != nullptr;
    }

    void showWindow() {
        if (window_ == nullptr) {
            return;
        }
        window_->show();
        window_->raise();
        window_->requestActivate();
    }

private:
    const SessionRoutes routes_ = chooseSessionRoutes(probeSession(QDBusConnection::sessionBus()));
    JsonPreferencesStore preferences_{JsonPreferencesStore::defaultFilePath()};
    AppSettings settings_;
    std::unique_ptr<HistoryStore> sharedModelContainer_;
    std::unique_ptr<PlatformClipboard> clipboard_ = clipboardFor(routes_);
    std::unique_ptr<PlatformKeyboard> keyboard_ = keyboardFor(routes_, preferences_);
    DesktopWorkspace workspace_;
    SystemTextInjector textInjector_;
    PulseMicrophoneAccess microphoneAccess_;
    MicPermission microphone_;
    std::unique_ptr<PlatformHotKeyService> hotKeyService_ = hotKeyServiceFor(routes_);
    DesktopAlerts alerts_;
    HotKeyDictationController hotKeyController_;
    LatestTranscriptStore latestTranscript_;
    ApplicationBusService bus_;
    // The screens' state, with a recorder of the Record screen's own.
    RecordViewState recordView_{
        settings_,
        sharedModelContainer_->mainContext(),
        &hotKeyController_,
        {std::make_unique<AudioRecorder>(
             std::make_unique<PulseAudioCapture>(),
             std::make_shared<SystemPlayback>(QDBusConnection::sessionBus())),
         microphone_, *clipboard_, workspace_, preferences_}};
    ContentViewState contentView_{settings_, {*keyboard_, textInjector_, workspace_}};
    HistoryViewState historyView_{sharedModelContainer_->mainContext(), *clipboard_,
                                  TranscriptFormats::user()};
    LoginItem loginItem_;
    SettingsViewState settingsView_{
        settings_, &hotKeyController_, {microphone_, {*keyboard_, textInjector_, workspace_}}};
    QQmlApplicationEngine engine_;
    QQuickWindow* window_ = nullptr;
    std::unique_ptr<TrayIcon> tray_;
};

} // namespace

int runTolvanApp(int argc, char** argv, StartWindow startWindow) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));
    QApplication::setDesktopFileName(QStringLiteral("app.tolvan.Tolvan"));
    // Closing the window is decided per close: the tray may keep the app running.
    QApplication::setQuitOnLastWindowClosed(false);

    if (RunningInstance::claim() == RunningInstance::Claim::heldByAnother) {
        // A hidden start, at login, leaves a running instance as it is.
        if (startWindow == StartWindow::shown) {
            RunningInstance::show();
        }
        QTextStream(stdout) << "Tolvan is already running." << Qt::endl;
        return 0;
    }
    TolvanApp app;
    if (!app.openWindow(startWindow)) {
        QTextStream(stderr) << "tolvan: the window could not be created." << Qt::endl;
        return 1;
    }
    return QApplication::exec();
}

} // namespace tolvan
