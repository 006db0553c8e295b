#pragma once

#include "Services/PlatformAlerts.h"
#include "Services/PlatformClipboard.h"
#include "Services/PlatformHotKeyService.h"
#include "Services/PlatformInputSources.h"
#include "Services/PlatformKeyboard.h"
#include "Services/PlatformWorkspace.h"

#include <QCoro/QCoroTimer>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The desktop services as the test sets them up; each logs what it was asked, in order, into a
// log the test shares between them. Main thread only.
namespace tolvan::testing {

using CallLog = std::vector<std::string>;

class FakeClipboard final : public PlatformClipboard {
public:
    explicit FakeClipboard(CallLog& log)
        : log_(log) {}
    void setText(const QString& text) override {
        log_.push_back("clipboard " + text.toStdString());
    }

private:
    CallLog& log_;
};

class FakeKeyboard final : public PlatformKeyboard {
public:
    explicit FakeKeyboard(CallLog& log)
        : log_(log) {}

    bool maySendKeystrokes() override {
        log_.push_back("may send keystrokes");
        ++checks;
        return allowed || (allowedFromCheck > 0 && checks >= allowedFromCheck);
    }
    QCoro::Task<PasteResult> postPasteChord(PasteChord chord) override {
        log_.push_back(chord == PasteChord::controlShiftV ? "paste chord with shift"
                                                          : "paste chord");
        co_return pasteResult;
    }

    bool allowed = false;
    // Allowed from this check on; 0: only `allowed` counts.
    int allowedFromCheck = 0;
    PasteResult pasteResult = PasteResult::posted;
    int checks = 0;

private:
    CallLog& log_;
};

class FakeWorkspace final : public PlatformWorkspace {
public:
    explicit FakeWorkspace(CallLog& log)
        : log_(log) {}
    void openSoundSettings() override { log_.push_back("sound settings"); }
    void revealFile(const QString&) override { log_.push_back("reveal"); }
    void startNewInstance() override { log_.push_back("start new instance"); }
    void quit() override { log_.push_back("quit"); }

private:
    CallLog& log_;
};

// Answers on a later turn of the event loop, as a sound server would, and not before the test
// lets it while `isHolding`.
class FakeInputSources final : public PlatformInputSources {
public:
    explicit FakeInputSources(CallLog& log)
        : log_(log) {}

    QCoro::Task<MicrophoneCheck> check() override {
        log_.push_back("may record");
        do {
            QCoro::Task<void> turn = QCoro::sleepFor(std::chrono::milliseconds(1));
            co_await turn;
        } while (isHolding);
        co_return answer;
    }

    MicrophoneCheck answer = MicrophoneCheck::available;
    bool isHolding = false;

private:
    CallLog& log_;
};

class FakeAlerts final : public PlatformAlerts {
public:
    explicit FakeAlerts(CallLog& log)
        : log_(log) {}
    void playAlertSound() override { log_.push_back("alert"); }
    void setBadgeLabel(const QString& label) override {
        log_.push_back(label.isEmpty() ? "no badge" : "badge " + label.toStdString());
    }

private:
    CallLog& log_;
};

// Remembers the grabs, refuses the combinations it is told are taken (with `refusal`), and
// reports presses, releases and bindings that failed after all when the test says so.
class FakeHotKeyService final : public PlatformHotKeyService {
public:
    void installHandler(PressHandler handler) override { handler_ = std::move(handler); }
    void installReleaseHandler(ReleaseHandler handler) override {
        releaseHandler_ = std::move(handler);
    }
    void installFailureHandler(FailureHandler handler) override {
        failureHandler_ = std::move(handler);
    }
    bool reportsReleases() const override { return hasReleases; }
    HotKeyRegistration registerHotKey(uint32_t keyCode, uint32_t carbonModifiers,
                                      uint32_t identifier) override {
        ++registerCount;
        if (taken.contains({keyCode, carbonModifiers})) {
            return refusal;
        }
        grabs[identifier] = {keyCode, carbonModifiers};
        return HotKeyRegistration::registered;
    }
    void unregisterHotKey(uint32_t identifier) override { grabs.erase(identifier); }

    void press(uint32_t identifier) const { handler_(identifier); }
    void release(uint32_t identifier) const { releaseHandler_(identifier); }
    void failBinding(uint32_t identifier, HotKeyBindingFailure failure) const {
        failureHandler_(identifier, failure);
    }

    int registerCount = 0;
    bool hasReleases = true;
    std::set<std::pair<uint32_t, uint32_t>> taken;
    HotKeyRegistration refusal = HotKeyRegistration::heldElsewhere;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> grabs;

private:
    PressHandler handler_;
    ReleaseHandler releaseHandler_;
    FailureHandler failureHandler_;
};

} // namespace tolvan::testing
