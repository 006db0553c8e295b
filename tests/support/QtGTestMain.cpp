// GoogleTest entry for tests of Qt objects: signals, timers and deferred deletes need an
// application object and an event loop to exist.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
