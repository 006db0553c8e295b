#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

namespace tolvan {

// Everything the clipboard holds, format by format: MIME type and bytes.
using ClipboardContents = QList<QPair<QString, QByteArray>>;

// Reads the clipboard in every format it holds and puts such contents back, so that a paste
// can leave the user's clipboard as it found it.
class PlatformClipboardSnapshot {
public:
    virtual ~PlatformClipboardSnapshot() = default;
    // What the clipboard holds now; nothing when it can't be read.
    virtual std::optional<ClipboardContents> contents() = 0;
    // Called right after the paste chord went out: finishes once another program has been served
    // the text set last, or when the timeout has passed first.
    virtual QCoro::Task<> pastedTextRead(std::chrono::milliseconds timeout) = 0;
    // Takes the clipboard with these contents; empty contents leave it empty.
    virtual void restore(const ClipboardContents& contents) = 0;
};

} // namespace tolvan
