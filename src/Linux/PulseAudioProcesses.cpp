#include "Linux/PulseAudioProcesses.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <memory>

namespace tolvan::PulseAudioProcesses {

namespace {

struct Stream {
    uint32_t client = PA_INVALID_INDEX;
    AudioProcessActivity activity;
};

// The two stream lists, filled by the server's answers on a mainloop of this query's own.
struct StreamQuery {
    explicit StreamQuery(pa_mainloop* mainloop)
        : mainloop(mainloop) {}

    pa_mainloop* mainloop;
    std::vector<Stream> playing;
    std::vector<Stream> capturing;
    int listsPending = 2;
    bool isComplete = false;

    void finish() { pa_mainloop_quit(mainloop, 0); }
    void listDone() {
        if (--listsPending == 0) {
            isComplete = true;
            finish();
        }
    }
};

QString property(const pa_proplist* properties, const char* key) {
    const char* value = pa_proplist_gets(properties, key);
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

Stream describe(uint32_t client, const pa_proplist* properties) {
    Stream stream{client, {}};
    AudioProcessActivity& activity = stream.activity;
    activity.pid = property(properties, PA_PROP_APPLICATION_PROCESS_ID).toInt();
    activity.bundleID = property(properties, PA_PROP_APPLICATION_ID);
    if (activity.bundleID.isEmpty()) {
        activity.bundleID = property(properties, PA_PROP_APPLICATION_NAME);
    }
    activity.binary = property(properties, PA_PROP_APPLICATION_PROCESS_BINARY);
    activity.mediaRole = property(properties, PA_PROP_MEDIA_ROLE);
    return stream;
}

void onSinkInput(pa_context*, const pa_sink_input_info* info, int endOfList, void* userdata) {
    auto* query = static_cast<StreamQuery*>(userdata);
    if (endOfList != 0) {
        query->listDone();
    } else if (info != nullptr && info->client != PA_INVALID_INDEX && info->corked == 0) {
        query->playing.push_back(describe(info->client, info->proplist));
    }
}

void onSourceOutput(pa_context*, const pa_source_output_info* info, int endOfList, void* userdata) {
    auto* query = static_cast<StreamQuery*>(userdata);
    if (endOfList != 0) {
        query->listDone();
    } else if (info != nullptr && info->client != PA_INVALID_INDEX && info->corked == 0) {
        query->capturing.push_back(describe(info->client, info->proplist));
    }
}

void onContextState(pa_context* context, void* userdata) {
    auto* query = static_cast<StreamQuery*>(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        pa_operation* sinkInputs = pa_context_get_sink_input_info_list(context, onSinkInput, query);
        pa_operation* sourceOutputs =
            pa_context_get_source_output_info_list(context, onSourceOutput, query);
        if (sinkInputs == nullptr || sourceOutputs == nullptr) {
            query->finish();
        }
        for (pa_operation* operation : {sinkInputs, sourceOutputs}) {
            if (operation != nullptr) {
                pa_operation_unref(operation);
            }
        }
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        query->finish();
        break;
    default:
        break;
    }
}

// Both stream lists, or nothing when they did not arrive within the timeout.
bool askServer(StreamQuery& query, std::chrono::milliseconds timeout) {
    pa_context* context = pa_context_new(pa_mainloop_get_api(query.mainloop), "Tolvan");
    if (context == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context, onContextState, &query);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto microseconds =
            std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
        pa_time_event* deadline = pa_context_rttime_new(
            context, pa_rtclock_now() + static_cast<pa_usec_t>(microseconds),
            [](pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata) {
                static_cast<StreamQuery*>(userdata)->finish();
            },
            &query);
        pa_mainloop_run(query.mainloop, nullptr);
        if (deadline != nullptr) {
            pa_mainloop_get_api(query.mainloop)->time_free(deadline);
        }
        pa_context_disconnect(context);
    }
    pa_context_unref(context);
    return query.isComplete;
}

// Streams of one process share its id; without one, only those of the same client are known
// to belong together.
bool sameProcess(const Stream& a, const Stream& b) {
    return a.activity.pid != 0 ? a.activity.pid == b.activity.pid : a.client == b.client;
}

} // namespace

std::vector<AudioProcessActivity> audioOutputProcesses(std::chrono::milliseconds timeout) {
    const std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> mainloop(pa_mainloop_new(),
                                                                             &pa_mainloop_free);
    StreamQuery query{mainloop.get()};
    if (!askServer(query, timeout)) {
        return {};
    }
    std::vector<AudioProcessActivity> processes;
    for (const Stream& stream : query.playing) {
        AudioProcessActivity activity = stream.activity;
        activity.isRunningOutput = true;
        activity.isRunningInput =
            std::any_of(query.capturing.begin(), query.capturing.end(),
                        [&](const Stream& capture) { return sameProcess(stream, capture); });
        processes.push_back(std::move(activity));
    }
    return processes;
}

} // namespace tolvan::PulseAudioProcesses
