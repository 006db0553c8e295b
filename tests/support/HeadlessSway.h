#pragma once

#include "WaylandCompositor.h"

namespace tolvan::testing {

// sway on its headless backend, without XWayland, as the unprivileged user "nobody" (sway
// refuses root). Bindings and other lines can be added to its configuration.
class HeadlessSway final : public WaylandCompositor {
public:
    explicit HeadlessSway(const QString& extraConfiguration = {});

    // The app_id of the window that has the keyboard focus; empty when none has.
    QString focusedAppId() const;
};

} // namespace tolvan::testing
