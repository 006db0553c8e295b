/*
 * Checks how an injector brings text to the program in focus: clipboard first, then a paste chord,
 * then, if asked, the earlier clipboard contents again. The fakes append to one shared CallLog, so
 * a test compares the order of calls across clipboard, keyboard and workspace in one list. Tables
 * of cases set what the fake keyboard answers, run a delivery through deliverNow and compare
 * outcome and log. The wait for keystroke permission runs against real timers and the Qt event
 * loop, and is judged by the number of checks and the time taken.
 */
#include "Services/SystemTextInjector.h"

#include "DeliverNow.h"
#include "FakeDesktop.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using tolvan::Delivery;
using tolvan::PlatformKeyboard;
using tolvan::SystemTextInjector;
using PasteResult = tolvan::PlatformKeyboard::PasteResult;
using namespace std::chrono_literals;

namespace {

using tolvan::testing::CallLog;
using tolvan::testing::deliverNow;
using tolvan::testing::FakeClipboard;
using tolvan::testing::FakeKeyboard;
using tolvan::testing::FakeWorkspace;

class SystemTextInjectorTest : public testing::Test {
protected:
    // Declared first because the fakes below are built with a reference to it, and members are
    // initialised in the order of declaration.
    CallLog log;
    FakeClipboard clipboard{log};
    FakeKeyboard keyboard{log};
    FakeWorkspace workspace{log};
    // Built without the optional fourth argument. Tests that need a chord callback, the keep
    // option or a snapshot build an injector of their own from the same fakes.
    SystemTextInjector injector{clipboard, keyboard, workspace};
};

struct DeliverCase {
    const char* name;
    bool maySendKeystrokes;
    // Matters only when maySendKeystrokes is true: the first row says posted, yet expects no paste
    // chord in the log.
    PasteResult pasteResult;
    Delivery expected;
    // Compared as a whole, so a missing, extra or reordered call fails the case.
    CallLog expectedCalls;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeliverCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const DeliverCase& c, std::ostream* out) {
    *out << c.name;
}

// In each row the clipboard entry comes before the permission check, so the text can still be
// pasted by hand when the outcome is copiedOnly. The text goes beyond ASCII so that a wrong
// conversion shows in the log.
const DeliverCase deliverCases[] = {
    {"keystrokesNotAllowed",
     false,
     PasteResult::posted,
     Delivery::copiedOnly(Delivery::Reason::keystrokesNotAllowed),
     {"clipboard Straße – café 👋", "may send keystrokes"}},
    {"noEventSource",
     true,
     PasteResult::noEventSource,
     Delivery::copiedOnly(Delivery::Reason::noEventSource),
     {"clipboard Straße – café 👋", "may send keystrokes", "paste chord"}},
    {"noKeystroke",
     true,
     PasteResult::noKeystroke,
     Delivery::copiedOnly(Delivery::Reason::noKeystroke),
     {"clipboard Straße – café 👋", "may send keystrokes", "paste chord"}},
    {"notApproved",
     true,
     PasteResult::notApproved,
     Delivery::copiedOnly(Delivery::Reason::notApproved),
     {"clipboard Straße – café 👋", "may send keystrokes", "paste chord"}},
    {"noPortal",
     true,
     PasteResult::noPortal,
     Delivery::copiedOnly(Delivery::Reason::noPortal),
     {"clipboard Straße – café 👋", "may send keystrokes", "paste chord"}},
    {"pasted",
     true,
     PasteResult::posted,
     Delivery::pasted(),
     {"clipboard Straße – café 👋", "may send keystrokes", "paste chord"}},
};

class DeliverTest : public SystemTextInjectorTest,
                    public testing::WithParamInterface<DeliverCase> {};

TEST_P(DeliverTest, PutsTheTextOnTheClipboardFirstThenPastesWhenItCan) {
    keyboard.allowed = GetParam().maySendKeystrokes;
    keyboard.pasteResult = GetParam().pasteResult;

    EXPECT_EQ(deliverNow(injector, QStringLiteral("Straße – café 👋")), GetParam().expected);
    EXPECT_EQ(log, GetParam().expectedCalls);
}

// The case name becomes part of the test name, so it must be unique and made of ASCII letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Outcomes, DeliverTest, testing::ValuesIn(deliverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemTextInjectorTest, AsksForTheChordOnlyWhenItPastes) {
    int asked = 0;
    // The last argument holds, in order, the chord callback, the keep-clipboard callback (left
    // empty) and the snapshot (null). The chord callback counts its calls in asked.
    SystemTextInjector terminalAware{clipboard,
                                     keyboard,
                                     workspace,
                                     {[&asked] {
                                          ++asked;
                                          return PlatformKeyboard::PasteChord::controlShiftV;
                                      },
                                      {},
                                      nullptr}};

