#include "Speech/LiveTranscriptionSession.h"

#include "Core/TextRules.h"
#include "Speech/SpeechLog.h"
#include "Speech/SpeechTranscriber.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QThreadPool>

#include <deque>
#include <mutex>

namespace tolvan {

namespace {

// What the recorder delivers.
constexpr double kChunkSampleRate = 16000.0;

bool sameFormat(const AudioFormat& a, const AudioFormat& b) {
    return a.sampleRate == b.sampleRate && a.channelCount == b.channelCount;
}

} // namespace

// The queue between the audio thread and the decoder, and the decoder's side of the session.
// Chunks are decoded by a drain job on the global thread pool that runs while there is work and
// then ends, so an idle session holds no thread; at most one job runs at a time, which keeps the
// chunks in order. Results cross to the main thread as queued calls, in the order they formed.
class LivePipeline : public std::enable_shared_from_this<LivePipeline> {
public:
    LivePipeline(std::shared_ptr<SpeechStream> stream, AudioFormat engineFormat)
        : stream_(std::move(stream))
        , engineFormat_(engineFormat) {}

    // Main thread only: where results go; nothing once the session is cancelled or gone.
    LiveTranscriptionSession* session = nullptr;

    // Any thread.
    void yield(std::vector<float> chunk) {
        std::unique_lock lock(mutex_);
        if (!isAccepting_) {
            return;
        }
        chunks_.push_back(std::move(chunk));
        startDrainIfIdle(lock);
    }

    // Main thread: decode what is queued, then finalize the input.
    void finishInput() {
        std::unique_lock lock(mutex_);
        isAccepting_ = false;
        isFinishing_ = true;
        startDrainIfIdle(lock);
    }

    // Main thread: drop the queue and the stream; no result reaches the session any more.
    void cancel() {
        session = nullptr;
        std::unique_lock lock(mutex_);
        isAccepting_ = false;
        isCancelled_ = true;
        chunks_.clear();
        startDrainIfIdle(lock);
    }

private:
    void startDrainIfIdle(std::unique_lock<std::mutex>& lock) {
        if (isDraining_) {
            return;
        }
        isDraining_ = true;
        lock.unlock();
        QThreadPool::globalInstance()->start([self = shared_from_this()] { self->drain(); });
    }

    // Worker thread. The stream is touched only here, and only one drain runs at a time.
    void drain() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stream_ && isCancelled_) {
                lock.unlock();
                stream_.reset(); // the engine may reuse its decoder
                lock.lock();
            } else if (stream_ && !chunks_.empty()) {
                std::vector<float> queued = takeQueued();
                lock.unlock();
                decode(std::move(queued));
                lock.lock();
            } else if (stream_ && isFinishing_) {
                lock.unlock();
                finalize();
                lock.lock();
            } else {
                isDraining_ = false;
                return;
            }
        }
    }

    // Every chunk that queued while the decoder worked, as one: a decoder that fell behind (a
    // busy machine) catches up in fewer, longer steps instead of trailing the audio for the rest
    // of the take, and the queue holds no more than one step's worth of audio.
    std::vector<float> takeQueued() {
        std::vector<float> queued = std::move(chunks_.front());
        chunks_.pop_front();
        for (const std::vector<float>& chunk : chunks_) {
            queued.insert(queued.end(), chunk.begin(), chunk.end());
        }
        chunks_.clear();
        return queued;
    }

    // A chunk that can't be buffered or converted is dropped; the session goes on.
    void decode(std::vector<float> chunk) {
        std::optional<AudioBuffer> audio = inEngineFormat(std::move(chunk));
        if (!audio || audio->samples.empty()) {
            return;
        }
        try {
            deliver(stream_->feed(audio->samples));
        } catch (...) {
            fail(std::current_exception());
        }
    }

    std::optional<AudioBuffer> inEngineFormat(std::vector<float> chunk) {
        AudioBuffer source;
        try {
            source = SpeechTranscriber::makeSourceBuffer(std::move(chunk), kChunkSampleRate);
        } catch (const AppError& error) {
            qCDebug(lcSpeech) << "A chunk was dropped:" << error.what();
            return std::nullopt;
        }
        if (sameFormat(source.format, engineFormat_)) {
            return source;
        }
        // One converter for the whole take, never flushed, so no audio is lost between chunks.
        if (!converter_) {
            converter_ = SampleRateConverter::create(source.format, engineFormat_);
            if (!converter_) {
                return std::nullopt;
            }
        }
        return convertBuffer(source, *converter_, engineFormat_, ConverterInputStatus::noDataNow,
                             8);
    }

    void finalize() {
        try {
            std::vector<SpeechResult> results = stream_->finalize();
            stream_.reset();
            deliver(std::move(results));
            endDecoding(nullptr);
        } catch (...) {
            fail(std::current_exception());
        }
    }

    void fail(std::exception_ptr failure) {
        stream_.reset();
        {
            std::lock_guard lock(mutex_);
            isAccepting_ = false;
            chunks_.clear();
        }
        endDecoding(std::move(failure));
    }

    void deliver(std::vector<SpeechResult> results) {
        if (results.empty()) {
            return;
        }
        onMainThread([self = shared_from_this(), results = std::move(results)] {
            for (const SpeechResult& result : results) {
                // Checked per result: an update handler may cancel the session.
                if (self->session == nullptr) {
                    return;
                }
                self->session->collect(result);
            }
        });
    }

    void endDecoding(std::exception_ptr failure) {
        onMainThread([self = shared_from_this(), failure = std::move(failure)] {
            if (self->session != nullptr) {
                self->session->endDecoding(failure);
            }
        });
    }

    // The application object lives as long as the process, unlike the session, so queued calls
    // never target an object that is being destroyed.
    template <typename Call> static void onMainThread(Call call) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call),
                                  Qt::QueuedConnection);
    }

    std::mutex mutex_;
    std::deque<std::vector<float>> chunks_;
    bool isAccepting_ = true;
    bool isDraining_ = false;
    bool isFinishing_ = false;
    bool isCancelled_ = false;

    // Worker only.
    std::shared_ptr<SpeechStream> stream_;
    const AudioFormat engineFormat_;
    std::unique_ptr<SampleRateConverter> converter_;
};

