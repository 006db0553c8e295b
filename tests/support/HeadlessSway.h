#pragma once

#include "WaylandCompositor.h"

#include <QJsonObject>

namespace tolvan::testing {

// sway on its headless backend, without XWayland, as the unprivileged user "nobody" (sway
// refuses root). Bindings and other lines can be added to its configuration; the programs they
// run get sway's environment: its own, and the variables given.
class HeadlessSway final : public WaylandCompositor {
public:
    explicit HeadlessSway(const QString& extraConfiguration = {},
                          const QProcessEnvironment& forPrograms = {});

    // The app_id of the window that has the keyboard focus; empty when none has.
    QString focusedAppId() const;
    // The title of the process's window; empty while it shows none.
    QString windowTitleOf(qint64 pid) const;
    // Its command socket, as SWAYSOCK names it to the programs it starts; empty before it has one.
    QString ipcSocket() const;

private:
    // The window tree as swaymsg reports it.
    QJsonObject tree() const;
};

} // namespace tolvan::testing
