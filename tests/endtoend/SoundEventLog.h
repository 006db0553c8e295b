#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <utility>
#include <vector>

struct pa_context;
struct pa_sink_input_info;
struct pa_threaded_mainloop;

namespace tolvan::testing {

// Every event sound (a stream with an event.id, such as an alert) that starts on the sound server
// this process's libpulse points at, with the process that plays it. Listens from construction
// on, on a thread of its own, so a short sound is not missed between two looks.
class SoundEventLog {
public:
    SoundEventLog();
    ~SoundEventLog();
    SoundEventLog(const SoundEventLog&) = delete;
    SoundEventLog& operator=(const SoundEventLog&) = delete;

    // Whether it listens; false when the server could not be reached.
    bool isReady() const { return isReady_; }
    // The event ids of the sounds the process has played so far, oldest first.
    QStringList eventsOf(qint64 pid) const;

private:
    bool waitUntilConnected();
    static void onStreamEvent(pa_context* context, int event, uint32_t index, void* self);
    static void onStreamInfo(pa_context* context, const pa_sink_input_info* info, int isLast,
                             void* self);

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    bool isReady_ = false;
    mutable std::mutex mutex_;
    std::vector<std::pair<qint64, QString>> events_;
};

} // namespace tolvan::testing
