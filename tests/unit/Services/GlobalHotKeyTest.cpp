/*
 * Checks GlobalHotKey against a fake desktop service that a test fixture installs through a static
 * setter. A test creates hot keys, which land in the fake's map of grabs under an identifier, then
 * plays the desktop by reporting a press, release or failed binding for that identifier. The
 * reports are posted to the main thread, so a callback runs only once the test turns the event
 * loop, and several tests check both sides of that turn. The tests at the end run with no service
 * installed.
 */
#include "Services/GlobalHotKey.h"
#include "Services/PlatformHotKeyService.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using tolvan::GlobalHotKey;
using tolvan::HotKeyBindingFailure;
using tolvan::HotKeyRegistration;
using tolvan::PlatformHotKeyService;

namespace {

// The desktop's hot-key service: remembers the grabs, refuses the combinations it is told are
// taken, and reports presses, releases and failed bindings when the test says so.
class FakeHotKeyService : public PlatformHotKeyService {
public:
    // Counted because hot keys share one handler and are told apart by identifier: two creates
    // must leave the count at 1.
    void installHandler(PressHandler handler) override {
        ++installCount;
        handler_ = std::move(handler);
    }
    void installReleaseHandler(ReleaseHandler handler) override {
        releaseHandler_ = std::move(handler);
    }
    void installFailureHandler(FailureHandler handler) override {
        failureHandler_ = std::move(handler);
    }
    bool reportsReleases() const override { return true; }
    HotKeyRegistration registerHotKey(uint32_t keyCode, uint32_t carbonModifiers,
                                      uint32_t identifier) override {
        // Stored before the refusal check, so a test can learn which identifier a refused call
        // used up. There is no hot key to ask in that case.
        lastIdentifier = identifier;
        if (taken.contains({keyCode, carbonModifiers})) {
            return HotKeyRegistration::heldElsewhere;
        }
        // A refused combination doesn't get here, so the map holds just what is grabbed now, and
        // an empty map means that everything was given back.
        grabs[identifier] = {keyCode, carbonModifiers};
        return HotKeyRegistration::registered;
    }
    void unregisterHotKey(uint32_t identifier) override {
        // Counts calls, not successful removals: releasing one grab twice would show as 2,
        // although the second erase finds nothing.
        ++unregisterCount;
        grabs.erase(identifier);
    }

    // Runs the handler on the calling thread, so the test chooses which thread the desktop reports
    // from. A handler must be installed by then, which the first create sees to.
    void press(uint32_t identifier) const { handler_(identifier); }
    void release(uint32_t identifier) const { releaseHandler_(identifier); }
    void failBinding(uint32_t identifier, HotKeyBindingFailure failure) const {
        failureHandler_(identifier, failure);
    }

    int installCount = 0;
    int unregisterCount = 0;
    uint32_t lastIdentifier = 0;
    // Pairs of key code and modifier mask to refuse. Both parts must match: with {49, 2048} taken,
    // {49, 4096} is still free.
    std::set<std::pair<uint32_t, uint32_t>> taken;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> grabs;

private:
    PressHandler handler_;
    ReleaseHandler releaseHandler_;
    FailureHandler failureHandler_;
};

// Runs the calls queued for the main thread. Checking a value before and after it shows that a
// report is not handled inside the desktop's own call.
void runPostedCalls() {
    QCoreApplication::processEvents();
}

// Gives each test a new service. The hot keys are locals of the test body, so they unregister
// before TearDown takes the service away, and the static pointer is cleared before the fake is
// destroyed.
class GlobalHotKeyDispatch : public testing::Test {
protected:
    void SetUp() override { GlobalHotKey::setPlatformService(&service); }
    void TearDown() override { GlobalHotKey::setPlatformService(nullptr); }

    FakeHotKeyService service;
};

TEST_F(GlobalHotKeyDispatch, RegistersTheStoredKeyAndMaskUnderFreshIdentifiers) {
    const auto first = GlobalHotKey::create(49, 2048, [] {});
    // Key code 0 must count as a key, not as a missing one, and the mask must arrive unchanged:
    // 4096 | 256 is 4352.
    const auto second = GlobalHotKey::create(0, 4096 | 256, [] {});
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isRegistered());
    EXPECT_TRUE(second->isRegistered());
    EXPECT_EQ(second->identifier(), first->identifier() + 1);
    EXPECT_EQ(service.grabs.at(first->identifier()), std::make_pair(49u, 2048u));
    EXPECT_EQ(service.grabs.at(second->identifier()), std::make_pair(0u, 4352u));
    EXPECT_EQ(service.installCount, 1);
}

