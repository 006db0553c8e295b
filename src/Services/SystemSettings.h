#pragma once

namespace tolvan {

class PlatformWorkspace;

// The places outside the app where the user grants what it needs.
class SystemSettings {
public:
    explicit SystemSettings(PlatformWorkspace& workspace)
        : workspace_(workspace) {}

    // The desktop's sound settings, where a microphone is chosen and enabled; nothing when the
    // desktop has none we know.
    void openMicrophonePrivacy();
    // The file manager, with this app's executable selected.
    void revealAppInFiles();

private:
    PlatformWorkspace& workspace_;
};

} // namespace tolvan
