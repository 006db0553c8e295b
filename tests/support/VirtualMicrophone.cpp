/*
 * Runs a throwaway PulseAudio server and feeds sound files through it as if they were spoken into
 * a microphone. The constructor first redirects the environment, because the server and the pactl,
 * parec and paplay children inherit it and find each other through it. Then it writes a startup
 * script, launches the server and, for the microphone setup, reads a little sound. A later start()
 * reuses that script. Failures to come up are kept in error_, which isReady() tests, while playing
 * and plugging report through their return values. The destructor stops the server before it puts
 * the environment back.
 */
#include "VirtualMicrophone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>

namespace tolvan::testing {

namespace {

constexpr int kTimeoutMs = 5000;

// Polls every 10 ms and blocks the thread without running an event loop. The condition is tested
// before the clock, so one that already holds succeeds at once.
bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > kTimeoutMs) {
            return false;
        }
        QThread::msleep(10);
    }
    return true;
}

} // namespace

VirtualMicrophone::VirtualMicrophone(Options options)
    : setup_(options.setup) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary directory");
        return;
    }
    // Needed for noServer too: clients could otherwise reach the server of the user's session
    // instead of an address with nothing behind it.
    pointClientsHere();
    if (options.setup == Setup::noServer) {
        return;
    }
    // The warm-up reads from vmic, which only the microphone setup creates.
    if (startServer(writeScript(options)) && options.setup == Setup::microphone) {
        warmUp();
    }
}

VirtualMicrophone::~VirtualMicrophone() {
    stopServer();
    for (const auto& [name, value] : savedEnvironment_) {
        // Null stands for a variable that wasn't set, so it is removed rather than left behind as
        // an empty string.
        if (value.isNull()) {
            qunsetenv(name.constData());
        } else {
            qputenv(name.constData(), value);
        }
    }
}

bool VirtualMicrophone::start() {
    // isReady() goes by error_ alone, so an old failure has to be cleared before the new attempt.
    error_.clear();
    return startServer(dir_.filePath(QStringLiteral("vmic.pa"))) &&
           (setup_ != Setup::microphone || warmUp());
}

QString VirtualMicrophone::socketPath() const {
    return dir_.filePath(QStringLiteral("run/pulse/native"));
}

// libpulse, and every child process, then reach this server only and keep their files here.
void VirtualMicrophone::pointClientsHere() {
    QDir(dir_.path()).mkpath(QStringLiteral("run/pulse"));
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    // A runtime directory must be accessible to its owner only.
    QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The server puts its socket, named native, into PULSE_RUNTIME_PATH, and clients look for it
    // at PULSE_SERVER. Both have to agree with socketPath(), which startServer and stopServer
    // watch.
    const std::pair<const char*, QString> variables[] = {
        {"XDG_RUNTIME_DIR", dir_.filePath(QStringLiteral("run"))},
        {"PULSE_RUNTIME_PATH", dir_.filePath(QStringLiteral("run/pulse"))},
        {"PULSE_SERVER", QStringLiteral("unix:") + socketPath()},
        {"XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config"))},
    };
    for (const auto& [name, value] : variables) {
        savedEnvironment_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name)
                                                                             : QByteArray());
        qputenv(name, value.toUtf8());
    }
}

QString VirtualMicrophone::writeScript(const Options& options) {
    // The noDevices setup gets this line alone: clients can connect but find nothing to record
    // from. Without the module no socket would appear, and startServer would give up.
    QStringList lines{QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1")};
    const QString speaker =
        QStringLiteral("load-module module-null-sink sink_name=vspeaker rate=%1 channels=%2")
            .arg(options.sampleRate)
            .arg(options.channels);
    // Here the default source is the speaker's monitor itself. The microphone setup wraps the same
    // monitor in a remap source, so clients see an ordinary source instead of a monitor.
    if (options.setup == Setup::monitorOnly) {
        lines << speaker << QStringLiteral("set-default-source vspeaker.monitor");
    } else if (options.setup == Setup::microphone) {
        // The loopback keeps the speaker rendering in small blocks: an idle null sink renders
        // two seconds at a time, which would delay the first capture by as much.
        lines << speaker
              << QStringLiteral("load-module module-remap-source source_name=vmic "
                                "master=vspeaker.monitor")
              << QStringLiteral("load-module module-null-sink sink_name=vdummy")
              << QStringLiteral("load-module module-loopback source=vspeaker.monitor "
                                "sink=vdummy latency_msec=20")
              << QStringLiteral("set-default-source vmic");
    }
    const QString path = dir_.filePath(QStringLiteral("vmic.pa"));
    QFile script(path);
    script.open(QIODevice::WriteOnly | QIODevice::Truncate);
    script.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    return path;
}

bool VirtualMicrophone::startServer(const QString& script) {
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(dir_.filePath(QStringLiteral("pulseaudio.log")));
    // -n skips the default script and -F runs ours, so only the modules listed there are loaded.
    // The idle time of -1 keeps the server up while no client is connected, and --daemonize=no
    // keeps it our direct child, which stopServer can signal.
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--system=false"), QStringLiteral("--disallow-exit"),
                   QStringLiteral("-n"), QStringLiteral("-F"), script});
    if (!server_.waitForStarted(kTimeoutMs)) {
        error_ = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
        return false;
    }
    // A started process doesn't serve yet; the socket shows that the protocol module is loaded. A
    // leftover socket would pass this test at once, which is why stopServer waits for the old one
    // to go.
    if (!waitUntil([this] { return QFileInfo::exists(socketPath()); })) {
        error_ = QStringLiteral("pulseaudio opened no socket; see ") +
                 dir_.filePath(QStringLiteral("pulseaudio.log"));
        return false;
    }
    return true;
}

