#pragma once

#include "Services/PlatformClipboard.h"

namespace tolvan {

// The Wayland clipboard set from the background through the compositor's data-control
// protocol, by Debian's wl-copy: it serves the text from a process of its own until another
// program takes the clipboard over. Qt's own clipboard can't: the compositor ignores a
// selection from a window without focus.
class WlCopyClipboard final : public PlatformClipboard {
public:
    void setText(const QString& text) override;
};

} // namespace tolvan
