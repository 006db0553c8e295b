#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tolvan::testing {

// A private PulseAudio server in a temporary directory of its own, with this process's libpulse
// pointed at it for the object's lifetime. In the microphone setup, whatever is played into its
// speaker `vspeaker` comes out of its default source `vmic`, which looks like a microphone.
class VirtualMicrophone {
public:
    enum class Setup {
        microphone,
        // A server with no sinks and no sources.
        noDevices,
        // The only source, and the default one, is the monitor of a speaker.
        monitorOnly,
        // No server at all: the address leads nowhere.
        noServer,
    };
    struct Options {
        Setup setup = Setup::microphone;
        int channels = 1;
        int sampleRate = 48000;
    };

    explicit VirtualMicrophone(Options options);
    VirtualMicrophone()
        : VirtualMicrophone(Options{}) {}
    // Stops the server by its process id and waits until its socket is gone.
    ~VirtualMicrophone();
    VirtualMicrophone(const VirtualMicrophone&) = delete;
    VirtualMicrophone& operator=(const VirtualMicrophone&) = delete;

    // Stops the server as a restart does: its clients lose their connections.
    void stop() { stopServer(); }
    // Starts the stopped server again with the first setup; the microphones plugged in since are
    // gone. True once it serves.
    bool start();

    // Whether the setup came up; `error()` says why not.
    bool isReady() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // A scratch directory for fixtures, removed with the server.
    QString directory() const { return dir_.path(); }

    // Plays a sound file into the speaker in real time; true once it has been played.
    bool play(const QString& path);
    // The same without waiting: the process ends when the file has been played.
    std::unique_ptr<QProcess> startPlaying(const QString& path);

    // Plugs in another microphone, the source `name` with `description`, fed by a speaker of
    // its own (see playInto); the module to unload to unplug it, or -1 when the server refused.
    int plugMicrophone(const QString& name, const QString& description);
    // Unloads a module, as pulling a device's plug does; true once the server did.
    bool unplug(int module);
    // Plays a sound file into the speaker that feeds the microphone `name`, without waiting.
    std::unique_ptr<QProcess> startPlayingInto(const QString& name, const QString& path);

private:
    QString socketPath() const;
    void pointClientsHere();
    QString writeScript(const Options& options);
    bool startServer(const QString& script);
    bool warmUp();
    void stopServer();
    // Runs pactl against this server; its output, or nothing when it failed.
    std::optional<QString> pactl(const QStringList& arguments);

    QTemporaryDir dir_;
    Setup setup_;
    QProcess server_;
    QString error_;
    std::vector<std::pair<QByteArray, QByteArray>> savedEnvironment_;
};

} // namespace tolvan::testing
