#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>
#include <vector>

namespace tolvan::PipeReader {

struct Limits {
    // For all pipes together, from the call on.
    std::chrono::milliseconds time;
    qsizetype bytesPerPipe;
};

// Reads the pipes other programs write into, all at the same time, each until its writer closes
// it; blocks meanwhile. One result per pipe, in order: its bytes, or nothing when reading failed,
// it grew past the size limit or was still open when the time was up. Takes the file descriptors
// over and closes them.
std::vector<std::optional<QByteArray>> readToEnd(const std::vector<int>& fds, Limits limits);

} // namespace tolvan::PipeReader
