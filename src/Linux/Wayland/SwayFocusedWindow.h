#pragma once

#include "Services/PlatformFocusedWindow.h"

#include <QByteArray>
#include <QString>

#include <utility>

namespace tolvan {

// The focused window in sway's window tree (GET_TREE's answer, JSON): a native window's app_id,
// an XWayland window's WM_CLASS instance and class. Nothing when the answer can't be read or
// no window has the focus (an empty workspace has it then).
std::optional<WindowClass> focusedWindowInSwayTree(const QByteArray& tree);

// The focused window as sway, or a compositor speaking its IPC, tells over its socket ($SWAYSOCK).
// A connection of its own per call, with a short timeout: a compositor that does not answer
// leaves the window unnamed.
class SwayFocusedWindow final : public PlatformFocusedWindow {
public:
    explicit SwayFocusedWindow(QString socketPath)
        : socketPath_(std::move(socketPath)) {}

    std::optional<WindowClass> focusedWindowClass() override;

private:
    QString socketPath_;
    bool hasLoggedFailure_ = false;
};

} // namespace tolvan
