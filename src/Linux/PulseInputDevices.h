#pragma once

#include "Linux/PulseConnection.h"
#include "Services/PlatformInputDevices.h"

#include <QObject>

struct pa_context;
struct pa_stream;

namespace tolvan {

// The sound server's sources as they come and go (a subscription on a connection of its own),
// and the peak level of one of them from a low-rate peak-detecting stream. Results are handed
// to the main thread.
class PulseInputDevices final : public QObject, public PlatformInputDevices {
    Q_OBJECT

public:
    explicit PulseInputDevices(QObject* parent = nullptr);
    ~PulseInputDevices() override;

    void watchDevices(DevicesChanged changed) override;
    void watchLevel(const QString& name, LevelChanged changed) override;
    void stopLevel() override;

private:
    // On the mainloop thread with the lock held.
    void requestList();
    void readLevel();
    void closeLevelStream();

    PulseConnection connection_;
    DevicesChanged devicesChanged_;
    LevelChanged levelChanged_;
    // The listing being gathered on the mainloop thread.
    std::vector<InputDevice> listing_;
    std::vector<InputDevice> devices_;
    pa_stream* levelStream_ = nullptr;
    // Set under the lock as the object goes: callbacks still queued post nothing more.
    bool closing_ = false;
};

} // namespace tolvan
