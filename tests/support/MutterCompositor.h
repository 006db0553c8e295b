#pragma once

#include "WaylandCompositor.h"

#include <QProcessEnvironment>
#include <QString>

namespace tolvan::testing {

// mutter, GNOME's compositor, on its headless backend with one virtual monitor, and the XWayland
// server it runs for X11 clients. Its remote desktop and screen cast services go on the session
// bus of the environment given. Its seat has no keyboard until a remote desktop session exists.
class MutterCompositor final : public WaylandCompositor {
public:
    explicit MutterCompositor(const QProcessEnvironment& environment);
    // Also removes the X display's lock and socket, which mutter leaves behind when it is stopped.
    ~MutterCompositor() override;

    // With XWayland's display, as a GNOME session gives its apps.
    QProcessEnvironment clientEnvironment(QProcessEnvironment environment) const override;
    using WaylandCompositor::clientEnvironment;

    // XWayland's display, such as ":2", and the authority file its clients present.
    QString x11Display() const { return x11Display_; }
    QString xauthority() const;

private:
    void removeDisplayFiles() const;

    qint64 pid_ = 0;
    QString x11Display_;
};

} // namespace tolvan::testing
