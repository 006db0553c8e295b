#pragma once

#include <chrono>
#include <functional>

struct pa_context;
struct pa_mainloop;

namespace tolvan {

// One request to the user's sound server on a mainloop of its own, for callers that ask once
// and must not hang when the server is slow or gone.
class PulseOneShotQuery {
public:
    // Sends the request once connected; false means it could not be sent.
    using Request = std::function<bool(pa_context*)>;

    PulseOneShotQuery();
    ~PulseOneShotQuery();
    PulseOneShotQuery(const PulseOneShotQuery&) = delete;
    PulseOneShotQuery& operator=(const PulseOneShotQuery&) = delete;

    // Connects without starting a server, sends the request when the context is ready and runs
    // until finish() or the timeout, which counts the connecting too.
    void run(std::chrono::microseconds timeout, Request request);
    // Ends run(); for the request's callbacks.
    void finish();

private:
    static void onContextState(pa_context* context, void* userdata);

    pa_mainloop* mainloop_;
    Request request_;
};

} // namespace tolvan
