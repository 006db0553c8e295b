#pragma once

#include "Services/PlatformClipboard.h"

namespace tolvan {

// The clipboard of the running Qt GUI application. On X11 the text is served by this process,
// so it stays available only while the process runs its event loop.
class QtClipboard final : public PlatformClipboard {
public:
    void setText(const QString& text) override;
};

} // namespace tolvan
