#include "Linux/PulseInputSources.h"

#include "Linux/PulseOneShotQuery.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <pulse/introspect.h>

namespace tolvan {

namespace {

// A server that accepts the connection but never answers must not keep the question open.
constexpr std::chrono::seconds answerTimeout{5};

// One question to the server: is there a default source?
struct SourceQuery {
    PulseOneShotQuery server;
    bool serverAnswered = false;
    bool hasDefaultSource = false;
};

void onSourceInfo(pa_context*, const pa_source_info* info, int endOfList, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    if (info != nullptr) {
        query->hasDefaultSource = true;
    }
    if (endOfList != 0) {
        query->server.finish();
    }
}

void onServerInfo(pa_context* context, const pa_server_info* info, void* userdata) {
    auto* query = static_cast<SourceQuery*>(userdata);
    query->serverAnswered = info != nullptr;
    const bool named = info != nullptr && info->default_source_name != nullptr &&
                       info->default_source_name[0] != '\0';
    pa_operation* lookup = named ? pa_context_get_source_info_by_name(
                                       context, info->default_source_name, onSourceInfo, query)
                                 : nullptr;
    if (lookup == nullptr) {
        query->server.finish();
        return;
    }
    pa_operation_unref(lookup);
}

// Runs on a worker thread: the blocking mainloop stays off the GUI thread.
MicrophoneCheck askServer() {
    SourceQuery query;
    query.server.run(answerTimeout, [&query](pa_context* context) {
        pa_operation* info = pa_context_get_server_info(context, onServerInfo, &query);
        if (info == nullptr) {
            return false;
        }
        pa_operation_unref(info);
        return true;
    });
    if (!query.serverAnswered) {
        return MicrophoneCheck::noSoundServer;
    }
    return query.hasDefaultSource ? MicrophoneCheck::available : MicrophoneCheck::noInput;
}

} // namespace

QCoro::Task<MicrophoneCheck> PulseInputSources::check() {
    co_return co_await QtConcurrent::run(askServer);
}

} // namespace tolvan
