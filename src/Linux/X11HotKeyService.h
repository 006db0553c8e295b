#pragma once

#include "Services/PlatformHotKeyService.h"

#include <map>
#include <memory>

namespace tolvan {

class X11KeyGrab;

// Global hot keys on X11: every registration is a key grab on the root window of the display
// named by DISPLAY. Without an X display every registration is refused. For X11 sessions only:
// under Wayland, grabs on XWayland only see keys typed into X applications.
class X11HotKeyService final : public PlatformHotKeyService {
public:
    X11HotKeyService();
    ~X11HotKeyService() override;

    void installHandler(PressHandler handler) override;
    void installReleaseHandler(ReleaseHandler handler) override;
    // A grab is answered for good at once.
    void installFailureHandler(FailureHandler) override {}
    // The grab's key release, with the held key's repeats detectable as such.
    bool reportsReleases() const override { return true; }
    HotKeyRegistration registerHotKey(uint32_t keyCode, uint32_t carbonModifiers,
                                      uint32_t identifier) override;
    void unregisterHotKey(uint32_t identifier) override;

private:
    PressHandler handler_;
    ReleaseHandler releaseHandler_;
    std::map<uint32_t, std::unique_ptr<X11KeyGrab>> grabs_;
};

} // namespace tolvan
