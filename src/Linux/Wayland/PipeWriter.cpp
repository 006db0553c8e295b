/*
 * Writes what the pipe accepts at once and lets a socket notifier resume the rest whenever there
 * is room again.
 */
#include "Linux/Wayland/PipeWriter.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tolvan {

void PipeWriter::start(int fd, QByteArray bytes, QObject* parent) {
    // A reader that closes early must end the write, not this process.
    std::signal(SIGPIPE, SIG_IGN);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto* writer = new PipeWriter(fd, std::move(bytes), parent);
    writer->writeMore();
}

PipeWriter::PipeWriter(int fd, QByteArray bytes, QObject* parent)
    : QObject(parent)
    , fd_(fd)
    , bytes_(std::move(bytes))
    , writable_(new QSocketNotifier(fd, QSocketNotifier::Write, this)) {
    connect(writable_, &QSocketNotifier::activated, this, [this] { writeMore(); });
}

PipeWriter::~PipeWriter() {
    // The close is what tells the reader that the contents are complete.
    close(fd_);
}

void PipeWriter::writeMore() {
    while (written_ < bytes_.size()) {
        const ssize_t n = write(fd_, bytes_.constData() + written_, bytes_.size() - written_);
        if (n > 0) {
            written_ += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            // The pipe is full: the notifier stays enabled and calls again, continuing at the
            // saved position.
            return;
        } else {
            break;
        }
    }
    // Reached when all is written or on an error. Deletion waits for the event loop, and the
    // notifier must not fire until then.
    writable_->setEnabled(false);
    deleteLater();
}

} // namespace tolvan
