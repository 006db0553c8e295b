/*
 * Follows a MicPermission from its undetermined state through success, two kinds of failure and
 * success again. Each request returns the raw check result, while authorizationStatus reports it
 * in its own terms: available becomes authorized. The scripted fake supplies the results in queue
 * order.
 */
#include "Services/MicPermission.h"

#include "Services/PlatformMicrophoneAccess.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <deque>

using tolvan::MicPermission;
using tolvan::MicrophoneCheck;
using Status = tolvan::MicPermission::Status;

namespace {

// Answers after a turn of the event loop, as a sound server would.
class FakeMicrophoneAccess final : public tolvan::PlatformMicrophoneAccess {
public:
    QCoro::Task<MicrophoneCheck> check() override {
        // Suspending here is what leaves a window in which the request has started but has no
        // answer yet.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        const MicrophoneCheck answer = answers.front();
        answers.pop_front();
        co_return answer;
    }

    std::deque<MicrophoneCheck> answers;
};

TEST(MicPermissionTest, AsksEveryTimeAndKeepsTheLatestAnswerForTheRun) {
    FakeMicrophoneAccess access;
    access.answers = {MicrophoneCheck::available, MicrophoneCheck::noInput,
                      MicrophoneCheck::noSoundServer, MicrophoneCheck::available};
    MicPermission permission(access);
    EXPECT_EQ(permission.authorizationStatus(), Status::notDetermined);

    // The task is kept in a variable so the status can be read before waitFor runs the event loop.
    QCoro::Task<MicrophoneCheck> first = permission.request();
    EXPECT_EQ(permission.authorizationStatus(), Status::notDetermined) << "before the answer";
    EXPECT_EQ(QCoro::waitFor(first), MicrophoneCheck::available);
    EXPECT_EQ(permission.authorizationStatus(), Status::authorized);

    EXPECT_EQ(QCoro::waitFor(permission.request()), MicrophoneCheck::noInput);
    EXPECT_EQ(permission.authorizationStatus(), Status::noInput);

    EXPECT_EQ(QCoro::waitFor(permission.request()), MicrophoneCheck::noSoundServer);
    EXPECT_EQ(permission.authorizationStatus(), Status::noSoundServer);

    // A success after two failures shows that no failure sticks: the status goes from
    // noSoundServer back to authorized.
    EXPECT_EQ(QCoro::waitFor(permission.request()), MicrophoneCheck::available);
    EXPECT_EQ(permission.authorizationStatus(), Status::authorized);
    EXPECT_TRUE(access.answers.empty());
}

} // namespace
