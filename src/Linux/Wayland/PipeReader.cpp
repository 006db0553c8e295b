/*
 * Polls all still open pipes against one shared deadline and drains whichever has something to
 * report. Each pipe ends on its own, by end of file, error or excess size, without stopping the
 * others. The loop ends when none is open, the time is up or polling fails; then every descriptor
 * is closed and only complete contents are returned.
 */
#include "Linux/Wayland/PipeReader.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tolvan::PipeReader {

namespace {

using Clock = std::chrono::steady_clock;

// Only closed and not failed means complete; a pipe still open at the deadline has its partial
// bytes discarded.
struct Pipe {
    int fd;
    QByteArray bytes;
    bool open = true;
    bool failed = false;
};

// Takes what the pipe holds now; it ends at its writer's close, an error or too many bytes.
void readAvailable(Pipe& pipe, qsizetype bytesPerPipe) {
    std::array<char, 65536> chunk{};
    for (;;) {
        const ssize_t n = read(pipe.fd, chunk.data(), chunk.size());
        if (n > 0) {
            pipe.bytes.append(chunk.data(), n);
            // Exactly the limit is still accepted. Checking after each chunk keeps the excess held
            // in memory to at most 65536 bytes.
            if (pipe.bytes.size() > bytesPerPipe) {
                pipe.failed = true;
                pipe.open = false;
                return;
            }
        } else if (n == 0) {
            pipe.open = false;
            return;
        } else if (errno == EINTR) {
            continue;
        } else {
            // EAGAIN means empty for now: the pipe stays open and goes back to polling.
            pipe.failed = errno != EAGAIN;
            pipe.open = errno == EAGAIN;
            return;
        }
    }
}

} // namespace

std::vector<std::optional<QByteArray>> readToEnd(const std::vector<int>& fds, Limits limits) {
    const Clock::time_point deadline = Clock::now() + limits.time;
    std::vector<Pipe> pipes;
    pipes.reserve(fds.size());
    for (const int fd : fds) {
        // Draining reads until nothing is left, so on a blocking descriptor the last read could
        // hang past the deadline.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        pipes.push_back({.fd = fd, .bytes = {}});
    }
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<Pipe*> watchedPipes;
        for (Pipe& pipe : pipes) {
            if (pipe.open) {
                watched.push_back({.fd = pipe.fd, .events = POLLIN, .revents = 0});
                watchedPipes.push_back(&pipe);
            }
        }
        // Recomputed on every round, so data trickling in or an interrupted poll cannot extend the
        // total time. Less than a millisecond left rounds down to zero and ends the loop.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (watched.empty() || left.count() <= 0) {
            break;
        }
        const int ready = poll(watched.data(), watched.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        for (std::size_t i = 0; ready > 0 && i < watched.size(); ++i) {
            // Any event counts, not just readable data: a writer's close may show only as a
            // hang-up, and the read then finds the end of file.
            if (watched[i].revents != 0) {
                readAvailable(*watchedPipes[i], limits.bytesPerPipe);
            }
        }
    }
    std::vector<std::optional<QByteArray>> results;
    results.reserve(pipes.size());
    for (Pipe& pipe : pipes) {
        close(pipe.fd);
        const bool complete = !pipe.open && !pipe.failed;
        results.push_back(complete ? std::optional<QByteArray>(std::move(pipe.bytes))
                                   : std::nullopt);
    }
    return results;
}

} // namespace tolvan::PipeReader
