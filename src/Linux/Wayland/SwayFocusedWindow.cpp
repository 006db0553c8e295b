/*
 * Asks the compositor over its IPC socket for the whole window tree and picks the focused window's
 * class out of the JSON. Each call opens its own connection, sends one request without a payload,
 * reads a fixed-size header and then as many bytes as that header announces. One deadline, set at
 * the start, covers all the sending and receiving, so several slow steps can't add up to a longer
 * wait. Parsing is apart from the socket work and takes just the bytes. A failed exchange returns
 * nothing, and only the first one is logged.
 */
#include "Linux/Wayland/SwayFocusedWindow.h"

#include "Linux/Wayland/WaylandLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvan {

namespace {

using Clock = std::chrono::steady_clock;

// Every message, both ways: the magic string, the payload's length and the message type, in
// the machine's byte order.
constexpr std::array<char, 6> magic = {'i', '3', '-', 'i', 'p', 'c'};
// 6 bytes of magic and two 4-byte numbers make 14.
constexpr std::size_t headerSize = magic.size() + 2 * sizeof(std::uint32_t);
// The answer repeats the request's type, so this number both asks for the tree and recognises it.
constexpr std::uint32_t getTree = 4;
// The paste waits for the answer; a compositor that is this slow is taken as not telling.
constexpr std::chrono::milliseconds answerTimeout{500};
// A tree of thousands of windows stays far below this.
constexpr std::uint32_t largestTree = 64U << 20U;

// Owns the descriptor, so every early return in askForTree closes it; a copy would close it twice.
// It is non-blocking because transferAll relies on EAGAIN to wait in poll, where the deadline
// counts.
class SocketFile {
public:
    SocketFile()
        : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~SocketFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool waitUntilReady(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out anew on each pass, so an interrupted poll doesn't restart the wait: with 500
        // ms to go and a signal after 120, the next poll gets 380. The cast drops fractions, so
        // less than a millisecond left counts as expired.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watched{.fd = fd, .events = events, .revents = 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        // An error or hang-up also makes poll return above 0; the caller's next send or recv then
        // reports it.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Sends or receives every byte, waiting while the socket is not ready; false on an error, the
// other end closing or the deadline.
template <typename Transfer>
bool transferAll(int fd, std::size_t size, short readiness, Clock::time_point deadline,
                 Transfer transfer) {
    std::size_t done = 0;
    while (done < size) {
        // Tried before any waiting, and told how much is done so that it continues there: of 14
        // bytes, a first transfer of 6 leaves the next to start at offset 6 and ask for 8. A size
        // of 0 succeeds without a call.
        const ssize_t n = transfer(done);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN && waitUntilReady(fd, readiness, deadline)) {
            continue;
        } else {
            // A recv of 0 lands here too: the other end closed before the full size had come.
            return false;
        }
    }
    return true;
}

bool writeAll(int fd, const QByteArray& bytes, Clock::time_point deadline) {
    return transferAll(fd, bytes.size(), POLLOUT, deadline, [&](std::size_t done) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the
        // process.
        return send(fd, bytes.constData() + done, bytes.size() - done, MSG_NOSIGNAL);
    });
}

bool readExactly(int fd, char* into, std::size_t size, Clock::time_point deadline) {
    return transferAll(fd, size, POLLIN, deadline,
                       [&](std::size_t done) { return recv(fd, into + done, size - done, 0); });
}

QByteArray header(std::uint32_t length, std::uint32_t type) {
    QByteArray bytes(magic.data(), magic.size());
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
    return bytes;
}

// GET_TREE's answer; on failure nothing, and why.
std::optional<QByteArray> askForTree(const QString& socketPath, const char*& failure) {
    const Clock::time_point deadline = Clock::now() + answerTimeout;
    const SocketFile socketFile;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = socketPath.toLocal8Bit();
    // The path must be shorter than sun_path, so that the zero already in the cleared address
    // stays behind it as terminator.
    if (socketFile.fd() < 0 || path.isEmpty() ||
        static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
        failure = "no socket to connect to";
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.constData(), path.size());
    if (connect(socketFile.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0) {
        failure = "the socket refused the connection";
        return std::nullopt;
    }
    if (!writeAll(socketFile.fd(), header(0, getTree), deadline)) {
        failure = "the request could not be sent";
        return std::nullopt;
    }
    std::array<char, headerSize> answerHeader{};
    // The magic is compared before length and type are used, since bytes from some other protocol
    // would give meaningless numbers.
    if (!readExactly(socketFile.fd(), answerHeader.data(), answerHeader.size(), deadline) ||
        !std::equal(magic.begin(), magic.end(), answerHeader.begin())) {
        failure = "no answer in time";
        return std::nullopt;
    }
    std::uint32_t length = 0;
    std::uint32_t type = 0;
    // Copied out with memcpy because the char array promises no alignment for a 32-bit read.
    std::memcpy(&length, answerHeader.data() + magic.size(), sizeof length);
    std::memcpy(&type, answerHeader.data() + magic.size() + sizeof length, sizeof type);
    // The length decides the allocation below, so it is bounded first: 64 << 20 is 67108864 bytes,
    // and one byte more is refused.
    if (type != getTree || length > largestTree) {
        failure = "an answer that is no window tree";
        return std::nullopt;
    }
    // Left uninitialized because readExactly either fills all of it or the array is dropped.
    QByteArray tree(static_cast<qsizetype>(length), Qt::Uninitialized);
    if (!readExactly(socketFile.fd(), tree.data(), length, deadline)) {
        failure = "the window tree did not arrive in time";
        return std::nullopt;
    }
    return tree;
}

// Depth first, floating windows too; the one node sway marks focused.
QJsonObject focusedNode(const QJsonObject& node) {
    if (node.value(u"focused").toBool()) {
        return node;
    }
    for (const char16_t* children : {u"nodes", u"floating_nodes"}) {
        for (const QJsonValue child : node.value(QStringView(children)).toArray()) {
            // An empty object means "not found" all the way up the recursion; a real match can't
            // be empty, as it holds at least its "focused" member.
            const QJsonObject found = focusedNode(child.toObject());
            if (!found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

} // namespace

// Unreadable JSON needs no check of its own: it gives an empty object, in which every lookup below
// yields an empty string, and so ends as nothing. A focused workspace without these members ends
// the same way.
std::optional<WindowClass> focusedWindowInSwayTree(const QByteArray& tree) {
    const QJsonObject focused = focusedNode(QJsonDocument::fromJson(tree).object());
    const QString appId = focused.value(u"app_id").toString();
    if (!appId.isEmpty()) {
        // A native window has a single name, so it fills both the instance and the class.
        return WindowClass{appId, appId};
    }
    // XWayland windows carry their WM_CLASS instead.
    const QJsonObject x11 = focused.value(u"window_properties").toObject();
    const QString instance = x11.value(u"instance").toString();
    const QString className = x11.value(u"class").toString();
    // One of the two is enough to name the window; the other may then be empty.
    if (instance.isEmpty() && className.isEmpty()) {
        return std::nullopt;
    }
    return WindowClass{instance, className};
}

std::optional<WindowClass> SwayFocusedWindow::focusedWindowClass() {
    const char* failure = nullptr;
    const std::optional<QByteArray> tree = askForTree(socketPath_, failure);
    if (!tree) {
        // The flag is not cleared by a later success, so an object warns once in its life however
        // often it is asked.
        if (!hasLoggedFailure_) {
            hasLoggedFailure_ = true;
            qCWarning(waylandLog) << "the compositor did not name the focused window:" << failure
                                  << "on" << socketPath_;
        }
        return std::nullopt;
    }
    return focusedWindowInSwayTree(*tree);
}

} // namespace tolvan