// The first read from a fresh server can lag by seconds; one small read gets that over with.
bool VirtualMicrophone::warmUp() {
    QProcess reader;
    reader.start(QStringLiteral("parec"),
                 {QStringLiteral("-d"), QStringLiteral("vmic"), QStringLiteral("--raw")});
    QElapsedTimer clock;
    clock.start();
    // Silence counts as well, since the monitor delivers samples while nothing plays. The bytes
    // stay in the reader's buffer, so the amount adds up over the waits, each of which is short
    // enough to check the clock in between.
    while (reader.bytesAvailable() < 64 && clock.elapsed() < kTimeoutMs) {
        reader.waitForReadyRead(100);
    }
    const bool ok = reader.bytesAvailable() >= 64;
    // parec records until it is stopped, so it is killed whether or not the sound came.
    reader.kill();
    reader.waitForFinished();
    if (!ok) {
        error_ = QStringLiteral("the virtual microphone gave no sound");
    }
    return ok;
}

void VirtualMicrophone::stopServer() {
    // Makes a second stop harmless, such as the destructor's after stop(), and covers noServer,
    // where nothing was started.
    if (server_.state() == QProcess::NotRunning) {
        return;
    }
    server_.terminate();
    if (!server_.waitForFinished(kTimeoutMs)) {
        server_.kill();
        server_.waitForFinished();
    }
    waitUntil([this] { return !QFileInfo::exists(socketPath()); });
}

bool VirtualMicrophone::play(const QString& path) {
    std::unique_ptr<QProcess> player = startPlaying(path);
    // Playing takes as long as the recording lasts, so one of more than 60 seconds counts as
    // failed.
    return player->waitForFinished(60000) && player->exitStatus() == QProcess::NormalExit &&
           player->exitCode() == 0;
}

// The caller owns the process and has to keep it: destroying a running QProcess kills it, which
// cuts the sound short.
std::unique_ptr<QProcess> VirtualMicrophone::startPlaying(const QString& path) {
    auto player = std::make_unique<QProcess>();
    player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player->start(QStringLiteral("paplay"),
                  {QStringLiteral("-d"), QStringLiteral("vspeaker"), path});
    return player;
}

// Success is the optional having a value, not its text being non-empty: unload-module prints
// nothing when it works.
std::optional<QString> VirtualMicrophone::pactl(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(kTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Chains three modules: a null sink as the speaker, a loopback from its monitor into vdummy, and a
// remap source as the microphone. For the name "usb", sound played into usb-speaker comes out of
// usb. It needs the microphone setup, whose script creates vdummy.
int VirtualMicrophone::plugMicrophone(const QString& name, const QString& description) {
    const QString speaker = name + QStringLiteral("-speaker");
    // As in the first setup, the loopback keeps the speaker rendering in small blocks.
    const bool fed = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                            QStringLiteral("sink_name=") + speaker}) &&
                     pactl({QStringLiteral("load-module"), QStringLiteral("module-loopback"),
                            QStringLiteral("source=") + speaker + QStringLiteral(".monitor"),
                            QStringLiteral("sink=vdummy"), QStringLiteral("latency_msec=20")});
    if (!fed) {
        return -1;
    }
    // load-module prints the new module's index, which is what unplug takes. It is the remap
    // source's index, so unplugging removes the microphone and leaves its speaker and loopback
    // loaded.
    const std::optional<QString> module =
        pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
               QStringLiteral("source_name=") + name,
               QStringLiteral("master=") + speaker + QStringLiteral(".monitor"),
               QStringLiteral("source_properties=device.description=") + description});
    bool ok = false;
    const int index = module ? module->toInt(&ok) : -1;
    return ok ? index : -1;
}

bool VirtualMicrophone::unplug(int module) {
    return pactl({QStringLiteral("unload-module"), QString::number(module)}).has_value();
}

std::unique_ptr<QProcess> VirtualMicrophone::startPlayingInto(const QString& name,
                                                              const QString& path) {
    auto player = std::make_unique<QProcess>();
    player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The suffix has to match the one plugMicrophone gives the speaker.
    player->start(QStringLiteral("paplay"),
                  {QStringLiteral("-d"), name + QStringLiteral("-speaker"), path});
    return player;
}

} // namespace tolvan::testing