// After n is given back the next hot key gets n + 1, so a late report for n can't reach its
// successor.
TEST_F(GlobalHotKeyDispatch, IdentifiersAreNeverReused) {
    auto hotKey = GlobalHotKey::create(49, 2048, [] {});
    ASSERT_TRUE(hotKey);
    const uint32_t spent = hotKey->identifier();
    hotKey->unregister();
    hotKey = GlobalHotKey::create(49, 2048, [] {});
    ASSERT_TRUE(hotKey);
    EXPECT_EQ(hotKey->identifier(), spent + 1);
    EXPECT_EQ(service.installCount, 1);
}

TEST_F(GlobalHotKeyDispatch, PressCallsBackOnALaterTurnOncePerPress) {
    int presses = 0;
    const auto hotKey = GlobalHotKey::create(49, 2048, [&presses] { ++presses; });
    ASSERT_TRUE(hotKey);
    service.press(hotKey->identifier());
    EXPECT_EQ(presses, 0);
    runPostedCalls();
    EXPECT_EQ(presses, 1);
    service.press(hotKey->identifier());
    // Two presses wait for the same turn and must not be merged: the count goes from 1 to 3.
    service.press(hotKey->identifier());
    runPostedCalls();
    EXPECT_EQ(presses, 3);
}

// Presses and releases reach the registration in the order the desktop reported them; a
// registration without a release callback ignores releases, and none comes after unregistering.
TEST_F(GlobalHotKeyDispatch, ReleasesFollowTheirPressesOnLaterTurns) {
    std::string events;
    // The fourth argument is the optional place for the desktop's answer, not needed here; the
    // fifth is the release callback.
    const auto held = GlobalHotKey::create(
        49, 2048, [&events] { events += "press "; }, nullptr, [&events] { events += "release "; });
    const auto pressOnly = GlobalHotKey::create(2, 4096, [&events] { events += "other "; });
    ASSERT_TRUE(held && pressOnly);
    EXPECT_TRUE(GlobalHotKey::reportsReleases());

    service.press(held->identifier());
    service.release(held->identifier());
    service.release(pressOnly->identifier());
    EXPECT_EQ(events, "");
    runPostedCalls();
    EXPECT_EQ(events, "press release ");

    // Queued before the unregister but due after it, so it must be dropped and the text stays as
    // it was.
    service.release(held->identifier());
    held->unregister();
    runPostedCalls();
    EXPECT_EQ(events, "press release ");
}

// A binding the desktop fails after it took the registration in reaches that registration's
// callback on a later turn, with why; none reaches a registration given back meanwhile.
TEST_F(GlobalHotKeyDispatch, AFailedBindingReachesItsOwnRegistrationOnALaterTurn) {
    std::vector<std::string> failures;
    // Makes one failure callback per hot key. The name is captured by value because the callback
    // outlives the argument; the list is shared by reference.
    const auto note = [&failures](const std::string& name) {
        return [&failures, name](HotKeyBindingFailure failure) {
            failures.push_back(
                name + (failure == HotKeyBindingFailure::declined ? " declined" : " notBound"));
        };
    };
    const auto first = GlobalHotKey::create(
        49, 2048, [] {}, nullptr, {}, note("first"));
    const auto second = GlobalHotKey::create(
        2, 4096, [] {}, nullptr, {}, note("second"));
    const auto third = GlobalHotKey::create(
        3, 4096, [] {}, nullptr, {}, note("third"));
    ASSERT_TRUE(first && second && third);

    // Reported in another order than created, so the list shows that arrival decides. The third
    // report is already queued when its hot key unregisters.
    service.failBinding(second->identifier(), HotKeyBindingFailure::declined);
    service.failBinding(first->identifier(), HotKeyBindingFailure::notBound);
    service.failBinding(third->identifier(), HotKeyBindingFailure::notBound);
    third->unregister();
    EXPECT_TRUE(failures.empty());
    runPostedCalls();

    EXPECT_EQ(failures, (std::vector<std::string>{"second declined", "first notBound"}));
}

TEST_F(GlobalHotKeyDispatch, PressesReachOnlyTheirOwnCallback) {
    int optionSpace = 0;
    int controlD = 0;
    const auto first = GlobalHotKey::create(49, 2048, [&optionSpace] { ++optionSpace; });
    const auto second = GlobalHotKey::create(2, 4096, [&controlD] { ++controlD; });
    ASSERT_TRUE(first && second);
    service.press(second->identifier());
    runPostedCalls();
    EXPECT_EQ(optionSpace, 0);
    EXPECT_EQ(controlD, 1);
}

