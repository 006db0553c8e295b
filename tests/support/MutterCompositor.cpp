/*
 * Starts mutter, waits until its log names the X display for clients, and hands that display and
 * its authority file to client environments. Destruction stops mutter first and then deletes the X
 * locks and sockets that carry its process id, which is why the id is kept from startup.
 */
#include "MutterCompositor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace tolvan::testing {

namespace {

constexpr int kDisplayCapMs = 15000;

// The X display mutter gives its X11 clients, from its log: "Using public X11 display :2, …".
QString publicDisplayIn(const QString& log) {
    // From "display :2, …" the capture is ":2"; without a match it is empty, which the
    // constructor's wait reads as not there yet.
    static const QRegularExpression line(QStringLiteral("Using public X11 display (:\\d+)"));
    return line.match(log).captured(1);
}

} // namespace

MutterCompositor::MutterCompositor(const QProcessEnvironment& environment)
    : WaylandCompositor(QStringLiteral("wayland-mutter")) {
    QProcessEnvironment mutterEnvironment = environment;
    mutterEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    // Keeps mutter from seeing the displays of a session the tests may be run from.
    mutterEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    mutterEnvironment.remove(QStringLiteral("DISPLAY"));
    start(QStringLiteral("mutter"),
          {QStringLiteral("--headless"), QStringLiteral("--wayland"),
           QStringLiteral("--wayland-display=") + socketName(), QStringLiteral("--virtual-monitor"),
           QStringLiteral("1280x720")},
          mutterEnvironment);
    if (!isReady()) {
        return;
    }
    // Kept here because removeDisplayFiles needs it after stop().
    pid_ = processId();
    if (!QTest::qWaitFor([this] { return !publicDisplayIn(log()).isEmpty(); }, kDisplayCapMs)) {
        fail(QStringLiteral("mutter started no XWayland: ") + log());
        return;
    }
    x11Display_ = publicDisplayIn(log());
}

MutterCompositor::~MutterCompositor() {
    stop();
    removeDisplayFiles();
}

QProcessEnvironment MutterCompositor::clientEnvironment(QProcessEnvironment environment) const {
    // The base class goes first, so that XWayland's values replace any DISPLAY or XAUTHORITY
    // already there.
    environment = WaylandCompositor::clientEnvironment(std::move(environment));
    environment.insert(QStringLiteral("DISPLAY"), x11Display_);
    environment.insert(QStringLiteral("XAUTHORITY"), xauthority());
    return environment;
}

QString MutterCompositor::xauthority() const {
    // The end of the file name varies, hence the pattern; the leading dot makes QDir::Hidden
    // necessary.
    const QStringList files =
        QDir(runtimeDir())
            .entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
    return files.isEmpty() ? QString() : QDir(runtimeDir()).filePath(files.constFirst());
}

// mutter locks two displays, the public one and one for its own services, under its own pid.
void MutterCompositor::removeDisplayFiles() const {
    // A lock whose text is no number also parses as 0, so without this check an unset pid would
    // match it.
    if (pid_ == 0) {
        return;
    }
    const QDir tmp(QStringLiteral("/tmp"));
    for (const QString& lock :
         tmp.entryList({QStringLiteral(".X*-lock")}, QDir::Files | QDir::Hidden)) {
        QFile file(tmp.filePath(lock));
        if (!file.open(QIODevice::ReadOnly) || file.readAll().trimmed().toLongLong() != pid_) {
            continue;
        }
        // ".X2-lock" has 8 characters: skipping ".X" and leaving off the 5 of "-lock" takes 8 - 2
        // - 5 = 1 character, "2", for the socket X2.
        const QString number = lock.mid(2, lock.size() - 2 - 5);
        QFile::remove(QStringLiteral("/tmp/.X11-unix/X") + number);
        file.remove();
    }
}

} // namespace tolvan::testing
