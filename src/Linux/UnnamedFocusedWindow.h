#pragma once

#include "Services/PlatformFocusedWindow.h"

namespace tolvan {

// Sessions that do not tell other clients which window has the focus (Wayland).
class UnnamedFocusedWindow final : public PlatformFocusedWindow {
public:
    std::optional<WindowClass> focusedWindowClass() override { return std::nullopt; }
};

} // namespace tolvan