    EXPECT_EQ(deliverNow(terminalAware, QStringLiteral("ls")),
              Delivery::copiedOnly(Delivery::Reason::keystrokesNotAllowed));
    // Nothing was pasted, so the chord must not have been looked up. Once keystrokes are allowed,
    // the same injector asks exactly once for its one paste.
    EXPECT_EQ(asked, 0);
    keyboard.allowed = true;
    EXPECT_EQ(deliverNow(terminalAware, QStringLiteral("ls")), Delivery::pasted());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(log.back(), "paste chord with shift");
}

// The clipboard as it was before the take: logs what the injector asks of it.
class FakeSnapshot final : public tolvan::PlatformClipboardSnapshot {
public:
    explicit FakeSnapshot(CallLog& log)
        : log_(log) {}
    // Returns what the test put in earlier. An empty optional means the clipboard could not be
    // read, which differs from contents that were read and are empty.
    std::optional<tolvan::ClipboardContents> contents() override {
        log_.push_back("read earlier contents");
        return earlier;
    }
    // Finishes without waiting, whatever the timeout, so only the place of the wait in the log is
    // tested.
    QCoro::Task<> pastedTextRead(std::chrono::milliseconds) override {
        log_.push_back("wait for the read");
        co_return;
    }
    void restore(const tolvan::ClipboardContents& contents) override {
        log_.push_back("restore");
        restored = contents;
    }

    std::optional<tolvan::ClipboardContents> earlier;
    // Stays without a value until restore is called, so restoring empty contents can be told from
    // not restoring at all.
    std::optional<tolvan::ClipboardContents> restored;

private:
    CallLog& log_;
};

// Two formats, so that the comparison after a restore covers more than plain text.
const tolvan::ClipboardContents pictureAndName{{"image/png", QByteArray("\x89PNG\r\n", 6)},
                                               {"text/plain", "cat.png"}};

struct KeepCase {
    const char* name;
    bool keepClipboard;
    bool maySendKeystrokes;
    PasteResult pasteResult;
    // What the clipboard held before; nothing: it could not be read.
    std::optional<tolvan::ClipboardContents> earlier;
    CallLog expectedCalls;
};

void PrintTo(const KeepCase& c, std::ostream* out) {
    *out << c.name;
}

// The earlier contents are read before the text is written, as the write replaces them. The wait
// and the restore are expected only when the chord was posted and there were contents to put back;
// after copiedOnly the new text must stay on the clipboard.
const KeepCase keepCases[] = {
    {"pastedAndKept",
     true,
     true,
     PasteResult::posted,
     pictureAndName,
     {"read earlier contents", "clipboard ls", "may send keystrokes", "paste chord",
      "wait for the read", "restore"}},
    {"emptyBeforeStaysEmpty",
     true,
     true,
     PasteResult::posted,
     tolvan::ClipboardContents(),
     {"read earlier contents", "clipboard ls", "may send keystrokes", "paste chord",
      "wait for the read", "restore"}},
    {"optionOff",
     false,
     true,
     PasteResult::posted,
     pictureAndName,
     {"clipboard ls", "may send keystrokes", "paste chord"}},
    {"copiedOnlyNoKeystrokes",
     true,
     false,
     PasteResult::posted,
     pictureAndName,
     {"read earlier contents", "clipboard ls", "may send keystrokes"}},
    {"copiedOnlyNotApproved",
     true,
     true,
     PasteResult::notApproved,
     pictureAndName,
     {"read earlier contents", "clipboard ls", "may send keystrokes", "paste chord"}},
    {"unreadableBeforeIsNotRestored",
     true,
     true,
     PasteResult::posted,
     std::nullopt,
     {"read earlier contents", "clipboard ls", "may send keystrokes", "paste chord"}},
};

class KeepClipboardTest : public SystemTextInjectorTest,
                          public testing::WithParamInterface<KeepCase> {
protected:
    // Has to come before keeping, which is given its address.
    FakeSnapshot snapshot{log};
    // GetParam is static and set before the fixture is built, so the callback can use it from a
    // member initialiser.
    SystemTextInjector keeping{
        clipboard, keyboard, workspace, {{}, [] { return GetParam().keepClipboard; }, &snapshot}};
};

