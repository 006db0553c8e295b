#pragma once

#include "Services/PlatformWorkspace.h"

namespace tolvan {

// The freedesktop way: the desktop's own sound settings program, the file manager's D-Bus
// interface, and a detached process for the new instance.
class DesktopWorkspace final : public PlatformWorkspace {
public:
    void openSoundSettings() override;
    void revealFile(const QString& filePath) override;
    void startNewInstance() override;
    void quit() override;
};

} // namespace tolvan
