/*
 * Notes which process played which event sound, by following the streams on a PulseAudio server.
 * The constructor connects and subscribes; from then on the mainloop's thread runs
 * onStreamEvent(), which asks for a new stream's details, and onStreamInfo(), which stores them in
 * events_. The mainloop's lock protects the PulseAudio objects, while mutex_ protects events_,
 * read by eventsOf() on the caller's thread.
 */
#include "SoundEventLog.h"

#include <QElapsedTimer>
#include <QThread>

#include <pulse/pulseaudio.h>

namespace tolvan::testing {

SoundEventLog::SoundEventLog() {
    mainloop_ = pa_threaded_mainloop_new();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "tolvan-sound-event-log");
    pa_threaded_mainloop_start(mainloop_);
    pa_threaded_mainloop_lock(mainloop_);
    // NOAUTOSPAWN makes a missing server a failure instead of having libpulse start one.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0 &&
        waitUntilConnected()) {
        pa_context_set_subscribe_callback(
            context_,
            [](pa_context* context, pa_subscription_event_type_t event, uint32_t index,
               void* self) { onStreamEvent(context, static_cast<int>(event), index, self); },
            this);
        pa_operation* subscribing =
            pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr);
        isReady_ = subscribing != nullptr;
        if (subscribing != nullptr) {
            // This gives up only our reference; the request itself goes on.
            pa_operation_unref(subscribing);
        }
    }
    pa_threaded_mainloop_unlock(mainloop_);
}

// Called and returns with the mainloop locked; a server that accepts but never answers gives up
// after a few seconds.
bool SoundEventLog::waitUntilConnected() {
    QElapsedTimer clock;
    clock.start();
    pa_context_state_t state = pa_context_get_state(context_);
    while (PA_CONTEXT_IS_GOOD(state) && state != PA_CONTEXT_READY && clock.elapsed() < 5000) {
        // The mainloop's thread needs the lock to move the connection along. Sleeping with it held
        // would leave the state unchanged until the time ran out.
        pa_threaded_mainloop_unlock(mainloop_);
        QThread::msleep(10);
        pa_threaded_mainloop_lock(mainloop_);
        state = pa_context_get_state(context_);
    }
    return state == PA_CONTEXT_READY;
}

SoundEventLog::~SoundEventLog() {
    pa_threaded_mainloop_lock(mainloop_);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    pa_threaded_mainloop_unlock(mainloop_);
    // Stopping waits for the mainloop's thread, which may need the lock to finish, so the lock is
    // released first. After this no callback can reach the log.
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

QStringList SoundEventLog::eventsOf(qint64 pid) const {
    const std::lock_guard lock(mutex_);
    QStringList events;
    for (const auto& [player, event] : events_) {
        if (player == pid) {
            events.append(event);
        }
    }
    return events;
}

// Asked at once, on the mainloop's thread: an alert plays for half a second only.
void SoundEventLog::onStreamEvent(pa_context* context, int event, uint32_t index, void* self) {
    // The value also carries the kind of object; the mask leaves the type, so changed and removed
    // streams are passed over.
    if ((event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_NEW) {
        return;
    }
    pa_operation* asking =
        pa_context_get_sink_input_info(context, index, &SoundEventLog::onStreamInfo, self);
    if (asking != nullptr) {
        pa_operation_unref(asking);
    }
}

void SoundEventLog::onStreamInfo(pa_context*, const pa_sink_input_info* info, int isLast,
                                 void* self) {
    // PulseAudio calls once with the stream and once more to end the list, or with a negative
    // value on error, as when the stream is already gone.
    if (isLast != 0 || info == nullptr) {
        return;
    }
    const char* event = pa_proplist_gets(info->proplist, PA_PROP_EVENT_ID);
    const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    // Ordinary playback has no event id and is left out.
    if (event == nullptr || pid == nullptr) {
        return;
    }
    auto* log = static_cast<SoundEventLog*>(self);
    const std::lock_guard lock(log->mutex_);
    log->events_.emplace_back(QByteArray(pid).toLongLong(), QString::fromUtf8(event));
}

} // namespace tolvan::testing
