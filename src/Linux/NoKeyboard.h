#pragma once

#include "Services/PlatformKeyboard.h"

namespace tolvan {

// A session with no way to send keys to other applications: every take stays on the clipboard.
class NoKeyboard final : public PlatformKeyboard {
public:
    bool maySendKeystrokes() override { return false; }
    QCoro::Task<PasteResult> postPasteChord(PasteChord) override {
        co_return PasteResult::noEventSource;
    }
};

} // namespace tolvan
