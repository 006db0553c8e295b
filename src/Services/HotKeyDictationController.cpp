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

const char* logName(Delivery::Reason reason) {
    switch (reason) {
    case Delivery::Reason::keystrokesNotAllowed:
        return "this session lets the app send no keystrokes";
    case Delivery::Reason::noEventSource:
        return "no event source";
    case Delivery::Reason::noKeystroke:
        return "no key for the paste chord";
    case Delivery::Reason::notApproved:
        return "remote control not approved";
    case Delivery::Reason::noPortal:
        return "no remote control portal";
    }
    return "";
}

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
        // The session has no key grabs to offer (Wayland without X): unless the desktop's own
        // keybinding runs the toggle, say what the user can do instead.
        qCInfo(lcHotKey) << "This session offers no global shortcuts";
        if (desktopHoldsShortcut_) {
            setProblem(std::nullopt);
        } else {
            setProblem(HotKeyProblem{HotKeyProblem::Kind::unavailable, {}});
        }
        return;
    }
    const DictationShortcut shortcut = settings_.dictationShortcut();
    QPointer<HotKeyDictationController> self(this);
    HotKeyRegistration registration = HotKeyRegistration::registered;
    hotKey_ = GlobalHotKey::create(
        shortcut.keyCode, shortcut.carbonModifiers,
        [self] {
            if (self) {
                self->press();
            }
        },
        &registration,
        [self] {
            if (self) {
                self->release();
            }
        },
        [self, label = shortcut.label](HotKeyBindingFailure failure) {
            if (self) {
                self->bindingFailed(failure, label);
            }
        });
    setIsHotKeyRegistered(hotKey_ && hotKey_->isRegistered());
    if (isHotKeyRegistered_) {
        setProblem(std::nullopt);
    } else {
        // Absent again, so that the next call tries again.
        hotKey_.reset();
        qCWarning(lcHotKey).noquote()
            << "The desktop refused" << shortcut.label
            << (registration == HotKeyRegistration::keyNotOnLayout ? "(not on the keyboard layout)"
                                                                   : "(held by another client)");
        setProblem(HotKeyProblem{registration == HotKeyRegistration::keyNotOnLayout
                                     ? HotKeyProblem::Kind::keyNotOnLayout
                                     : HotKeyProblem::Kind::shortcutTaken,
                                 shortcut.label});
    }
}

void HotKeyDictationController::bindingFailed(HotKeyBindingFailure failure, const QString& label) {
    qCWarning(lcHotKey).noquote() << "The desktop did not bind" << label
                                  << (failure == HotKeyBindingFailure::declined
                                          ? "(declined in its dialog)"
                                          : "(its portal ended the request)");
    // Given back, so that the next registration tries again.
    hotKey_.reset();
    setProblem(HotKeyProblem{failure == HotKeyBindingFailure::declined
                                 ? HotKeyProblem::Kind::bindingDeclined
                                 : HotKeyProblem::Kind::notBound,
                             label});
    setIsHotKeyRegistered(false);
}

void HotKeyDictationController::setDesktopHoldsShortcut(bool holds) {
    if (desktopHoldsShortcut_ == holds) {
        return;
    }
    desktopHoldsShortcut_ = holds;
    if (hotKey_ || GlobalHotKey::isAvailable() || !settings_.globalHotKeyEnabled()) {
        return;
    }
    // Only the text about the missing shortcut changes; another error stays.
    const HotKeyProblem missing{HotKeyProblem::Kind::unavailable, {}};
    if (holds && problem_ == missing) {
        setProblem(std::nullopt);
    } else if (!holds && !problem_) {
        setProblem(missing);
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

void HotKeyDictationController::press() {
    const bool isRepeat = std::exchange(isKeyDown_, true);
    if (isRepeat && settings_.holdToTalk()) {
        return;
    }
    // Held or not, a press during a take stops it: the tray or the command line may have
    // started it.
    toggle();
}

void HotKeyDictationController::release() {
    isKeyDown_ = false;
    if (!settings_.holdToTalk() || !settings_.globalHotKeyEnabled()) {
        return;
    }
    // A release with nothing running (the press's take was refused, or a press stopped it)
    // has nothing to stop. A take still starting stops once started; a hold under a quarter
    // second is then dropped as too short.
    if (isStarting_ || isDictating_) {
        requestToggle();
    }
}

std::optional<ToggleRefusal> HotKeyDictationController::requestToggle() {
    // A dropped request is not queued for later.
    if (isFinishing_) {
        return ToggleRefusal::stillFinishing;
    }
    if (isStarting_) {
        if (stopWhenStarted_) {
            return ToggleRefusal::stillStarting;
        }
        stopWhenStarted_ = true;
        return std::nullopt;
    }
    if (!isDictating_ && take_.owner() == TakeOrigin::window) {
        fail({HotKeyProblem::Kind::windowRecording, {}});
        return ToggleRefusal::windowRecording;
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
    setProblem(std::nullopt);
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
        fail({HotKeyProblem::Kind::windowRecording, {}});
        co_return;
    case TakeStart::Kind::noSoundServer:
        fail({HotKeyProblem::Kind::noSoundServer, {}});
        co_return;
    case TakeStart::Kind::noMicrophone:
        fail({HotKeyProblem::Kind::noMicrophone, {}});
        co_return;
    case TakeStart::Kind::recorderRefused:
        fail({HotKeyProblem::Kind::recorderRefused, {}, started.failure});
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
        fail({HotKeyProblem::Kind::noSpeech, {}});
        co_return;
    case TakeOutcome::Kind::recognitionFailed:
        // Not the user's silence: the failure is shown, and the Record screen offers the take
        // again.
        fail({HotKeyProblem::Kind::recognitionFailed, {}, outcome.failure});
        take_.keepFailedTake(std::move(*outcome.audio), outcome.failure);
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
    setLastDelivery(delivery);
    switch (delivery.kind()) {
    case Delivery::Kind::pasted:
        setProblem(std::nullopt);
        break;
    case Delivery::Kind::copiedOnly:
        qCWarning(lcPaste) << "Not pasted, only copied:" << logName(*delivery.reason());
        setProblem(HotKeyProblem{HotKeyProblem::Kind::notPasted, {}});
        break;
    }
    // The text is always on the clipboard.
    setLastEntry(take_.keep(outcome, true));
    setDeliveryCount(deliveryCount_ + 1);
}

void HotKeyDictationController::fail(HotKeyProblem problem) {
    setProblem(std::move(problem));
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

void HotKeyDictationController::setLastDelivery(const Delivery& value) {
    if (lastDelivery_ != value) {
        lastDelivery_ = value;
        emit lastDeliveryChanged();
    }
}

void HotKeyDictationController::setProblem(const std::optional<HotKeyProblem>& value) {
    if (problem_ != value) {
        problem_ = value;
        emit problemChanged();
    }
}

void HotKeyDictationController::setIsHotKeyRegistered(bool value) {
    if (isHotKeyRegistered_ != value) {
        isHotKeyRegistered_ = value;
        emit isHotKeyRegisteredChanged();
    }
}

} // namespace tolvan
