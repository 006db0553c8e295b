/*
 * Feeds the same audio to a speech detector and to the wrapped stream, and queues the wrapped
 * stream's results until the detector reports speech. Feed and finalize both pass their results
 * through one gate, which puts the queue ahead of newer results.
 */
#include "Speech/SpeechOnlyStream.h"

#include <iterator>
#include <utility>

namespace tolvan {

SpeechOnlyStream::SpeechOnlyStream(std::unique_ptr<SpeechStream> stream, double sampleRate)
    : stream_(std::move(stream))
    , presence_(sampleRate) {}

bool SpeechOnlyStream::setContext(const QStringList& vocabulary) {
    return stream_->setContext(vocabulary);
}

std::vector<SpeechResult> SpeechOnlyStream::feed(std::span<const float> samples) {
    // The detector goes first, so the chunk that brings the first speech also releases its own
    // results.
    presence_.feed(samples);
    return released(stream_->feed(samples));
}

std::vector<SpeechResult> SpeechOnlyStream::finalize() {
    std::vector<SpeechResult> results = released(stream_->finalize());
    // Anything still queued here came without speech and is dropped.
    withheld_.clear();
    return results;
}

std::vector<SpeechResult> SpeechOnlyStream::released(std::vector<SpeechResult> results) {
    if (!presence_.hasHeardSpeech()) {
        withheld_.insert(withheld_.end(), std::make_move_iterator(results.begin()),
                         std::make_move_iterator(results.end()));
        return {};
    }
    if (withheld_.empty()) {
        return results;
    }
    std::vector<SpeechResult> all = std::exchange(withheld_, {});
    all.insert(all.end(), std::make_move_iterator(results.begin()),
               std::make_move_iterator(results.end()));
    return all;
}

} // namespace tolvan
