#pragma once

#include "WaylandCompositor.h"

#include <QProcessEnvironment>

namespace tolvan::testing {

// KWin with a virtual output, no lock screen and its global shortcuts on the session bus.
class KWinCompositor final : public WaylandCompositor {
public:
    explicit KWinCompositor(const QProcessEnvironment& environment);
};

} // namespace tolvan::testing
