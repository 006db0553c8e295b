// The last word as Tolvan quits with transcripts nothing could keep: they are shown to copy, and
// the dialog returns once the user has seen them.
#include "Views/LostTranscriptsDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

TEST(LostTranscriptsDialog, ShowsEveryTextToCopyAndReturnsWhenDismissed) {
    QString shownText;
    QString shownDetails;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownDetails = box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });

    showTranscriptsWouldBeLost({QStringLiteral("First take."), QStringLiteral("Second take.")});

    EXPECT_TRUE(shownText.contains(QStringLiteral("Copy them now"))) << shownText.toStdString();
    EXPECT_EQ(shownDetails, QStringLiteral("First take.\n\nSecond take."));
}

} // namespace
} // namespace tolvan

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
