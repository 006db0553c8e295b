#pragma once

#include <QString>

namespace tolvan {

// The desktop's general clipboard, plain text only.
class PlatformClipboard {
public:
    virtual ~PlatformClipboard() = default;
    // Replaces whatever the clipboard held.
    virtual void setText(const QString& text) = 0;
};

} // namespace tolvan
