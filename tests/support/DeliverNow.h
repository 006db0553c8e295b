/*
 * Lets a test run a coroutine delivery as a plain call and print its outcome in failure messages.
 * deliverNow starts a small wrapper task, which stores the result in a local variable, and blocks
 * until that task is done.
 */
#pragma once

#include "Services/SystemTextInjector.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <ostream>

namespace tolvan {

inline void PrintTo(const Delivery& delivery, std::ostream* out) {
    if (!delivery.reason()) {
        *out << "pasted";
        return;
    }
    // A reason outside these cases would print nothing, so a new one needs its own case.
    switch (*delivery.reason()) {
    case Delivery::Reason::keystrokesNotAllowed:
        *out << "copiedOnly(keystrokesNotAllowed)";
        return;
    case Delivery::Reason::noEventSource:
        *out << "copiedOnly(noEventSource)";
        return;
    case Delivery::Reason::noKeystroke:
        *out << "copiedOnly(noKeystroke)";
        return;
    case Delivery::Reason::notApproved:
        *out << "copiedOnly(notApproved)";
        return;
    case Delivery::Reason::noPortal:
        *out << "copiedOnly(noPortal)";
        return;
    }
}

} // namespace tolvan

namespace tolvan::testing {

namespace detail {

// The text is taken by value so the coroutine keeps its own copy while suspended. The injector and
// the result are references and must outlive the task.
inline QCoro::Task<void> deliverInto(SystemTextInjector& injector, QString text,
                                     std::optional<Delivery>& result) {
    QCoro::Task<Delivery> delivering = injector.deliver(std::move(text));
    result = co_await delivering;
}

} // namespace detail

// Runs the delivery to its end, with the event loop turning meanwhile.
inline Delivery deliverNow(SystemTextInjector& injector, const QString& text) {
    std::optional<Delivery> result;
    QCoro::Task<void> delivering = detail::deliverInto(injector, text, result);
    QCoro::waitFor(delivering);
    // Holds a value here, because the wrapper assigns it before it completes.
    return *result;
}

} // namespace tolvan::testing
