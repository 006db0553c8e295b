// A card's "Copied" confirmation: how long it lasts, and that copying again does not stretch it.
#include "Views/CopiedIndicator.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

constexpr int kDuration = 600;

TEST(CopiedIndicatorTest, LastsItsDurationFromTheFirstCopy) {
    CopiedIndicator indicator;
    EXPECT_EQ(indicator.duration(), 1500);
    indicator.setDuration(kDuration);
    QSignalSpy changes(&indicator, &CopiedIndicator::justCopiedChanged);
    QElapsedTimer clock;

    clock.start();
    indicator.setJustCopied(true);
    QTest::qWait(kDuration / 2);
    // Copying again while it shows.
    indicator.setJustCopied(true);
    EXPECT_TRUE(indicator.justCopied());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !indicator.justCopied(); }, 5000));
    EXPECT_GE(clock.elapsed(), kDuration);
    // Had the second copy restarted it, it would have lasted at least half as long again.
    EXPECT_LT(clock.elapsed(), kDuration * 3 / 2);
    EXPECT_EQ(changes.count(), 2);
}

TEST(CopiedIndicatorTest, ACopyAfterItEndedShowsItAgain) {
    CopiedIndicator indicator;
    indicator.setDuration(100);

    indicator.setJustCopied(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !indicator.justCopied(); }, 5000));
    indicator.setJustCopied(true);

    EXPECT_TRUE(indicator.justCopied());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !indicator.justCopied(); }, 5000));
}

TEST(CopiedIndicatorTest, EndedEarlyItDoesNotEndAFollowingOneEarly) {
    CopiedIndicator indicator;
    indicator.setDuration(kDuration);

    indicator.setJustCopied(true);
    QTest::qWait(kDuration / 2);
    indicator.setJustCopied(false);
    indicator.setJustCopied(true);
    QTest::qWait(kDuration * 2 / 3);

    EXPECT_TRUE(indicator.justCopied());
}

} // namespace
} // namespace tolvan
