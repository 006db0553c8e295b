#include "Services/HotKeyDictationController.h"

#include "Models/TranscriptEntry.h"
#include "Services/AppSettings.h"
#include "Services/DictationTake.h"
#include "Services/GlobalHotKey.h"
#include "Services/HotKeyLog.h"
#include "Services/PasteLog.h"
#include "Services/PlatformAlerts.h"
#include "Services/PlatformHotKeyService.h"
#include "Services/SystemTextInjector.h"

#include <utility>

// Awaited tasks are always named first: GCC 12 destroys temporaries of a co_await expression
// wrongly once the coroutine resumes. The steps check that the controller is still there after
// every await, because the tasks toggle() lets go run on to their end on their own.

namespace tolvan {

namespace {

const QString kWindowRecording = QStringLiteral("Tolvan is already recording in its window.");

} // namespace

HotKeyDictationController::HotKeyDictationController(AppSettings& settings, DictationTake& take,
                                                     Services services, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , take_(take)
    , textInjector_(services.textInjector)
    , alerts_(services.alerts) {}

HotKeyDictationController::~HotKeyDictationController() = default;

void HotKeyDictationController::registerHotKey() {
    if (hotKey_) {
        return;
    }
    if (!GlobalHotKey::isAvailable()) {
        // Nobody holds the shortcut; the session has no key grabs to offer (Wayland without X).
        qCInfo(lcHotKey) << "This session offers no global shortcuts";
        setErrorMessage(GlobalHotKey::unavailableReason());
        return;
    }
    const DictationShortcut shortcut = settings_.dictationShortcut();
    QPointer<HotKeyDictationController> self(this);
    HotKeyRegistration registration = HotKeyRegistration::registered;
    hotKey_ = GlobalHotKey::create(
        shortcut.keyCode, shortcut.carbonModifiers,
        [self] {
            if (self) {
                self->toggle();
            }
        },
        &registration);
    setIsHotKeyRegistered(hotKey_ && hotKey_->isRegistered());
    if (isHotKeyRegistered_) {
        setErrorMessage(std::nullopt);
    } else {
        // Absent again, so that the next call tries again.
        hotKey_.reset();
        qCWarning(lcHotKey).noquote()
            << "The desktop refused" << shortcut.label
            << (registration == HotKeyRegistration::keyNotOnLayout ? "(not on the keyboard layout)"
                                                                   : "(held by another client)");
        setErrorMessage(registration == HotKeyRegistration::keyNotOnLayout
                            ? tr("Your keyboard layout has no key for %1. Record another "
                                 "shortcut.")
                                  .arg(shortcut.label)
                            : tr("Another app is already using %1.").arg(shortcut.label));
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
    if (settings_.globalHotKeyEnabled()) {
        requestToggle();
    }
}

std::optional<QString> HotKeyDictationController::requestToggle() {
    // A dropped request is not queued for later.
    if (isFinishing_) {
        return QStringLiteral("Tolvan is still finishing the last take.");
    }
    if (isStarting_) {
        if (stopWhenStarted_) {
            return QStringLiteral("Tolvan is still starting the take.");
        }
        stopWhenStarted_ = true;
        return std::nullopt;
    }
    if (!isDictating_ && take_.owner() == TakeOrigin::window) {
        fail(kWindowRecording);
        return kWindowRecording;
    }
    // QCoro tasks start at once; one that is let go runs to its end and then frees itself.
    if (!isDictating_) {
        start();
    } else {
        stop();
    }
    return std::nullopt;
}

QCoro::Task<void> HotKeyDictationController::start() {
    isStarting_ = true;
    stopWhenStarted_ = false;
    QPointer<HotKeyDictationController> self(this);
    setErrorMessage(std::nullopt);
    setLiveTranscript(QString());

    QCoro::Task<TakeStart> starting =
        take_.start(TakeOrigin::shortcut, [self](const QString& text) {
            if (self) {
                self->setLiveTranscript(text);
            }
        });
    const TakeStart started = co_await starting;
    if (!self) {
        co_return;
    }
    isStarting_ = false;
    const bool stopsAtOnce = std::exchange(stopWhenStarted_, false);
    switch (started.kind) {
    case TakeStart::Kind::started:
        break;
    case TakeStart::Kind::busy:
        fail(kWindowRecording);
        co_return;
    case TakeStart::Kind::noSoundServer:
        fail(tr("The sound server (PulseAudio or PipeWire) can't be reached."));
        co_return;
    case TakeStart::Kind::noMicrophone:
        fail(tr("No microphone input was found."));
        co_return;
    case TakeStart::Kind::recorderRefused:
        fail(started.reason);
        co_return;
    }
    setIsDictating(true);
    if (stopsAtOnce) {
        stop();
    }
}

QCoro::Task<void> HotKeyDictationController::stop() {
    if (!isDictating_) {
        co_return;
    }
    isFinishing_ = true;
    QPointer<HotKeyDictationController> self(this);
    QCoro::Task<TakeOutcome> finishing = take_.finish([self](bool) {
        if (self) {
            self->setIsDictating(false);
            self->setIsFinalizing(true);
        }
    });
    TakeOutcome outcome = co_await finishing;
    if (!self) {
        co_return;
    }
    QCoro::Task<void> delivering = deliver(std::move(outcome));
    co_await delivering;
    if (!self) {
        co_return;
    }
    setIsFinalizing(false);
    setLiveTranscript(QString());
    isFinishing_ = false;
}

QCoro::Task<void> HotKeyDictationController::deliver(TakeOutcome outcome) {
    switch (outcome.kind) {
    case TakeOutcome::Kind::tooShort:
        co_return;
    case TakeOutcome::Kind::noSpeech:
        fail(tr("No speech was detected."));
        co_return;
    case TakeOutcome::Kind::recognitionFailed:
        // Not the user's silence: the reason is shown, and the Record screen offers the take
        // again.
        fail(outcome.reason);
        take_.keepFailedTake(std::move(*outcome.audio), outcome.reason);
        co_return;
    case TakeOutcome::Kind::finalized:
        break;
    }
    QPointer<HotKeyDictationController> self(this);
    QCoro::Task<Delivery> delivering = textInjector_.deliver(outcome.text);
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
        qCWarning(lcPaste).noquote()
            << "Not pasted, only copied:" << QString::fromStdU16String(delivery.reason());
        setLastDelivery(QStringLiteral("Copied to clipboard — press Ctrl+V to paste"));
        setErrorMessage(QString::fromStdU16String(delivery.reason()));
        break;
    }
    // The text is always on the clipboard.
    setLastEntry(take_.keep(outcome, true));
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
