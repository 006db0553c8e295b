#include "Services/SystemTextInjector.h"

#include "Services/ClipboardRestoreRule.h"
#include "Services/PlatformClipboard.h"
#include "Services/PlatformWorkspace.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace tolvan {

namespace {

constexpr std::chrono::milliseconds pollInterval{600};
// How long the target gets to read the pasted text before the earlier contents come back
// anyway: long enough for a busy app, short enough that a paste that reached nobody doesn't
// leave the transcript on the clipboard for long.
constexpr std::chrono::milliseconds readTimeout{2000};

// Sleeps for the interval, or until the stop request when that comes first.
QCoro::Task<> sleepUnlessCancelled(std::chrono::milliseconds interval,
                                   std::stop_token cancellation) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(interval);
    // The stop request may come from any thread; the timer is only touched on its own. A wake-up
    // still queued when the sleep has ended dies with the timer.
    const std::stop_callback wakeEarly(cancellation, [&timer] {
        QMetaObject::invokeMethod(
            &timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
    });
    co_await timer;
}

} // namespace

QCoro::Task<Delivery> SystemTextInjector::deliver(QString text) {
    const bool keepClipboard =
        choices_.snapshot != nullptr && choices_.keepClipboard && choices_.keepClipboard();
    const std::optional<ClipboardContents> before =
        keepClipboard ? choices_.snapshot->contents() : std::nullopt;
    clipboard_.setText(text);
    QCoro::Task<Delivery> pasting = paste();
    const Delivery delivered = co_await pasting;
    if (restoresClipboard(keepClipboard, before, delivered.kind())) {
        QCoro::Task<> reading = choices_.snapshot->pastedTextRead(readTimeout);
        co_await reading;
        choices_.snapshot->restore(*before);
    }
    co_return delivered;
}

QCoro::Task<Delivery> SystemTextInjector::paste() {
    if (!keyboard_.maySendKeystrokes()) {
        co_return Delivery::copiedOnly(Delivery::Reason::keystrokesNotAllowed);
    }
    const PlatformKeyboard::PasteChord chord =
        choices_.chooseChord ? choices_.chooseChord() : PlatformKeyboard::PasteChord::controlV;
    QCoro::Task<PlatformKeyboard::PasteResult> pasting = keyboard_.postPasteChord(chord);
    switch (co_await pasting) {
    case PlatformKeyboard::PasteResult::noEventSource:
        co_return Delivery::copiedOnly(Delivery::Reason::noEventSource);
    case PlatformKeyboard::PasteResult::noKeystroke:
        co_return Delivery::copiedOnly(Delivery::Reason::noKeystroke);
    case PlatformKeyboard::PasteResult::notApproved:
        co_return Delivery::copiedOnly(Delivery::Reason::notApproved);
    case PlatformKeyboard::PasteResult::noPortal:
        co_return Delivery::copiedOnly(Delivery::Reason::noPortal);
    case PlatformKeyboard::PasteResult::posted:
        break;
    }
    co_return Delivery::pasted();
}

QCoro::Task<bool> SystemTextInjector::waitForAccessibility(std::chrono::milliseconds timeout,
                                                           std::stop_token cancellation) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (keyboard_.maySendKeystrokes()) {
            co_return true;
        }
        co_await sleepUnlessCancelled(pollInterval, cancellation);
        if (cancellation.stop_requested()) {
            break;
        }
    }
    co_return keyboard_.maySendKeystrokes();
}

void SystemTextInjector::relaunch() {
    workspace_.startNewInstance();
    workspace_.quit();
}

} // namespace tolvan
