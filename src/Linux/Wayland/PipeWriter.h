#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace tolvan {

// Writes bytes to a pipe as fast as its reader takes them, from the event loop and without
// blocking it, then closes the pipe and deletes itself. A reader that goes away ends it early.
class PipeWriter final : public QObject {
    Q_OBJECT
public:
    // Takes the file descriptor over.
    static void start(int fd, QByteArray bytes, QObject* parent);
    ~PipeWriter() override;

private:
    PipeWriter(int fd, QByteArray bytes, QObject* parent);
    void writeMore();

    int fd_;
    QByteArray bytes_;
    qsizetype written_ = 0;
    QSocketNotifier* writable_;
};

} // namespace tolvan
