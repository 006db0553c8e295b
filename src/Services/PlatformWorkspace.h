#pragma once

#include <QString>

namespace tolvan {

// The desktop around the app: its settings, its file manager and this app's own process.
class PlatformWorkspace {
public:
    virtual ~PlatformWorkspace() = default;

    // Where the desktop lets the user pick and enable the microphone; nothing when unknown.
    virtual void openSoundSettings() = 0;
    // A file-manager window with exactly this file selected.
    virtual void revealFile(const QString& filePath) = 0;
    // Starts a second instance of this application; a failure to start is not reported.
    virtual void startNewInstance() = 0;
    // Ends this instance once control is back in the event loop.
    virtual void quit() = 0;
};

} // namespace tolvan
