/*
 * Runs a single request against the PulseAudio server on a private mainloop, blocking the calling
 * thread until it ends. run() connects, onContextState hands the ready context to the stored
 * request, and finish(), a failed connection or the deadline stops the loop.
 */
#include "Linux/PulseOneShotQuery.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/rtclock.h>

#include <utility>

namespace tolvan {

PulseOneShotQuery::PulseOneShotQuery()
    : mainloop_(pa_mainloop_new()) {}

PulseOneShotQuery::~PulseOneShotQuery() {
    pa_mainloop_free(mainloop_);
}

void PulseOneShotQuery::run(std::chrono::microseconds timeout, Request request) {
    // Kept in a member because the state callback calls it later, from inside the loop.
    request_ = std::move(request);
    pa_context* context = pa_context_new(pa_mainloop_get_api(mainloop_), "Tolvan");
    if (context == nullptr) {
        return;
    }
    pa_context_set_state_callback(context, onContextState, this);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        pa_time_event* deadline = pa_context_rttime_new(
            context, pa_rtclock_now() + static_cast<pa_usec_t>(timeout.count()),
            [](pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata) {
                static_cast<PulseOneShotQuery*>(userdata)->finish();
            },
            this);
        pa_mainloop_run(mainloop_, nullptr);
        if (deadline != nullptr) {
            pa_mainloop_get_api(mainloop_)->time_free(deadline);
        }
        // This triggers onContextState once more with PA_CONTEXT_TERMINATED; the extra finish()
        // comes after the loop has returned.
        pa_context_disconnect(context);
    }
    pa_context_unref(context);
}

void PulseOneShotQuery::finish() {
    pa_mainloop_quit(mainloop_, 0);
}

void PulseOneShotQuery::onContextState(pa_context* context, void* userdata) {
    auto* query = static_cast<PulseOneShotQuery*>(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // Once the request returns true, its own callbacks must call finish(); otherwise run()
        // lasts until the deadline.
        if (!query->request_(context)) {
            query->finish();
        }
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        query->finish();
        break;
    default:
        break;
    }
}

} // namespace tolvan
