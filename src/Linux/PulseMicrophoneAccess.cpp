/*
 * Finds out whether the sound server has a default capture source by running a short-lived
 * PulseAudio client on a worker thread. The context's state callback asks for the server info,
 * that answer starts a look-up of the named source, and the look-up sets the flag. The callbacks
 * share one SourceQuery on the worker's stack and run inside pa_mainloop_run, so the flag needs no
 * lock. Whatever the outcome, something must call finish(), or the loop keeps running until the
 * timeout does.
 */
#include "Linux/PulseMicrophoneAccess.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/rtclock.h>
#include <pulse/timeval.h>

#include <memory>

namespace tolvan {

namespace {

// A server that accepts the connection but never answers must not keep the question open.
constexpr pa_usec_t answerTimeout = 5 * PA_USEC_PER_SEC;

// One question to the server, answered on a mainloop of its own: is there a default source?
struct SourceQuery {
    pa_mainloop* mainloop;
    bool hasDefaultSource = false;

    void finish() { pa_mainloop_quit(mainloop, 0); }
};

void onSourceInfo(pa_context*, const pa_source_info* info, int endOfList, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    // A found source arrives with info set and endOfList 0, then a last call has null info and a
    // non-zero endOfList. A failed look-up gives only a negative endOfList, so the flag stays
    // false and the loop still ends.
    if (info != nullptr) {
        query->hasDefaultSource = true;
    }
    if (endOfList != 0) {
        query->finish();
    }
}

void onServerInfo(pa_context* context, const pa_server_info* info, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    const bool named = info != nullptr && info->default_source_name != nullptr &&
                       info->default_source_name[0] != '\0';
    pa_operation* lookup = named ? pa_context_get_source_info_by_name(
                                       context, info->default_source_name, onSourceInfo, query)
                                 : nullptr;
    if (lookup == nullptr) {
        query->finish();
        return;
    }
    // Drops only this reference; the pending look-up goes on and onSourceInfo still gets called.
    pa_operation_unref(lookup);
}

void onContextState(pa_context* context, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        if (pa_operation* info = pa_context_get_server_info(context, onServerInfo, query)) {
            pa_operation_unref(info);
        } else {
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

// Runs on a worker thread: the blocking mainloop stays off the GUI thread.
bool serverHasDefaultSource() {
    const std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> mainloop(pa_mainloop_new(),
                                                                             &pa_mainloop_free);
    SourceQuery query{mainloop.get()};
    pa_context* context = pa_context_new(pa_mainloop_get_api(mainloop.get()), "Tolvan");
    if (context == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context, onContextState, &query);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        // Armed before the loop starts, so the five seconds cover connecting and both questions
        // together.
        pa_time_event* timeout = pa_context_rttime_new(
            context, pa_rtclock_now() + answerTimeout,
            [](pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata) {
                static_cast<SourceQuery*>(userdata)->finish();
            },
            &query);
        pa_mainloop_run(mainloop.get(), nullptr);
        if (timeout != nullptr) {
            pa_mainloop_get_api(mainloop.get())->time_free(timeout);
        }
        // Disconnecting reports PA_CONTEXT_TERMINATED to onContextState, so query must still be
        // alive here.
        pa_context_disconnect(context);
    }
    // The context uses the mainloop's API and must be released before the unique_ptr frees the
    // loop on return.
    pa_context_unref(context);
    return query.hasDefaultSource;
}

} // namespace

QCoro::Task<bool> PulseMicrophoneAccess::mayRecord() {
    co_return co_await QtConcurrent::run(serverHasDefaultSource);
}

} // namespace tolvan
