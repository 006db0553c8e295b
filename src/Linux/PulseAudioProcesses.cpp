/*
 * Finds out which applications play sound and whether they record as well. It requests the
 * server's playback streams and record streams together, collects both answers in one StreamQuery,
 * and then joins them: each running playback stream becomes an entry, marked as capturing when a
 * running record stream belongs to the same process. The join happens only after both lists have
 * ended; otherwise the result is empty rather than partial.
 */
#include "Linux/PulseAudioProcesses.h"

#include "Linux/PulseOneShotQuery.h"

#include <pulse/introspect.h>
#include <pulse/proplist.h>

#include <algorithm>

namespace tolvan::PulseAudioProcesses {

namespace {

// The client index is kept next to the activity because sameProcess() falls back on it when no
// process id is known.
struct Stream {
    uint32_t client = PA_INVALID_INDEX;
    AudioProcessActivity activity;
};

// The two stream lists, filled by the server's answers.
struct StreamQuery {
    PulseOneShotQuery server;
    std::vector<Stream> playing;
    std::vector<Stream> capturing;
    // Has to equal the number of lists that askServer() requests.
    int listsPending = 2;
    // Tells a full answer from a query that ended early, which empty lists alone could not.
    bool isComplete = false;

    // The lists may end in either order: the first takes the count from 2 to 1, the second to 0,
    // which finishes the query.
    void listDone() {
        if (--listsPending == 0) {
            isComplete = true;
            server.finish();
        }
    }
};

// A missing key gives a null string. The text is copied, so it outlives the property list, which
// belongs to the callback.
QString property(const pa_proplist* properties, const char* key) {
    const char* value = pa_proplist_gets(properties, key);
    return value != nullptr ? QString::fromUtf8(value) : QString();
}

Stream describe(uint32_t client, const pa_proplist* properties) {
    Stream stream{client, {}};
    AudioProcessActivity& activity = stream.activity;
    // A missing or non-numeric id becomes 0, which sameProcess() reads as unknown.
    activity.pid = property(properties, PA_PROP_APPLICATION_PROCESS_ID).toInt();
    activity.bundleID = property(properties, PA_PROP_APPLICATION_ID);
    // Many clients set no application id, so bundleID may hold a display name instead.
    if (activity.bundleID.isEmpty()) {
        activity.bundleID = property(properties, PA_PROP_APPLICATION_NAME);
    }
    activity.binary = property(properties, PA_PROP_APPLICATION_PROCESS_BINARY);
    activity.mediaRole = property(properties, PA_PROP_MEDIA_ROLE);
    return stream;
}

void onSinkInput(pa_context*, const pa_sink_input_info* info, int endOfList, void* userdata) {
    auto* query = static_cast<StreamQuery*>(userdata);
    // An error is reported as a negative value and also counts as the end, so a failed list does
    // not keep the query waiting.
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
        // A corked record stream is paused, so it does not make its process count as capturing.
        query->capturing.push_back(describe(info->client, info->proplist));
    }
}

// Both stream lists, or nothing when they did not arrive within the timeout.
bool askServer(StreamQuery& query, std::chrono::milliseconds timeout) {
    query.server.run(timeout, [&query](pa_context* context) {
        pa_operation* sinkInputs =
            pa_context_get_sink_input_info_list(context, onSinkInput, &query);
        pa_operation* sourceOutputs =
            pa_context_get_source_output_info_list(context, onSourceOutput, &query);
        // This gives up only our handles; the requests themselves carry on.
        for (pa_operation* operation : {sinkInputs, sourceOutputs}) {
            if (operation != nullptr) {
                pa_operation_unref(operation);
            }
        }
        // With one request unsent, listsPending could not reach 0.
        return sinkInputs != nullptr && sourceOutputs != nullptr;
    });
    return query.isComplete;
}

// Streams of one process share its id; without one, only those of the same client are known
// to belong together.
bool sameProcess(const Stream& a, const Stream& b) {
    // With process id 4242 on the playing stream, a record stream of 4242 matches even through
    // another client. With id 0, client 7 matches only client 7.
    return a.activity.pid != 0 ? a.activity.pid == b.activity.pid : a.client == b.client;
}

} // namespace

std::vector<AudioProcessActivity> audioOutputProcesses(std::chrono::milliseconds timeout) {
    StreamQuery query;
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
