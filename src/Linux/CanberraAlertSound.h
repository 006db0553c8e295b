#pragma once

struct ca_context;

namespace tolvan {

// The desktop's warning sound from its sound theme, played through the sound server; the X
// server's bell when the theme or the server can't play it.
class CanberraAlertSound {
public:
    CanberraAlertSound();
    ~CanberraAlertSound();
    CanberraAlertSound(const CanberraAlertSound&) = delete;
    CanberraAlertSound& operator=(const CanberraAlertSound&) = delete;

    // Returns at once; the sound plays on.
    void play();

private:
    ca_context* context_ = nullptr;
};

} // namespace tolvan
