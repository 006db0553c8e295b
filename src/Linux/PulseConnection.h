#pragma once

#include <QString>

#include <pulse/def.h>

#include <functional>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

namespace tolvan {

// A mainloop thread of our own with one context to the user's sound server, connected when
// first needed and again after the server went away. Every call but the constructor and the
// destructor needs the lock held; the server's callbacks run on the mainloop thread with the
// lock held.
class PulseConnection {
public:
    class Lock {
    public:
        explicit Lock(PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* mainloop_;
    };

    PulseConnection();
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Connects unless connected; false when no server answers. Never starts a server.
    bool connect();
    // Null when not connected.
    pa_context* context() const { return context_; }
    // Why the last connection or request failed, in the sound server's words.
    QString errorText() const;

    // Waits until the request has finished (or the connection died) and releases it.
    void wait(pa_operation* operation);
    // Wakes a waiting caller; for callbacks.
    void signal();
    // Sleeps until some callback signals.
    void waitForSignal();

    // Called on the mainloop thread, with the lock held, each time a connection that was ready
    // dies: the server went away. Not for a connection this side closes.
    void setOnLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }

    // A record stream's buffer that hands over `fragmentBytes` at a time, the rest as the server
    // likes; for pa_stream_connect_record with PA_STREAM_ADJUST_LATENCY.
    static pa_buffer_attr recordBuffer(uint32_t fragmentBytes);

private:
    void stateChanged();
    void dropContext();

    pa_threaded_mainloop* mainloop_;
    pa_context* context_ = nullptr;
    bool isReady_ = false;
    std::function<void()> onLost_;
};

} // namespace tolvan
