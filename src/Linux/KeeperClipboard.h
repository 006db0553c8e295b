#pragma once

#include "Linux/ClipboardKeeper.h"
#include "Services/PlatformClipboard.h"

namespace tolvan {

// Hands the text to a background keeper process that serves it as an X11 client: for a
// command that exits right away, and for GNOME on Wayland, where only an XWayland client can
// set the clipboard from the background.
class KeeperClipboard final : public PlatformClipboard {
public:
    void setText(const QString& text) override { failed_ = !ClipboardKeeper::handOver(text); }
    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};

} // namespace tolvan
