#pragma once

#include <QString>

#include <optional>

namespace tolvan {

// The two names a desktop window carries: X11's WM_CLASS instance and class, or a Wayland
// app_id (then both hold it).
struct WindowClass {
    QString instance;
    QString className;
};

// The window that has the keyboard focus, as far as the session tells.
class PlatformFocusedWindow {
public:
    virtual ~PlatformFocusedWindow() = default;
    // Nothing when no window has the focus or the session does not say which.
    virtual std::optional<WindowClass> focusedWindowClass() = 0;
};

} // namespace tolvan
