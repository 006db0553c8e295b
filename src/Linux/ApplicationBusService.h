#pragma once

#include <QObject>
#include <QString>

namespace tolvan {

class LatestTranscriptStore;
class PlatformClipboard;

// The running instance's D-Bus object: what other processes (the command line, desktop actions)
// may ask of it.
class ApplicationBusService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.tolvan.Tolvan")

public:
    ApplicationBusService(const LatestTranscriptStore& latestTranscript,
                          PlatformClipboard& clipboard, QObject* parent = nullptr);

    // Claims the bus name and exports this object; false when another instance holds the name
    // or there is no session bus.
    bool registerOnSessionBus();

public Q_SLOTS:
    // Returns the sentence the caller should show.
    Q_SCRIPTABLE QString CopyLatestTranscript();

private:
    const LatestTranscriptStore& latestTranscript_;
    PlatformClipboard& clipboard_;
};

} // namespace tolvan
