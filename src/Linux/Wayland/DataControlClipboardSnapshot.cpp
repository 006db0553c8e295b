#include "Linux/Wayland/DataControlClipboardSnapshot.h"

#include "Linux/Wayland/DataControlClipboard.h"
#include "Linux/Wayland/PipeReader.h"
#include "Linux/Wayland/WaylandConnection.h"
#include "Linux/Wayland/WaylandLog.h"

#include <QCoro/QCoroSignal>

#include <fcntl.h>
#include <unistd.h>

namespace tolvan {

namespace {

// The take waits while the earlier contents are read, so a program that is slow to write them,
// or a huge picture, costs at most this and is left out.
constexpr PipeReader::Limits readLimits{.time = std::chrono::milliseconds(1000),
                                        .bytesPerPipe = qsizetype(64) << 20};

} // namespace

std::optional<ClipboardContents> DataControlClipboardSnapshot::contents() {
    // The events so far say who holds the clipboard now.
    if (!clipboard_.isAvailable() || !connection_.roundtrip()) {
        return std::nullopt;
    }
    if (clipboard_.ownsSelection()) {
        return clipboard_.ownContents();
    }
    const QStringList types = clipboard_.selectionTypes();
    std::vector<int> readEnds;
    QStringList asked;
    for (const QString& type : types) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            continue;
        }
        clipboard_.receiveSelection(type, ends[1]);
        close(ends[1]);
        readEnds.push_back(ends[0]);
        asked.append(type);
    }
    const std::vector<std::optional<QByteArray>> read = PipeReader::readToEnd(readEnds, readLimits);
    ClipboardContents contents;
    for (qsizetype i = 0; i < asked.size(); ++i) {
        if (read[i]) {
            contents.append({asked[i], *read[i]});
        } else {
            qCDebug(waylandLog) << "the clipboard's" << asked[i] << "could not be read; left out";
        }
    }
    // Putting back nothing would empty a clipboard that held something.
    if (contents.isEmpty() && !types.isEmpty()) {
        qCWarning(waylandLog) << "the clipboard's contents could not be read in any format";
        return std::nullopt;
    }
    qCDebug(waylandLog) << "kept the clipboard's formats" << asked;
    return contents;
}

QCoro::Task<> DataControlClipboardSnapshot::pastedTextRead(std::chrono::milliseconds timeout) {
    auto reading = qCoro(&clipboard_, &DataControlClipboard::served, timeout);
    if (!(co_await reading).has_value()) {
        qCDebug(waylandLog) << "nobody read the pasted text in time";
    }
}

void DataControlClipboardSnapshot::restore(const ClipboardContents& contents) {
    clipboard_.setContents(contents);
}

} // namespace tolvan
