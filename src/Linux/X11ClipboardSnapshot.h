#pragma once

#include "Services/PlatformClipboardSnapshot.h"

namespace tolvan {

// The X11 clipboard through Qt's connection, in every format the owner offers. Another program
// has read the pasted text once this process has answered its SelectionRequest for the text
// itself (not for the list of formats), which Qt does in the same round of events.
class X11ClipboardSnapshot final : public PlatformClipboardSnapshot {
public:
    std::optional<ClipboardContents> contents() override;
    QCoro::Task<> pastedTextRead(std::chrono::milliseconds timeout) override;
    void restore(const ClipboardContents& contents) override;
};

} // namespace tolvan
