#include "Linux/DesktopWorkspace.h"

#include "Linux/ApplicationBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tolvan {

namespace {

struct SoundSettingsProgram {
    // Matched against $XDG_CURRENT_DESKTOP; empty matches every desktop.
    QLatin1String desktop;
    QLatin1String program;
    QStringList arguments;
};

// The first row whose desktop matches and whose program is installed is opened.
const SoundSettingsProgram soundSettingsPrograms[] = {
    {QLatin1String("GNOME"), QLatin1String("gnome-control-center"), {QStringLiteral("sound")}},
    {QLatin1String("KDE"), QLatin1String("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
    // The PulseAudio mixer on its input devices tab.
    {QLatin1String(), QLatin1String("pavucontrol"), {QStringLiteral("--tab=4")}},
};

bool runsOnDesktop(QLatin1String desktop) {
    // A colon-separated list, most specific first, such as "ubuntu:GNOME".
    return desktop.isEmpty() ||
           qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(desktop);
}

} // namespace

void DesktopWorkspace::openSoundSettings() {
    for (const SoundSettingsProgram& candidate : soundSettingsPrograms) {
        if (!runsOnDesktop(candidate.desktop)) {
            continue;
        }
        const QString path = QStandardPaths::findExecutable(candidate.program);
        if (!path.isEmpty()) {
            QProcess::startDetached(path, candidate.arguments);
            return;
        }
    }
}

void DesktopWorkspace::revealFile(const QString& filePath) {
    QDBusMessage showItems = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    showItems << QStringList{QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded)}
              << QString();
    // The answer does not matter; a session without a file manager simply shows nothing.
    QDBusConnection::sessionBus().send(showItems);
}

void DesktopWorkspace::startNewInstance() {
    // The bus name is the single-instance lock: the new instance must find it free, or it would
    // take this one for the running Tolvan and exit.
    QDBusConnection::sessionBus().unregisterService(ApplicationBus::serviceName);
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

void DesktopWorkspace::quit() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace tolvan
