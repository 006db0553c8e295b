/*
 * Records from one source of the sound server and hands the samples to a tap in blocks.
 * inputFormat() picks the source and remembers its name and channel map, installTap() fixes the
 * format and block size, and start() builds the record stream from both, so they belong in that
 * order. From then on readAvailable() carries data from the stream to the tap on the mainloop
 * thread until stop() or the destructor closes the stream. The connection's lock guards the state
 * that the caller's thread and the mainloop thread share.
 */
#include "Linux/PulseAudioCapture.h"

#include "Core/InputChoice.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>

namespace tolvan {

namespace {

// Holds copies, because libpulse's own description of a source is valid only while its callback
// runs.
struct SourceDescription {
    std::string name;
    pa_sample_spec sampleSpec{};
    pa_channel_map channels{};
    bool isMonitor = false;
};

// Empty when the server names no default or the request fails. The callback may write to a local
// here because wait() returns only once the request no longer runs.
std::string defaultSourceName(PulseConnection& connection) {
    std::string name;
    connection.wait(pa_context_get_server_info(
        connection.context(),
        [](pa_context*, const pa_server_info* info, void* userdata) {
            if (info != nullptr && info->default_source_name != nullptr) {
                *static_cast<std::string*>(userdata) = info->default_source_name;
            }
        },
        &name));
    return name;
}

// Connected inputs; monitors of outputs are not microphones.
std::vector<std::string> inputNames(PulseConnection& connection) {
    std::vector<std::string> names;
    connection.wait(pa_context_get_source_info_list(
        connection.context(),
        [](pa_context*, const pa_source_info* info, int endOfList, void* userdata) {
            // The callback runs once per source and then once more with endOfList set and no
            // source to read.
            if (endOfList == 0 && info != nullptr && info->monitor_of_sink == PA_INVALID_INDEX) {
                static_cast<std::vector<std::string>*>(userdata)->push_back(info->name);
            }
        },
        &names));
    return names;
}

// Stays empty when the name is unknown to the server, for instance when the device was unplugged
// after it was listed.
std::optional<SourceDescription> describeSource(PulseConnection& connection,
                                                const std::string& name) {
    std::optional<SourceDescription> description;
    connection.wait(pa_context_get_source_info_by_name(
        connection.context(), name.c_str(),
        [](pa_context*, const pa_source_info* info, int endOfList, void* userdata) {
            if (endOfList == 0 && info != nullptr) {
                *static_cast<std::optional<SourceDescription>*>(userdata) =
                    SourceDescription{info->name, info->sample_spec, info->channel_map,
                                      info->monitor_of_sink != PA_INVALID_INDEX};
            }
        },
        &description));
    return description;
}

} // namespace

// The stream's callbacks hold a pointer to this object, so they have to be gone before the members
// are. The lock is released at the end of the body, before connection_ stops its thread.
PulseAudioCapture::~PulseAudioCapture() {
    PulseConnection::Lock lock(connection_);
    closeStream();
}

// An empty format means there is nothing to record from. In that case sourceName_ and
// sourceChannels_ keep the values of the last successful call.
AudioInput PulseAudioCapture::inputFormat(const QString& preferred) {
    PulseConnection::Lock lock(connection_);
    if (!connection_.connect()) {
        return {};
    }
    const InputChoice choice = chooseInput(preferred.toStdString(), inputNames(connection_));
    const std::string name = choice.source.empty() ? defaultSourceName(connection_) : choice.source;
    if (name.empty()) {
        return {{}, choice.preferredMissing};
    }
    const std::optional<SourceDescription> source = describeSource(connection_, name);
    // inputNames() has already left monitors out, but the server's default is asked for separately
    // and can be one.
    if (!source || source->isMonitor) {
        return {{}, choice.preferredMissing};
    }
    sourceName_ = source->name;
    sourceChannels_ = source->channels;
    return {{static_cast<double>(source->sampleSpec.rate), source->sampleSpec.channels},
            choice.preferredMissing};
}

// A stream that is already open keeps the format it was created with, so a new format or block
// size reaches the server only through stop() and start().
void PulseAudioCapture::installTap(uint32_t frames, const AudioFormat& format, TapBlock block) {
    PulseConnection::Lock lock(connection_);
    // Sets the fragment size in start(): with 2 channels a float frame is 8 bytes, so 1024 frames
    // ask for 8192 bytes.
    tapFrames_ = frames;
    tapFormat_ = format;
    tap_.emplace(frames, format, std::move(block));
}

void PulseAudioCapture::removeTap() {
    // Blocks are delivered with the lock held, so none is running once we have it.
    PulseConnection::Lock lock(connection_);
    // The stream stays open; readAvailable() keeps draining it and discards the data.
    tap_.reset();
}

// Returns nothing on success and the error text on failure. Blocks until the server has accepted
// or refused the stream; a call while a good stream exists changes nothing.
std::optional<QString> PulseAudioCapture::start() {
    PulseConnection::Lock lock(connection_);
    if (stream_ != nullptr) {
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
            return std::nullopt;
        }
        // The server went away during the last take.
        closeStream();
    }
    if (!connection_.connect()) {
        return connection_.errorText();
    }

