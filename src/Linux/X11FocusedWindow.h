#pragma once

#include "Services/PlatformFocusedWindow.h"

#include <QByteArray>

#include <utility>

namespace tolvan {

// The X server's active window (_NET_ACTIVE_WINDOW, set by the window manager), else its input
// focus, named by the WM_CLASS of it or of the nearest ancestor that has one. A connection of
// its own per call, like the keyboard's.
class X11FocusedWindow final : public PlatformFocusedWindow {
public:
    // An empty name means the session's display ($DISPLAY).
    explicit X11FocusedWindow(QByteArray displayName = {})
        : displayName_(std::move(displayName)) {}

    std::optional<WindowClass> focusedWindowClass() override;

private:
    QByteArray displayName_;
};

} // namespace tolvan
