#include "Services/HotKeyDictationController.h"

#include "Core/TranscriptFinalizer.h"
#include "Models/HistoryStore.h"
#include "Models/TranscriptEntry.h"
#include "Services/AppSettings.h"
#include "Services/AudioRecorderError.h"
#include "Services/GlobalHotKey.h"
#include "Services/MicPermission.h"
#include "Services/PlatformAlerts.h"
#include "Services/SpeechTranscriberEngine.h"
#include "Services/SystemTextInjector.h"
#include "Services/WholeTakeTranscription.h"

#include <QDateTime>

// Awaited tasks are always named first: GCC 12 destroys temporaries of a co_await expression
// wrongly once the coroutine resumes. The steps check that the controller is still there after
// every await, because the tasks toggle() lets go run on to their end on their own.

namespace tolvan {

namespace {

// A take this short was a double press, not speech.
constexpr double kShortestTake = 0.25;

const QString kDictatingBadge = QStringLiteral("●");

} // namespace

HotKeyDictationController::HotKeyDictationController(AppSettings& settings, HistoryStore& container,
                                                     Services services, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , container_(container)
    , latestStore_(services.defaults)
    , recorder_(std::move(services.recorder))
    , microphone_(services.microphone)
    , textInjector_(services.textInjector)
    , alerts_(services.alerts) {}

HotKeyDictationController::~HotKeyDictationController() = default;

void HotKeyDictationController::registerHotKey() {
    if (hotKey_) {
        return;
    }
    if (!GlobalHotKey::isAvailable()) {
        // Nobody holds the shortcut; the session has no key grabs to offer (Wayland without X).
        setErrorMessage(QStringLiteral("Global shortcuts aren't available in this session."));
        return;
    }
    const DictationShortcut shortcut = settings_.dictationShortcut();
    QPointer<HotKeyDictationController> self(this);
    hotKey_ = GlobalHotKey::create(shortcut.keyCode, shortcut.carbonModifiers, [self] {
        if (self) {
            self->toggle();
        }
    });
    setIsHotKeyRegistered(hotKey_ && hotKey_->isRegistered());
    if (isHotKeyRegistered_) {
        setErrorMessage(std::nullopt);
    } else {
        // Absent again, so that the next call tries again.
        hotKey_.reset();
        setErrorMessage(QStringLiteral("Another app is already using ") + shortcut.label +
                        QStringLiteral("."));
    }
}

void HotKeyDictationController::unregisterHotKey() {
    if (hotKey_) {
        hotKey_->unregister();
    }
    hotKey_.reset();
    setIsHotKeyRegistered(false);
}

void HotKeyDictationController::toggle() {
    // A dropped press is not queued for later.
    if (!settings_.globalHotKeyEnabled() || isStarting_ || isFinishing_) {
        return;
    }
    // QCoro tasks start at once; one that is let go runs to its end and then frees itself.
    if (!isDictating_) {
        start();
    } else {
        stop();
    }
}

QCoro::Task<void> HotKeyDictationController::start() {
    if (AudioRecorder::isCapturing()) {
        fail(QStringLiteral("Tolvan is already recording in its window."));
        co_return;
    }
    isStarting_ = true;
    QPointer<HotKeyDictationController> self(this);
    setErrorMessage(std::nullopt);
    setLiveTranscript(QString());

    QCoro::Task<bool> asking = microphone_.request();
    const bool granted = co_await asking;
    if (!self) {
        co_return;
    }
    if (!granted) {
        isStarting_ = false;
        fail(AudioRecorderError(AudioRecorderError::Case::microphoneDenied).description());
        co_return;
    }

    const QStringList words = settings_.vocabularyInUse();
    auto onUpdate = [self](const QString& text) {
        if (self) {
            self->setLiveTranscript(text);
        }
    };
    std::unique_ptr<LiveTranscriptionSession> session;
    QCoro::Task<std::unique_ptr<LiveTranscriptionSession>> creating =
        LiveTranscriptionSession::create(words, std::move(onUpdate));
    try {
        session = co_await creating;
    } catch (...) {
        // The take goes on without live text; its text comes from the whole recording.
    }
    if (!self) {
        co_return;
    }
    session_ = std::move(session);

    AudioTapSink::ChunkCallback onChunk;
    if (session_) {
        onChunk = [continuation = session_->chunkContinuation()](const std::vector<float>& chunk) {
            continuation.yield(chunk);
        };
    }
    std::optional<QString> startFailure;
    QCoro::Task<void> starting =
        recorder_->start(settings_.pausePlaybackWhileRecording(), std::move(onChunk));
    try {
        co_await starting;
    } catch (const AudioRecorderError& error) {
        startFailure = error.description();
    } catch (const AudioEngineError& error) {
        startFailure = error.description();
    }
    if (!self) {
        co_return;
    }
    isStarting_ = false;
    if (startFailure) {
        if (session_) {
            session_->cancel();
            session_.reset();
        }
        fail(*startFailure);
        co_return;
    }

    setIsDictating(true);
    alerts_.setBadgeLabel(kDictatingBadge);
}

QCoro::Task<void> HotKeyDictationController::stop() {
    if (!isDictating_) {
        co_return;
    }
    isFinishing_ = true;
    QPointer<HotKeyDictationController> self(this);

    QCoro::Task<RecordedAudio> stopping = recorder_->stop();
    const RecordedAudio audio = co_await stopping;
    if (!self) {
        co_return;
    }
    setIsDictating(false);
    setIsFinalizing(true);
    alerts_.setBadgeLabel(QString());

    if (audio.duration <= kShortestTake) {
        if (session_) {
            session_->cancel();
            session_.reset();
        }
        setIsFinalizing(false);
        setLiveTranscript(QString());
        isFinishing_ = false;
        co_return;
    }

    // Taken out first, so the take's session is gone from the controller whatever happens next.
    const std::unique_ptr<LiveTranscriptionSession> session = std::move(session_);
    QString text;
    bool needsWholeTake = !session;
    if (session) {
        QCoro::Task<QString> finishing = session->finish();
        try {
            text = co_await finishing;
        } catch (...) {
            needsWholeTake = true;
        }
        if (needsWholeTake) {
            session->cancel();
        }
        if (!self) {
            co_return;
        }
    }
    if (needsWholeTake) {
        QCoro::Task<QString> transcribing = batchTranscribe(audio);
        try {
            text = co_await transcribing;
        } catch (...) {
            // Delivered as no speech.
            text.clear();
        }
    }
    if (!self) {
        co_return;
    }

    QCoro::Task<void> delivering = deliver(text, audio.duration);
    co_await delivering;
    if (!self) {
        co_return;
    }
    setIsFinalizing(false);
    setLiveTranscript(QString());
    isFinishing_ = false;
}

QCoro::Task<QString> HotKeyDictationController::batchTranscribe(RecordedAudio audio) {
    QCoro::Task<TranscriptionResult> transcribing = transcribeWholeTake(audio, settings_);
    const TranscriptionResult result = co_await transcribing;
    co_return QString::fromStdU16String(result.text);
}

QCoro::Task<void> HotKeyDictationController::deliver(QString raw, double duration) {
    const std::optional<std::u16string> finalized =
        TranscriptFinalizer(settings_.finalizerOptions()).finalize(raw.toStdU16String());
    if (!finalized) {
        fail(QStringLiteral("No speech was detected."));
        co_return;
    }
    const QString text = QString::fromStdU16String(*finalized);

    QPointer<HotKeyDictationController> self(this);
    QCoro::Task<Delivery> delivering = textInjector_.deliver(text);
    const Delivery delivery = co_await delivering;
    if (!self) {
        co_return;
    }
    switch (delivery.kind()) {
    case Delivery::Kind::pasted:
        setLastDelivery(QStringLiteral("Pasted into the frontmost app"));
        setErrorMessage(std::nullopt);
        break;
    case Delivery::Kind::copiedOnly:
        setLastDelivery(QStringLiteral("Copied to clipboard — press Ctrl+V to paste"));
        setErrorMessage(QString::fromStdU16String(delivery.reason()));
        break;
    }

    const QString source = SpeechTranscriberEngine::currentEngine()->id();
    TranscriptEntry* entry = container_.mainContext().insert(std::make_unique<TranscriptEntry>(
        text, QDateTime::currentDateTime(), duration, source, true, false));
    // A failed save leaves the entry in the history and its changes pending for the next save.
    container_.mainContext().save();
    latestStore_.save(text);
    setLastEntry(entry);
    setDeliveryCount(deliveryCount_ + 1);
}

void HotKeyDictationController::fail(const QString& message) {
    setErrorMessage(message);
    alerts_.playAlertSound();
}

void HotKeyDictationController::setIsDictating(bool value) {
    if (isDictating_ != value) {
        isDictating_ = value;
        emit isDictatingChanged();
    }
}

void HotKeyDictationController::setIsFinalizing(bool value) {
    if (isFinalizing_ != value) {
        isFinalizing_ = value;
        emit isFinalizingChanged();
    }
}

void HotKeyDictationController::setLiveTranscript(const QString& value) {
    if (liveTranscript_ != value) {
        liveTranscript_ = value;
        emit liveTranscriptChanged();
    }
}

void HotKeyDictationController::setLastEntry(TranscriptEntry* value) {
    if (lastEntry_ == value) {
        return;
    }
    if (lastEntry_) {
        disconnect(lastEntry_, &QObject::destroyed, this, nullptr);
    }
    lastEntry_ = value;
    // Deleting the entry from the history destroys it, and lastEntry becomes nothing.
    if (value != nullptr) {
        connect(value, &QObject::destroyed, this, &HotKeyDictationController::lastEntryChanged);
    }
    emit lastEntryChanged();
}

void HotKeyDictationController::setDeliveryCount(qint64 value) {
    if (deliveryCount_ != value) {
        deliveryCount_ = value;
        emit deliveryCountChanged();
    }
}

void HotKeyDictationController::setLastDelivery(const QString& value) {
    if (lastDelivery_ != value) {
        lastDelivery_ = value;
        emit lastDeliveryChanged();
    }
}

void HotKeyDictationController::setErrorMessage(const std::optional<QString>& value) {
    if (errorMessage_ != value) {
        errorMessage_ = value;
        emit errorMessageChanged();
    }
}

void HotKeyDictationController::setIsHotKeyRegistered(bool value) {
    if (isHotKeyRegistered_ != value) {
        isHotKeyRegistered_ = value;
        emit isHotKeyRegisteredChanged();
    }
}

} // namespace tolvan