    const pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32LE,
                                    static_cast<uint32_t>(tapFormat_.sampleRate),
                                    static_cast<uint8_t>(tapFormat_.channelCount)};
    // The source's own channel order, so that the server does not remix.
    const pa_channel_map* channels =
        sourceChannels_.channels == sampleSpec.channels ? &sourceChannels_ : nullptr;
    stream_ = pa_stream_new(connection_.context(), "Dictation", &sampleSpec, channels);
    if (stream_ == nullptr) {
        return connection_.errorText();
    }
    // The callback only wakes the loop below, which reads the new state itself.
    pa_stream_set_state_callback(
        stream_,
        [](pa_stream*, void* userdata) { static_cast<PulseConnection*>(userdata)->signal(); },
        &connection_);
    pa_stream_set_read_callback(
        stream_,
        [](pa_stream*, size_t, void* userdata) {
            static_cast<PulseAudioCapture*>(userdata)->readAvailable();
        },
        this);

    // Ask the server for one tap block per fragment: it then sends no later than it must.
    const pa_buffer_attr attributes = PulseConnection::recordBuffer(
        static_cast<uint32_t>(pa_frame_size(&sampleSpec) * tapFrames_));
    const char* source = sourceName_.empty() ? nullptr : sourceName_.c_str();
    // Success here means only that the request is under way; the loop below waits for the outcome.
    if (pa_stream_connect_record(stream_, source, &attributes, PA_STREAM_ADJUST_LATENCY) < 0) {
        // Read before closing, since a failing call during the close could replace the context's
        // last error.
        const QString error = connection_.errorText();
        closeStream();
        return error;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY) {
            return std::nullopt;
        }
        if (!PA_STREAM_IS_GOOD(state)) {
            const QString error = connection_.errorText();
            closeStream();
            return error;
        }
        // Sleeping releases the lock, which lets the mainloop thread make progress. Other events
        // signal too, so the state is checked again after each wake-up.
        connection_.waitForSignal();
    }
}

void PulseAudioCapture::stop() {
    PulseConnection::Lock lock(connection_);
    closeStream();
    // The tap stays installed for a later start(). Clearing it under the same lock as the close
    // keeps a read callback from adding data in between.
    if (tap_) {
        tap_->clear();
    }
}

void PulseAudioCapture::readAvailable() {
    const void* data = nullptr;
    size_t bytes = 0;
    // Empty means drained; null data with a size is a hole that still has to be dropped.
    while (pa_stream_peek(stream_, &data, &bytes) == 0 && bytes > 0) {
        if (tap_) {
            // Counts samples over all channels, not frames: 8192 bytes are 2048 floats, or 1024
            // stereo frames.
            tap_->append(static_cast<const float*>(data), bytes / sizeof(float));
        }
        // Without the drop, the next peek would return the same fragment again and the loop would
        // not end.
        pa_stream_drop(stream_);
    }
}

// Needs the lock; calling it without a stream does nothing. The callbacks are removed first so
// that the disconnect cannot call back into this object.
void PulseAudioCapture::closeStream() {
    if (stream_ == nullptr) {
        return;
    }
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

} // namespace tolvan
