/*
 * Holds a separate Wayland connection and drives it from Qt's event loop. Construction connects,
 * binds the globals of interest as the registry names them, and waits two roundtrips, so that
 * offers and seat capabilities are known when it returns. Afterwards a read notifier dispatches
 * incoming events, and a write notifier is switched on only while the socket is full. Any failed
 * send, read or dispatch ends in fail, which announces the loss and then releases everything; a
 * null display marks that state from then on. There is no reconnecting.
 */
#include "Linux/Wayland/WaylandConnection.h"

#include "Linux/Wayland/WaylandLog.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tolvan {

namespace {

// wl_seat 5 is enough for wl_keyboard.release; newer ones add nothing we use.
constexpr std::uint32_t seatVersion = 5;

bool isInterface(const char* name, const wl_interface& interface) {
    return std::strcmp(name, interface.name) == 0;
}

} // namespace

WaylandConnection::WaylandConnection(const QByteArray& displayName)
    : WaylandConnection(displayName, Events::fromEventLoop) {}

WaylandConnection::WaylandConnection(const QByteArray& displayName, Events events) {
    // A null name makes libwayland choose the display from the environment.
    display_ = wl_display_connect(displayName.isEmpty() ? nullptr : displayName.constData());
    if (display_ == nullptr) {
        qCDebug(waylandLog) << "no Wayland compositor to connect to";
        return;
    }
    // Static because libwayland keeps the pointer to the listener and not a copy.
    static const wl_registry_listener listener = {
        .global = &WaylandConnection::onGlobal,
        .global_remove = &WaylandConnection::onGlobalRemoved,
    };
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    // The first answer lists the globals, the second the seat's capabilities.
    if (!roundtrip() || !roundtrip() || events == Events::onlyOnRoundtrips) {
        return;
    }
    // Made only after the roundtrips, and not at all for a short connection, which is why offersOf
    // works before there is an application object.
    readable_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
    writable_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Write);
    // A socket can be written to nearly all the time, so an enabled write notifier would fire
    // without pause.
    writable_->setEnabled(false);
    connect(writable_.get(), &QSocketNotifier::activated, this, [this] { writeQueued(); });
}

WaylandConnection::~WaylandConnection() {
    // Deleted directly, as opposed to the deferred deletion in release, which then finds both
    // pointers empty. lost is not emitted on this path, so users of the connection have to be gone
    // before it.
    readable_.reset();
    writable_.reset();
    release();
}

WaylandConnection::Offers WaylandConnection::offersOf(const QByteArray& displayName) {
    // The temporary connection closes at the end of this statement; the result is plain flags and
    // holds nothing of it.
    return WaylandConnection(displayName, Events::onlyOnRoundtrips).offers();
}

WaylandConnection::Offers WaylandConnection::offers() const {
    const bool hasSeat = isConnected() && seat_ != nullptr;
    return {.virtualKeyboard = hasSeat && virtualKeyboardManager_ != nullptr,
            .dataControl = hasSeat && dataControlManager_ != nullptr};
}

void WaylandConnection::flush() {
    if (display_ == nullptr) {
        return;
    }
    if (wl_display_flush(display_) >= 0) {
        return;
    }
    // Not a failure: the unsent requests stay in libwayland's buffer. On a connection without
    // notifiers they stay there until the next flush or roundtrip.
    if (errno == EAGAIN) {
        // The socket is full: the rest goes once the compositor has read some.
        if (writable_ != nullptr) {
            writable_->setEnabled(true);
        }
        return;
    }
    fail("sending");
}

// Blocks until the compositor has answered. After a false the display and all objects bound on it
// are gone, so callers must not go on with pointers they fetched earlier.
bool WaylandConnection::roundtrip() {
    if (display_ == nullptr) {
        return false;
    }
    if (wl_display_roundtrip(display_) < 0) {
        fail("waiting for the compositor");
        return false;
    }
    return true;
}

