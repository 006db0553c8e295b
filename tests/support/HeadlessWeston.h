#pragma once

#include "WaylandCompositor.h"

namespace tolvan::testing {

// weston on its headless backend: a compositor that offers neither a seat nor any of the
// wlroots protocols, for the paths that must do without them.
class HeadlessWeston final : public WaylandCompositor {
public:
    HeadlessWeston();
};

} // namespace tolvan::testing