void LiveChunkContinuation::yield(std::vector<float> chunk) const {
    pipeline_->yield(std::move(chunk));
}

QCoro::Task<std::unique_ptr<LiveTranscriptionSession>>
LiveTranscriptionSession::create(SpeechTranscriber& transcriber, QStringList vocabulary,
                                 UpdateHandler onUpdate) {
    // Awaited tasks are named first: GCC 12 destroys temporaries of a co_await expression wrongly
    // once the coroutine resumes.
    QCoro::Task<void> ensuring = transcriber.ensureModelInstalled();
    co_await ensuring;
    const AudioFormat format = SpeechTranscriber::engineAudioFormat(*transcriber.engine());
    QCoro::Task<std::shared_ptr<SpeechStream>> opening = transcriber.openStream(vocabulary);
    std::shared_ptr<SpeechStream> stream = co_await opening;
    auto pipeline = std::make_shared<LivePipeline>(std::move(stream), format);
    co_return std::unique_ptr<LiveTranscriptionSession>(
        new LiveTranscriptionSession(std::move(vocabulary), std::move(onUpdate), pipeline));
}

LiveTranscriptionSession::LiveTranscriptionSession(QStringList vocabulary, UpdateHandler onUpdate,
                                                   std::shared_ptr<LivePipeline> pipeline)
    : vocabulary_(std::move(vocabulary))
    , onUpdate_(std::move(onUpdate))
    , pipeline_(std::move(pipeline)) {
    pipeline_->session = this;
}

LiveTranscriptionSession::~LiveTranscriptionSession() {
    pipeline_->cancel();
}

void LiveTranscriptionSession::feed(std::vector<float> chunk) const {
    pipeline_->yield(std::move(chunk));
}

QCoro::Task<QString> LiveTranscriptionSession::finish() {
    pipeline_->finishInput();
    if (!hasDecodingEnded_) {
        auto ended = qCoro(this, &LiveTranscriptionSession::decodingEnded);
        co_await ended;
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
    co_return QString::fromStdU16String(
        text::trimmingWhiteSpaceAndNewlines(finalized_.toStdU16String()));
}

void LiveTranscriptionSession::cancel() {
    pipeline_->cancel();
    finalized_.clear();
    volatileText_.clear();
    // A finish() still waiting returns the empty string.
    endDecoding(nullptr);
}

void LiveTranscriptionSession::collect(const SpeechResult& result) {
    if (result.isFinal) {
        finalized_ += result.text;
        volatileText_.clear();
    } else {
        volatileText_ = result.text;
    }
    onUpdate_(finalized_ + volatileText_);
}

void LiveTranscriptionSession::endDecoding(std::exception_ptr failure) {
    if (hasDecodingEnded_) {
        return;
    }
    hasDecodingEnded_ = true;
    failure_ = std::move(failure);
    emit decodingEnded();
}

} // namespace tolvan
