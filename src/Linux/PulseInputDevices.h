#pragma once

#include "Linux/PulseConnection.h"
#include "Services/PlatformInputDevices.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

struct pa_context;
struct pa_stream;

namespace tolvan {

// The sound server's sources as they come and go (a subscription on a connection of its own),
// and the peak level of one of them from a low-rate peak-detecting stream. While the server is
// gone the list is empty, and the connection is tried again, less and less often, until it is
// back. Results are handed to the main thread.
class PulseInputDevices final : public QObject, public PlatformInputDevices {
    Q_OBJECT

public:
    explicit PulseInputDevices(QObject* parent = nullptr);
    ~PulseInputDevices() override;

    void watchDevices(DevicesChanged changed) override;
    void watchLevel(const QString& name, LevelChanged changed) override;
    void stopLevel() override;

private:
    // On the main thread.
    void serverLost();
    void reconnect();
    // The list is empty while there is no server to ask.
    void tellNoServer();
    // With the lock held.
    void subscribe();
    void openLevelStream();
    // On the mainloop thread with the lock held.
    void requestList();
    void readLevel();
    void closeLevelStream();

    PulseConnection connection_;
    DevicesChanged devicesChanged_;
    LevelChanged levelChanged_;
    // The metered input, opened again after the server came back.
    QString levelName_;
    QTimer reconnecting_;
    std::chrono::milliseconds reconnectDelay_;
    // The listing being gathered on the mainloop thread.
    std::vector<InputDevice> listing_;
    std::vector<InputDevice> devices_;
    pa_stream* levelStream_ = nullptr;
    // Set under the lock as the object goes: callbacks still queued post nothing more.
    bool closing_ = false;
};

} // namespace tolvan