void WaylandConnection::onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    // The first seat announced wins; a further one fails this test, matches no other branch and is
    // ignored.
    if (isInterface(interface, wl_seat_interface) && self->seat_ == nullptr) {
        self->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, seatVersion)));
        static const wl_seat_listener seatListener = {
            .capabilities = &WaylandConnection::onSeatCapabilities,
            .name = &WaylandConnection::onSeatName,
        };
        // Added right after the bind, before any event for the seat can be dispatched, so its
        // capabilities arrive in the constructor's second roundtrip. The version bound above is
        // the lower of both sides: an offer of 7 gives 5, an offer of 3 gives 3.
        wl_seat_add_listener(self->seat_, &seatListener, self);
    } else if (isInterface(interface, zwp_virtual_keyboard_manager_v1_interface)) {
        self->virtualKeyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (isInterface(interface, zwlr_data_control_manager_v1_interface)) {
        self->dataControlManager_ = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    }
}

// Nothing to do, but libwayland aborts when an event meets a null listener entry, so the function
// has to exist. The same goes for onSeatName.
void WaylandConnection::onGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

void WaylandConnection::onSeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    // The compositor sends the full set again on each change, so it replaces the old value.
    static_cast<WaylandConnection*>(data)->seatCapabilities_ = capabilities;
}

void WaylandConnection::onSeatName(void*, wl_seat*, const char*) {}

// The socket notifier says there is something to read, so reading does not block.
void WaylandConnection::readEvents() {
    // Preparing to read fails while events are still queued; they are dispatched until the queue
    // is empty. After a success the read must follow, because libwayland counts this thread as a
    // reader.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            fail("dispatching");
            return;
        }
    }
    if (wl_display_read_events(display_) < 0) {
        fail("reading");
        return;
    }
    // Reading only queues the events; the listeners run here.
    if (wl_display_dispatch_pending(display_) < 0) {
        fail("dispatching");
        return;
    }
    // Handlers may have made requests.
    flush();
}

void WaylandConnection::writeQueued() {
    // Switched off first, because flush switches it on again if the socket is still full.
    writable_->setEnabled(false);
    flush();
}

void WaylandConnection::fail(const char* what) {
    // Asked before release frees the display. A protocol error tells more than errno, which serves
    // when the display has recorded none.
    const int protocolError = wl_display_get_error(display_);
    qCWarning(waylandLog) << "the Wayland connection failed while" << what << ":"
                          << std::strerror(protocolError != 0 ? protocolError : errno);
    // Users drop their objects first, while the display still exists.
    emit lost();
    release();
}

// Leaves every pointer null, so the destructor can run it again after fail without freeing twice.
void WaylandConnection::release() {
    // The notifiers may be the ones whose signal runs now.
    for (std::unique_ptr<QSocketNotifier>* notifier : {&readable_, &writable_}) {
        if (*notifier != nullptr) {
            (*notifier)->setEnabled(false);
            // The unique_ptr gives the notifier up and the event loop deletes it later, once its
            // signal handler has returned.
            notifier->release()->deleteLater();
        }
    }
    if (display_ == nullptr) {
        return;
    }
    // Objects go before the display they live on; disconnecting first would leave them pointing to
    // freed memory.
    if (virtualKeyboardManager_ != nullptr) {
        zwp_virtual_keyboard_manager_v1_destroy(virtualKeyboardManager_);
    }
    if (dataControlManager_ != nullptr) {
        zwlr_data_control_manager_v1_destroy(dataControlManager_);
    }
    if (seat_ != nullptr) {
        wl_seat_destroy(seat_);
    }
    if (registry_ != nullptr) {
        wl_registry_destroy(registry_);
    }
    virtualKeyboardManager_ = nullptr;
    dataControlManager_ = nullptr;
    seat_ = nullptr;
    registry_ = nullptr;
    // Sends the destroy requests just queued; the result doesn't matter, as the connection closes
    // next.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
    display_ = nullptr;
}

} // namespace tolvan