TEST_F(GlobalHotKeyDispatch, PressReportedOffTheMainThreadIsCalledOnIt) {
    QThread* calledOn = nullptr;
    const auto hotKey =
        GlobalHotKey::create(49, 2048, [&calledOn] { calledOn = QThread::currentThread(); });
    ASSERT_TRUE(hotKey);
    std::thread reporter([&] { service.press(hotKey->identifier()); });
    // Joining first makes sure that the press has been reported before the event loop turns.
    reporter.join();
    runPostedCalls();
    EXPECT_EQ(calledOn, QCoreApplication::instance()->thread());
}

TEST_F(GlobalHotKeyDispatch, RefusedRegistrationYieldsNothingAndLeavesNoCallback) {
    service.taken.insert({49, 2048});
    int presses = 0;
    // Starts as the opposite answer, so heldElsewhere below can only have been written by create.
    HotKeyRegistration answer = HotKeyRegistration::registered;
    EXPECT_EQ(GlobalHotKey::create(
                  49, 2048, [&presses] { ++presses; }, &answer),
              nullptr);
    EXPECT_EQ(answer, HotKeyRegistration::heldElsewhere);
    const uint32_t spent = service.lastIdentifier;
    // The identifier was handed to the service but never became a hot key, so a press of it must
    // find no callback.
    service.press(spent);
    runPostedCalls();
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(service.grabs.empty());

    const auto other = GlobalHotKey::create(49, 4096, [] {});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->identifier(), spent + 1);
}

TEST_F(GlobalHotKeyDispatch, UnregisterReleasesOnceAndDropsLatePresses) {
    int presses = 0;
    const auto hotKey = GlobalHotKey::create(49, 2048, [&presses] { ++presses; });
    ASSERT_TRUE(hotKey);
    const uint32_t identifier = hotKey->identifier();
    // A press already reported when the registration goes away.
    service.press(identifier);
    hotKey->unregister();
    // The second call must do nothing, hence one release in the count and not two.
    hotKey->unregister();
    service.press(identifier);
    runPostedCalls();
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(hotKey->isRegistered());
    EXPECT_EQ(service.unregisterCount, 1);
    EXPECT_TRUE(service.grabs.empty());
}

TEST_F(GlobalHotKeyDispatch, CallbackMayUnregisterItsOwnHotKey) {
    // Declared ahead of create because the callback needs the pointer that create returns. Presses
    // are posted, so the callback can't run before the assignment.
    std::unique_ptr<GlobalHotKey> hotKey;
    int presses = 0;
    hotKey = GlobalHotKey::create(49, 2048, [&] {
        ++presses;
        hotKey->unregister();
    });
    ASSERT_TRUE(hotKey);
    service.press(hotKey->identifier());
    // Both presses are queued before the turn. The first one's callback unregisters, so the second
    // is dropped and the count stays at 1.
    service.press(hotKey->identifier());
    runPostedCalls();
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(hotKey->isRegistered());
}

TEST_F(GlobalHotKeyDispatch, DiscardingARegistrationReleasesIt) {
    // The returned pointer dies at the end of this statement, so the release must come from the
    // destructor.
    GlobalHotKey::create(49, 2048, [] {});
    EXPECT_EQ(service.unregisterCount, 1);
    EXPECT_TRUE(service.grabs.empty());
}

TEST(GlobalHotKeyWithoutService, EveryRegistrationIsRefused) {
    GlobalHotKey::setPlatformService(nullptr);
    EXPECT_EQ(GlobalHotKey::create(49, 2048, [] {}), nullptr);
}

TEST(GlobalHotKeyWithoutService, SaysWhatTheDesktopOffersInsteadWhenTheAppKnows) {
    GlobalHotKey::setPlatformService(nullptr);
    EXPECT_EQ(GlobalHotKey::unavailableReason(),
              QStringLiteral("Global shortcuts aren't available in this session."));
    GlobalHotKey::setUnavailableReason(QStringLiteral("Bind a key to \"tolvan toggle\"."));
    EXPECT_EQ(GlobalHotKey::unavailableReason(),
              QStringLiteral("Bind a key to \"tolvan toggle\"."));
    // A null string brings the built-in text back. It also keeps this static setting from reaching
    // tests that run later.
    GlobalHotKey::setUnavailableReason(QString());
    EXPECT_EQ(GlobalHotKey::unavailableReason(),
              QStringLiteral("Global shortcuts aren't available in this session."));
}

} // namespace
