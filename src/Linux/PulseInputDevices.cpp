/*
 * Keeps a list of the inputs and meters one of them, across two threads. Callbacks on the mainloop
 * thread gather sources and peaks, then post them as queued calls to this object's thread, where
 * the handlers run and devices_ is compared and replaced. When the connection dies, serverLost()
 * reports an empty list and starts a timer, and reconnect() restores the subscription and the
 * level stream from the stored handlers and levelName_. The lock covers the connection, the
 * streams and listing_.
 */
#include "Linux/PulseInputDevices.h"

#include <QLoggingCategory>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/subscribe.h>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcInputDevices, "tolvan.audio.devices")

namespace tolvan {

namespace {

// Peaks a meter can follow, at next to no cost.
constexpr uint32_t kLevelRate = 25;

// A restarted server is back within a second; one that stays away is asked less and less often.
constexpr std::chrono::milliseconds kFirstReconnect{250};
constexpr std::chrono::milliseconds kLongestReconnect{8000};

// Order counts: the same devices in another order are a change.
bool sameDevices(const std::vector<InputDevice>& a, const std::vector<InputDevice>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const InputDevice& x, const InputDevice& y) {
                          return x.name == y.name && x.description == y.description;
                      });
}

} // namespace

PulseInputDevices::PulseInputDevices(QObject* parent)
    : QObject(parent)
    , reconnectDelay_(kFirstReconnect) {
    // Each failed attempt starts the timer anew with a longer delay.
    reconnecting_.setSingleShot(true);
    connect(&reconnecting_, &QTimer::timeout, this, &PulseInputDevices::reconnect);
    // The subscription and the level stream die with the connection.
    connection_.setOnLost([this] {
        // This runs on the mainloop thread, while the timer and the handlers belong to this
        // object's thread, hence the queued call.
        if (!closing_) {
            QMetaObject::invokeMethod(this, &PulseInputDevices::serverLost, Qt::QueuedConnection);
        }
    });
}

PulseInputDevices::~PulseInputDevices() {
    PulseConnection::Lock lock(connection_);
    // Removing the callbacks does not recall a list request already under way; its callback sees
    // this flag and returns.
    closing_ = true;
    closeLevelStream();
    if (connection_.context() != nullptr) {
        pa_context_set_subscribe_callback(connection_.context(), nullptr, nullptr);
    }
}

// An empty handler ends the reports but leaves the subscription in place; later listings are then
// discarded on arrival.
void PulseInputDevices::watchDevices(DevicesChanged changed) {
    devicesChanged_ = std::move(changed);
    if (!devicesChanged_) {
        return;
    }
    PulseConnection::Lock lock(connection_);
    if (!connection_.connect()) {
        qCWarning(lcInputDevices) << "No sound server to list inputs:" << connection_.errorText();
        // Queued, so that the handler is not called before watchDevices() has returned.
        QMetaObject::invokeMethod(this, &PulseInputDevices::tellNoServer, Qt::QueuedConnection);
        reconnecting_.start(reconnectDelay_);
        return;
    }
    subscribe();
}

void PulseInputDevices::serverLost() {
    qCWarning(lcInputDevices) << "The sound server went away; its inputs are listed again once it "
                                 "is back";
    {
        // The lock ends with this scope, so the handler called by tellNoServer() does not hold up
        // the mainloop thread.
        PulseConnection::Lock lock(connection_);
        closeLevelStream();
    }
    tellNoServer();
    reconnectDelay_ = kFirstReconnect;
    reconnecting_.start(reconnectDelay_);
}

void PulseInputDevices::reconnect() {
    // With neither a device handler nor a level handler left, the retries end here.
    if (!devicesChanged_ && !levelChanged_) {
        return;
    }
    PulseConnection::Lock lock(connection_);
    if (!connection_.connect()) {
        // The waits grow from 250 ms to 500, 1000, 2000, 4000 and 8000 ms, then stay at 8000.
        reconnectDelay_ = std::min(reconnectDelay_ * 2, kLongestReconnect);
        reconnecting_.start(reconnectDelay_);
        return;
    }
    qCInfo(lcInputDevices) << "The sound server is back";
    reconnectDelay_ = kFirstReconnect;
    if (devicesChanged_) {
        subscribe();
    }
    // watchLevel() may have connected and opened the stream itself before the timer fired; opening
    // another would leak the first.
    if (levelChanged_ && levelStream_ == nullptr) {
        openLevelStream();
    }
}

void PulseInputDevices::tellNoServer() {
    // Forgetting the old list makes the first listing after a reconnect count as new, even when
    // the same devices return.
    devices_.clear();
    if (devicesChanged_) {
        devicesChanged_({});
    }
}

void PulseInputDevices::subscribe() {
    pa_context_set_subscribe_callback(
        connection_.context(),
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* userdata) {
            // The event's details are ignored: whatever changed, the whole list is fetched again.
            static_cast<PulseInputDevices*>(userdata)->requestList();
        },
        this);
    pa_operation* subscribing =
        pa_context_subscribe(connection_.context(),
                             static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SOURCE |
                                                                 PA_SUBSCRIPTION_MASK_SERVER),
                             nullptr, nullptr);
    if (subscribing != nullptr) {
        pa_operation_unref(subscribing);
    }
    // The subscription tells only of later changes, so the present list is requested here.
    // Subscribing first leaves no gap in which a change could be missed.
    requestList();
}

