#include "Services/MicPermission.h"

#include "Services/PlatformMicrophoneAccess.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <deque>

using tolvan::MicPermission;
using Status = tolvan::MicPermission::Status;

namespace {

// Answers after a turn of the event loop, as a sound server would.
class FakeMicrophoneAccess final : public tolvan::PlatformMicrophoneAccess {
public:
    QCoro::Task<bool> mayRecord() override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        const bool answer = answers.front();
        answers.pop_front();
        co_return answer;
    }

    std::deque<bool> answers;
};

TEST(MicPermissionTest, AsksEveryTimeAndKeepsTheLatestAnswerForTheRun) {
    FakeMicrophoneAccess access;
    access.answers = {true, false, true};
    MicPermission permission(access);
    EXPECT_EQ(permission.authorizationStatus(), Status::notDetermined);

    QCoro::Task<bool> first = permission.request();
    EXPECT_EQ(permission.authorizationStatus(), Status::notDetermined) << "before the answer";
    EXPECT_TRUE(QCoro::waitFor(first));
    EXPECT_EQ(permission.authorizationStatus(), Status::authorized);

    EXPECT_FALSE(QCoro::waitFor(permission.request()));
    EXPECT_EQ(permission.authorizationStatus(), Status::denied);

    EXPECT_TRUE(QCoro::waitFor(permission.request()));
    EXPECT_EQ(permission.authorizationStatus(), Status::authorized);
    EXPECT_TRUE(access.answers.empty());
}

} // namespace
