#include "Services/AudioEngineController.h"

#include "Core/AppError.h"

#include <QCoroFuture>
#include <QException>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>

namespace tolvan {

namespace {

constexpr double kTargetSampleRate = 16000.0;
constexpr uint32_t kTapFrames = 2048;

// Runs `work` on the executor; its result, or the exception it threw, reaches the awaiting
// coroutine back on the caller's thread.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> runOn(QThreadPool& executor, Work work) {
    try {
        co_return co_await QtConcurrent::run(&executor, std::move(work));
    } catch (const QUnhandledException& wrapped) {
        std::rethrow_exception(wrapped.exception());
    }
}

} // namespace

AudioEngineController::AudioEngineController(std::unique_ptr<PlatformAudioEngine> engine)
    : engine_(std::move(engine)) {
    executor_.setMaxThreadCount(1);
}

AudioEngineController::~AudioEngineController() {
    executor_.waitForDone();
}

QCoro::Task<AudioEngineController::Started>
AudioEngineController::start(QString preferred, AudioTapSink::ChunkCallback onChunk) {
    // Named, not a temporary inside co_await: GCC 12 destroys the init-captured callback of such
    // a temporary while the sink still holds it.
    auto work = [this, preferred = std::move(preferred), onChunk = std::move(onChunk)]() mutable {
        return startOnExecutor(preferred, std::move(onChunk));
    };
    co_return co_await runOn(executor_, std::move(work));
}

QCoro::Task<void> AudioEngineController::stop() {
    co_await runOn(executor_, [this] { stopOnExecutor(); });
}

AudioEngineController::Started
AudioEngineController::startOnExecutor(const QString& preferred,
                                       AudioTapSink::ChunkCallback onChunk) {
    const AudioInput input = engine_->inputFormat(preferred);
    const AudioFormat hardware = input.format;
    if (hardware.channelCount == 0) {
        throw AppError(AppError::Kind::missingInput);
    }
    const AudioFormat target{kTargetSampleRate, 1};
    std::unique_ptr<SampleRateConverter> converter = SampleRateConverter::create(hardware, target);
    if (!converter) {
        throw AppError(AppError::Kind::converterUnavailable);
    }
    auto sink = std::make_shared<AudioTapSink>(std::move(converter), target, std::move(onChunk));

    engine_->removeTap();
    engine_->installTap(kTapFrames, hardware,
                        [sink](const AudioBuffer& buffer) { sink->append(buffer); });
    // A refused start leaves the tap in place; the next start replaces it.
    if (std::optional<QString> error = engine_->start()) {
        throw AppError(AppError::Kind::soundSystemRefused, error->toStdString());
    }
    return {sink, input.preferredMissing};
}

void AudioEngineController::stopOnExecutor() {
    engine_->removeTap();
    engine_->stop();
}

} // namespace tolvan
