/*
 * Saves the clipboard's contents, puts them back later, and in between tells when another program
 * has fetched the pasted text. The copy holds the bytes of each format, so it outlives the
 * clipboard's change of owner. The wait in between works only while this process owns the
 * clipboard, because X sends a SelectionRequest to the owner; a native event filter watches for it
 * on Qt's own connection, and a timer ends the wait if none comes.
 */
#include "Linux/X11ClipboardSnapshot.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoro/QCoroSignal>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTimer>

#include <X11/Xlib.h>
#include <xcb/xproto.h>

#include <array>

Q_LOGGING_CATEGORY(lcClipboardSnapshot, "tolvan.clipboard.snapshot")

namespace tolvan {

namespace {

// Formats Qt makes up from the others for its own use; other programs never see them.
bool isQtInternal(const QString& format) {
    return format.startsWith(u"application/x-qt-");
}

// Tells when a SelectionRequest for the clipboard's data reaches this process: a queued signal,
// so Qt has served the request by the time it fires.
class SelectionReadWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The atoms are interned with only_if_exists False, so they are created if needed and none can
    // be None. The filter is active from here until the destructor removes it.
    explicit SelectionReadWatch(Display* display) {
        clipboard_ = XInternAtom(display, "CLIPBOARD", False);
        // Requests that only ask about the selection, not for its contents.
        const std::array<const char*, 4> names = {"TARGETS", "MULTIPLE", "TIMESTAMP",
                                                  "SAVE_TARGETS"};
        for (size_t i = 0; i < names.size(); ++i) {
            metaTargets_[i] = XInternAtom(display, names[i], False);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SelectionReadWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    SelectionReadWatch(const SelectionReadWatch&) = delete;
    SelectionReadWatch& operator=(const SelectionReadWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of response_type marks events made by SendEvent; masking it off leaves the
        // event's type.
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST) {
            return false;
        }
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        if (request->selection != clipboard_ || isMetaTarget(request->target)) {
            return false;
        }
        qCDebug(lcClipboardSnapshot) << "Window" << request->requestor << "read the pasted text";
        // The filter runs before Qt handles the event, so emitting directly would end the wait
        // before the data is sent. Returning false afterwards lets Qt go on to answer the request.
        QMetaObject::invokeMethod(this, &SelectionReadWatch::read, Qt::QueuedConnection);
        return false;
    }

signals:
    void read();

private:
    bool isMetaTarget(xcb_atom_t target) const {
        for (const Atom meta : metaTargets_) {
            if (target == meta) {
                return true;
            }
        }
        return false;
    }

    Atom clipboard_ = None;
    std::array<Atom, 4> metaTargets_{};
};

Display* qtDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

} // namespace

// No mime data gives nullopt, while a clipboard without formats gives an empty list, which
// restore() turns into a cleared clipboard.
std::optional<ClipboardContents> X11ClipboardSnapshot::contents() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr) {
        return std::nullopt;
    }
    ClipboardContents contents;
    for (const QString& format : data->formats()) {
        if (!isQtInternal(format)) {
            contents.append({format, data->data(format)});
        }
    }
    qCDebug(lcClipboardSnapshot) << "Kept formats" << data->formats();
    return contents;
}

// Returns normally after a read, after the timeout, and at once when Qt does not run on X11; the
// caller can't tell these apart.
QCoro::Task<> X11ClipboardSnapshot::pastedTextRead(std::chrono::milliseconds timeout) {
    Display* display = qtDisplay();
    if (display == nullptr) {
        co_return;
    }
    SelectionReadWatch watch(display);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &watch,
                     [] { qCDebug(lcClipboardSnapshot) << "Nobody read the pasted text in time"; });
    // The timeout raises the same signal as a real read, so one co_await covers both. The logging
    // slot is connected first and so runs before the wait ends.
    QObject::connect(&giveUp, &QTimer::timeout, &watch, &SelectionReadWatch::read);
    giveUp.start(timeout);
    co_await qCoro(&watch, &SelectionReadWatch::read);
}

void X11ClipboardSnapshot::restore(const ClipboardContents& contents) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (contents.isEmpty()) {
        clipboard->clear(QClipboard::Clipboard);
        return;
    }
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : contents) {
        data->setData(format, bytes);
    }
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

} // namespace tolvan

#include "X11ClipboardSnapshot.moc"