// Sends the request and returns; the answer arrives in the callback on the mainloop thread.
void PulseInputDevices::requestList() {
    if (closing_) {
        return;
    }
    // Entries left from a listing that never reached its end must not mix with the new ones.
    listing_.clear();
    pa_operation* listing = pa_context_get_source_info_list(
        connection_.context(),
        [](pa_context*, const pa_source_info* info, int endOfList, void* userdata) {
            auto* self = static_cast<PulseInputDevices*>(userdata);
            if (self->closing_) {
                return;
            }
            if (endOfList == 0 && info != nullptr) {
                if (info->monitor_of_sink == PA_INVALID_INDEX) {
                    const char* description =
                        info->description != nullptr ? info->description : info->name;
                    self->listing_.push_back(
                        {QString::fromUtf8(info->name), QString::fromUtf8(description)});
                }
                return;
            }
            // At the end of the list the entries are moved out, leaving listing_ empty. As the
            // call is bound to this object, Qt discards it if the object is destroyed first.
            QMetaObject::invokeMethod(
                self,
                [self, devices = std::exchange(self->listing_, {})] {
                    // Many source events, such as a volume change, leave names and descriptions
                    // alone and so end here without a report.
                    if (self->devicesChanged_ && !sameDevices(devices, self->devices_)) {
                        self->devices_ = devices;
                        self->devicesChanged_(devices);
                    }
                },
                Qt::QueuedConnection);
        },
        this);
    if (listing != nullptr) {
        pa_operation_unref(listing);
    }
}

// Replaces any earlier meter. Without a server the name and handler are still stored, for
// reconnect() to open the stream from.
void PulseInputDevices::watchLevel(const QString& name, LevelChanged changed) {
    PulseConnection::Lock lock(connection_);
    closeLevelStream();
    levelChanged_ = std::move(changed);
    levelName_ = name;
    if (connection_.connect()) {
        openLevelStream();
    }
}

// Needs the lock, a connected context and no open level stream. It does not wait for the stream to
// become ready; levels start with the first read callback.
void PulseInputDevices::openLevelStream() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kLevelRate, 1};
    levelStream_ = pa_stream_new(connection_.context(), "Microphone level", &spec, nullptr);
    if (levelStream_ == nullptr) {
        return;
    }
    pa_stream_set_read_callback(
        levelStream_,
        [](pa_stream*, size_t, void* userdata) {
            static_cast<PulseInputDevices*>(userdata)->readLevel();
        },
        this);
    // One peak per fragment.
    const pa_buffer_attr attributes = PulseConnection::recordBuffer(sizeof(float));
    const QByteArray source = levelName_.toUtf8();
    // Peak detection makes each sample the peak of its interval, 40 ms at 25 per second. DONT_MOVE
    // keeps the meter from being moved to another source.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(levelStream_, levelName_.isEmpty() ? nullptr : source.constData(),
                                 &attributes, flags) < 0) {
        qCWarning(lcInputDevices) << "Cannot meter" << levelName_ << connection_.errorText();
        closeLevelStream();
    }
}

void PulseInputDevices::stopLevel() {
    PulseConnection::Lock lock(connection_);
    closeLevelStream();
    // Peaks already queued find no handler and are dropped.
    levelChanged_ = {};
}

void PulseInputDevices::readLevel() {
    const void* data = nullptr;
    size_t bytes = 0;
    // Negative means no reading yet, which a real peak cannot be after the clamp.
    float peak = -1.0f;
    while (pa_stream_peek(levelStream_, &data, &bytes) == 0 && bytes > 0) {
        if (data != nullptr && bytes >= sizeof(float)) {
            const auto* samples = static_cast<const float*>(data);
            // Only the newest sample counts: 12 bytes holding 0.1, -0.4 and 0.3 give index 12 / 4
            // - 1 = 2, so 0.3. Later fragments overwrite earlier ones, so a backlog yields one
            // report.
            peak = std::clamp(std::fabs(samples[bytes / sizeof(float) - 1]), 0.0f, 1.0f);
        }
        // Holes have to be dropped too, or the loop would not advance; they leave peak unchanged.
        pa_stream_drop(levelStream_);
    }
    if (peak < 0.0f || closing_) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, peak] {
            if (levelChanged_) {
                levelChanged_(peak);
            }
        },
        Qt::QueuedConnection);
}

void PulseInputDevices::closeLevelStream() {
    if (levelStream_ == nullptr) {
        return;
    }
    // Removed before the stream goes, so that readLevel() cannot run with a null levelStream_.
    pa_stream_set_read_callback(levelStream_, nullptr, nullptr);
    pa_stream_disconnect(levelStream_);
    pa_stream_unref(levelStream_);
    levelStream_ = nullptr;
}

} // namespace tolvan
