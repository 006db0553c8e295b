#pragma once

#include "Services/PlatformClipboardSnapshot.h"

namespace tolvan {

class DataControlClipboard;
class WaylandConnection;

// The clipboard through data-control, in every format it is offered in. Another program has
// read the pasted text once the compositor asked this process for it; the earlier contents
// come back as contents this process serves from then on.
class DataControlClipboardSnapshot final : public PlatformClipboardSnapshot {
public:
    DataControlClipboardSnapshot(WaylandConnection& connection, DataControlClipboard& clipboard)
        : connection_(connection)
        , clipboard_(clipboard) {}

    std::optional<ClipboardContents> contents() override;
    QCoro::Task<> pastedTextRead(std::chrono::milliseconds timeout) override;
    void restore(const ClipboardContents& contents) override;

private:
    WaylandConnection& connection_;
    DataControlClipboard& clipboard_;
};

} // namespace tolvan
