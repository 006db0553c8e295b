#pragma once

#include "Services/PlatformWorkspace.h"

namespace tolvan::testing {

// A desktop that opens, reveals and restarts nothing: for tests of the paste alone.
class NoWorkspace final : public PlatformWorkspace {
public:
    void openSoundSettings() override {}
    void revealFile(const QString&) override {}
    void startNewInstance() override {}
    void quit() override {}
};

} // namespace tolvan::testing