TEST_P(KeepClipboardTest, RestoresTheEarlierContentsOnlyAfterThePasteWentOutAndWasRead) {
    keyboard.allowed = GetParam().maySendKeystrokes;
    keyboard.pasteResult = GetParam().pasteResult;
    snapshot.earlier = GetParam().earlier;

    // DeliverTest covers the outcome; here only the calls and the restored contents count.
    static_cast<void>(deliverNow(keeping, QStringLiteral("ls")));

    EXPECT_EQ(log, GetParam().expectedCalls);
    // Derived from the table, so a row needs no separate flag. Calling back() needs a non-empty
    // list, which each row has.
    const bool restores = GetParam().expectedCalls.back() == "restore";
    EXPECT_EQ(snapshot.restored, restores ? GetParam().earlier : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Takes, KeepClipboardTest, testing::ValuesIn(keepCases),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Cancel { never, beforeTheWait, whileSleeping };

struct WaitCase {
    const char* name;
    std::chrono::milliseconds timeout;
    // The check from which keystrokes are allowed; 0: never by count.
    int allowedFromCheck;
    Cancel cancel;
    // Put into keyboard.allowed just before the stop request, and used only with whileSleeping.
    bool allowedOnceCancelled;
    bool expected;
    // Also tells whether the wait should suspend at all and, without cancellation, the least time
    // it should take.
    int expectedChecks;
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

// The 120 s timeouts are far longer than a test should run, so those rows end by a grant or a
// cancellation. The cancelled rows expect two checks: the one made at once and a last one after
// the stop, which is how a grant given just before the cancellation still counts.
const WaitCase waitCases[] = {
    {"allowedAlready", 120s, 1, Cancel::never, false, true, 1},
    {"zeroTimeoutNotAllowed", 0s, 0, Cancel::never, false, false, 1},
    {"zeroTimeoutAllowed", 0s, 1, Cancel::never, false, true, 1},
    {"grantNoticedOnTheThirdCheck", 120s, 3, Cancel::never, false, true, 3},
    // Checks at 0 s and 0.6 s, sleeps past the deadline, then one last check.
    {"timesOut", 1s, 0, Cancel::never, false, false, 3},
    {"cancelledWhileNotAllowed", 120s, 0, Cancel::whileSleeping, false, false, 2},
    {"cancelledJustAfterTheGrant", 120s, 0, Cancel::whileSleeping, true, true, 2},
    {"cancelledBeforeTheWait", 120s, 0, Cancel::beforeTheWait, false, false, 2},
};

class WaitForAccessibilityTest : public SystemTextInjectorTest,
                                 public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForAccessibilityTest, ChecksAtOnceThenEverySixTenthsOfASecond) {
    const WaitCase& c = GetParam();
    keyboard.allowedFromCheck = c.allowedFromCheck;
    std::stop_source cancellation;
    if (c.cancel == Cancel::beforeTheWait) {
        cancellation.request_stop();
    }
    QElapsedTimer clock;
    clock.start();

    // A QCoro task starts running when called and returns at its first suspension, so the first
    // check is already made when isReady is read.
    QCoro::Task<bool> wait = injector.waitForAccessibility(c.timeout, cancellation.get_token());
    const bool finishedWithoutSuspending = wait.isReady();
    if (c.cancel == Cancel::whileSleeping) {
        // Set before the stop request, so that the last check finds it whenever that check runs.
        keyboard.allowed = c.allowedOnceCancelled;
        cancellation.request_stop();
        // Far less than the 0.6 s sleep it interrupts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return wait.isReady(); }, 300));
    }
    const bool result = QCoro::waitFor(wait);

    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(keyboard.checks, c.expectedChecks);
    EXPECT_EQ(finishedWithoutSuspending, c.expectedChecks == 1);
    // A wait with n checks sleeps n - 1 times: three checks need at least 2 * 595 = 1190 ms.
    // Cancelled waits are left out because their sleep is cut short.
    if (c.cancel == Cancel::never) {
        // Timers round to whole milliseconds.
        EXPECT_GE(clock.elapsed(), (c.expectedChecks - 1) * 595);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitForAccessibilityTest, testing::ValuesIn(waitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemTextInjectorTest, RelaunchStartsTheNewInstanceBeforeQuitting) {
    injector.relaunch();

    // The order matters because the new instance has to be started while this process is still
    // running.
    EXPECT_EQ(log, (CallLog{"start new instance", "quit"}));
}

} // namespace
