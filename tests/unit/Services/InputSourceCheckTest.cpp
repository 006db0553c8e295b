/*
 * Takes an InputSourceCheck through four requests in a row and compares the value each one returns
 * with the status kept afterwards. The fake behind it hands out queued answers front to back, one
 * per check, so the order of the queue fixes the order of the expectations.
 */
#include "Services/InputSourceCheck.h"

#include "Services/PlatformInputSources.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <deque>

using tolvan::InputSourceCheck;
using tolvan::MicrophoneCheck;
using Status = tolvan::InputSourceCheck::Status;

namespace {

// Answers after a turn of the event loop, as a sound server would.
class FakeInputSources final : public tolvan::PlatformInputSources {
public:
    QCoro::Task<MicrophoneCheck> check() override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        // Calling front() on an empty deque is undefined, so a test must queue at least one answer
        // for each check it triggers.
        const MicrophoneCheck answer = answers.front();
        answers.pop_front();
        co_return answer;
    }

    std::deque<MicrophoneCheck> answers;
};

TEST(InputSourceCheckTest, AsksEveryTimeAndKeepsTheLatestAnswerForTheRun) {
    FakeInputSources access;
    access.answers = {MicrophoneCheck::available, MicrophoneCheck::noInput,
                      MicrophoneCheck::noSoundServer, MicrophoneCheck::available};
    InputSourceCheck inputCheck(access);
    EXPECT_EQ(inputCheck.lastAnswer(), Status::notDetermined);

    QCoro::Task<MicrophoneCheck> first = inputCheck.request();
    // The fake's timer needs a running event loop, which waitFor below provides, so the request is
    // still pending here.
    EXPECT_EQ(inputCheck.lastAnswer(), Status::notDetermined) << "before the answer";
    EXPECT_EQ(QCoro::waitFor(first), MicrophoneCheck::available);
    EXPECT_EQ(inputCheck.lastAnswer(), Status::available);

    EXPECT_EQ(QCoro::waitFor(inputCheck.request()), MicrophoneCheck::noInput);
    EXPECT_EQ(inputCheck.lastAnswer(), Status::noInput);

    EXPECT_EQ(QCoro::waitFor(inputCheck.request()), MicrophoneCheck::noSoundServer);
    EXPECT_EQ(inputCheck.lastAnswer(), Status::noSoundServer);

    EXPECT_EQ(QCoro::waitFor(inputCheck.request()), MicrophoneCheck::available);
    EXPECT_EQ(inputCheck.lastAnswer(), Status::available);
    // Four answers used up by four requests: an answer reused from an earlier request would leave
    // one in the queue.
    EXPECT_TRUE(access.answers.empty());
}

} // namespace
