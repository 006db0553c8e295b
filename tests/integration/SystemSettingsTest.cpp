// The settings links on a real session bus and with real programs started from PATH.
#include "Services/SystemSettings.h"
#include "Linux/DesktopWorkspace.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Checks what SystemSettings and DesktopWorkspace hand over to the desktop: a D-Bus call that
// shows a file, and a program started with its arguments. RevealTest puts a fake file manager on a
// bus of its own and reads back the call it recorded. SoundSettingsTest fills a temporary PATH
// with scripts that write down their own command line, and reads that file. The waits keep the
// event loop running, which the fake needs because it receives its calls in this same process.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using tolvan::DesktopWorkspace;
using tolvan::SystemSettings;

namespace {

// An upper bound: each wait ends as soon as its condition holds.
constexpr int waitTimeoutMs = 5000;

// A private session bus, stopped by its process id when the object goes.
class SessionBus {
public:
    SessionBus() {
        daemon_.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"),
             QStringLiteral("--print-address=1"),
             QStringLiteral("--address=unix:path=") + dir_.filePath(QStringLiteral("bus"))});
        // Output can arrive in pieces, so this reads on until a whole line is there, or until
        // nothing has come for 5 s.
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(waitTimeoutMs)) {
        }
        // Empty if the daemon never printed a line, which RevealTest::SetUp turns into a failure.
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    }
    ~SessionBus() {
        daemon_.terminate();
        daemon_.waitForFinished();
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    QString address() const { return address_; }

private:
    // Declared before daemon_ and so destroyed after it: the directory with the socket outlives
    // the daemon.
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

} // namespace

// Stands in for the desktop's file manager and remembers what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Without a value until a call arrives, which keeps no call apart from a call with an empty
    // list.
    std::optional<QStringList> shownItems;
    QString startupId;

public slots:
    // Q_SCRIPTABLE is what exports the slot, as the object is registered with
    // ExportScriptableSlots. The parameter types form the D-Bus signature, so changing them would
    // stop callers from reaching it.
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString& startupId) {
        shownItems = uris;
        this->startupId = startupId;
    }
};

namespace {

// One bus for the whole program: Qt connects to the session bus once per process.
class RevealTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        bus = new SessionBus;
        // Set before any test's workspace exists, so that Qt's session bus is this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
        fileManager = new FakeFileManager;
        // A second, named connection to the same bus, so a request travels through the daemon as
        // it would to another program.
        QDBusConnection connection =
            QDBusConnection::connectToBus(bus->address(), QStringLiteral("file-manager"));
        // The object comes before the name: whoever sees the service on the bus also finds the
        // object there.
        connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), fileManager,
                                  QDBusConnection::ExportScriptableSlots);
        connection.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    static void TearDownTestSuite() {
        // The reverse of the setup: off the bus first, then the object, then the daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
        delete fileManager;
        delete bus;
    }
    void SetUp() override {
        ASSERT_FALSE(bus->address().isEmpty());
        // The fake is shared by the whole suite, so a call recorded by an earlier test would
        // otherwise end the next wait at once.
        fileManager->shownItems.reset();
    }

    std::optional<QStringList> awaitShownItems() {
        // What arrived, if anything, is the caller's to check.
        static_cast<void>(
            QTest::qWaitFor([&] { return fileManager->shownItems.has_value(); }, waitTimeoutMs));
        // Still without a value after a timeout, which compares unequal to any expected list.
        return fileManager->shownItems;
    }

    static inline SessionBus* bus = nullptr;
    static inline FakeFileManager* fileManager = nullptr;
    DesktopWorkspace workspace;
};

TEST_F(RevealTest, ShowsTheAppsExecutableSelectedInTheFileManager) {
    SystemSettings(workspace).revealAppInFiles();

    EXPECT_EQ(awaitShownItems(),
              QStringList{QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toString()});
    EXPECT_EQ(fileManager->startupId, QString());
}

TEST_F(RevealTest, PassesThePathAsAFileUri) {
    workspace.revealFile(QStringLiteral("/opt/Tolvan Builds/tolvan #2"));

    // A space becomes %20 and # becomes %23; left as it is, the # would start a fragment and cut
    // the path short.
    EXPECT_EQ(awaitShownItems(),
              QStringList{QStringLiteral("file:///opt/Tolvan%20Builds/tolvan%20%232")});
}

struct SoundSettingsCase {
    const char* name;
    QString desktop;
    // Programs installed on PATH.
    QStringList installed;
    // The command line that was started; empty when none should be.
    QString started;
};

void PrintTo(const SoundSettingsCase& c, std::ostream* out) {
    *out << c.name;
}

// Where two programs are installed, the desktop decides: XFCE gets the mixer although GNOME's
// settings are there. ubuntu:GNOME is a colon separated list, as XDG_CURRENT_DESKTOP allows.
const SoundSettingsCase soundSettingsCases[] = {
    {"gnome",
     QStringLiteral("GNOME"),
     {QStringLiteral("gnome-control-center"), QStringLiteral("pavucontrol")},
     QStringLiteral("gnome-control-center sound")},
    {"gnomeWithoutItsSettings",
     QStringLiteral("ubuntu:GNOME"),
     {QStringLiteral("pavucontrol")},
     QStringLiteral("pavucontrol --tab=4")},
    {"kde",
     QStringLiteral("KDE"),
     {QStringLiteral("systemsettings"), QStringLiteral("gnome-control-center")},
     QStringLiteral("systemsettings kcm_pulseaudio")},
    {"otherDesktop",
     QStringLiteral("XFCE"),
     {QStringLiteral("gnome-control-center"), QStringLiteral("pavucontrol")},
     QStringLiteral("pavucontrol --tab=4")},
    {"nothingInstalled", QStringLiteral("GNOME"), {}, QString()},
};

class SoundSettingsTest : public testing::TestWithParam<SoundSettingsCase> {};

TEST_P(SoundSettingsTest, OpensTheDesktopsOwnSoundSettingsOrTheMixer) {
    QTemporaryDir bin;
    const QString startedFile = bin.filePath(QStringLiteral("started"));
    for (const QString& program : GetParam().installed) {
        QFile script(bin.filePath(program));
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"${0##*/} $*\" > '%1'\n")
                         .arg(startedFile)
                         .toUtf8());
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    const QByteArray savedPath = qgetenv("PATH");
    // Only the scripts can be found now, whatever the machine itself has installed.
    qputenv("PATH", bin.path().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", GetParam().desktop.toUtf8());
    DesktopWorkspace workspace;
    SystemSettings settings(workspace);

    settings.openMicrophonePrivacy();
    // Put back at once for the tests that follow. The scripts don't need it: they name their shell
    // by its full path.
    qputenv("PATH", savedPath);

    const auto started = [&] {
        QFile file(startedFile);
        // A missing file reads as empty, so "not started yet" and "never started" look the same.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    if (GetParam().started.isEmpty()) {
        // Nothing should start, so this only gives a wrongly started program time to leave its
        // mark.
        QTest::qWait(300);
    } else {
        // Waits for content, not for the file: the shell creates it before printf has written
        // anything.
        static_cast<void>(QTest::qWaitFor([&] { return !started().isEmpty(); }, waitTimeoutMs));
    }
    EXPECT_EQ(started(), GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(Desktops, SoundSettingsTest, testing::ValuesIn(soundSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "SystemSettingsTest.moc"
