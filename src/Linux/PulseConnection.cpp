/*
 * Turns the sound server's asynchronous interface into blocking calls on top of a mainloop thread.
 * connect() and wait() share one pattern: check a state, sleep until a callback signals, check
 * again. Sleeping releases the lock, so the callbacks they wait for can run. A context that fails
 * after being ready is reported through onLost_ and replaced by the next connect().
 */
#include "Linux/PulseConnection.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

#include <utility>

namespace tolvan {

namespace {

// The 0 lets the callback go on without waiting for the woken thread to take notice.
void signalMainloop(void* userdata) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

} // namespace

// Not for use in callbacks: the mainloop thread holds the lock there already, and libpulse forbids
// taking it from that thread.
PulseConnection::Lock::Lock(PulseConnection& connection)
    : mainloop_(connection.mainloop_) {
    pa_threaded_mainloop_lock(mainloop_);
}

PulseConnection::Lock::~Lock() {
    pa_threaded_mainloop_unlock(mainloop_);
}

PulseConnection::PulseConnection()
    : mainloop_(pa_threaded_mainloop_new()) {
    pa_threaded_mainloop_set_name(mainloop_, "tolvan-pulse");
    pa_threaded_mainloop_start(mainloop_);
}

PulseConnection::~PulseConnection() {
    {
        // The inner scope releases the lock before the stop, which waits for the mainloop thread
        // and would deadlock if that thread still needed the lock.
        Lock lock(*this);
        dropContext();
    }
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

bool PulseConnection::connect() {
    if (context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY) {
        return true;
    }
    dropContext();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Tolvan");
    if (context_ == nullptr) {
        return false;
    }
    pa_context_set_state_callback(
        context_,
        [](pa_context*, void* userdata) {
            static_cast<PulseConnection*>(userdata)->stateChanged();
        },
        this);
    // A failed context is kept, so that errorText() can still read its error; the next connect()
    // drops it.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return false;
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) {
            return true;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            return false;
        }
        waitForSignal();
    }
}

QString PulseConnection::errorText() const {
    const int error = context_ != nullptr ? pa_context_errno(context_) : PA_ERR_CONNECTIONREFUSED;
    return QString::fromUtf8(pa_strerror(error));
}

void PulseConnection::wait(pa_operation* operation) {
    // Null means that the request could not even be sent.
    if (operation == nullptr) {
        return;
    }
    // A dying connection cancels its requests; the state callback catches that too.
    pa_operation_set_state_callback(
        operation, [](pa_operation*, void* userdata) { signalMainloop(userdata); }, mainloop_);
    // One signal serves all waiters, so a wake-up may concern something else.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        waitForSignal();
    }
    pa_operation_unref(operation);
}

void PulseConnection::signal() {
    pa_threaded_mainloop_signal(mainloop_, 0);
}

void PulseConnection::waitForSignal() {
    pa_threaded_mainloop_wait(mainloop_);
}

pa_buffer_attr PulseConnection::recordBuffer(uint32_t fragmentBytes) {
    pa_buffer_attr attributes{};
    // The value -1 leaves a field to the server. Recording uses only maxlength and fragsize; the
    // other three concern playback.
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength = static_cast<uint32_t>(-1);
    attributes.prebuf = static_cast<uint32_t>(-1);
    attributes.minreq = static_cast<uint32_t>(-1);
    attributes.fragsize = fragmentBytes;
    return attributes;
}

void PulseConnection::stateChanged() {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY) {
        isReady_ = true;
    } else if (!PA_CONTEXT_IS_GOOD(state) && std::exchange(isReady_, false) && onLost_) {
        onLost_();
    }
    signal();
}

void PulseConnection::dropContext() {
    if (context_ == nullptr) {
        return;
    }
    // Removed first, because disconnecting changes the state and would otherwise be reported as a
    // lost server.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    isReady_ = false;
}

} // namespace tolvan
