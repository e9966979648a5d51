#include <QGuiApplication>

#include <gtest/gtest.h>

// The sign-in screen's tests run in a GUI application on the offscreen
// platform, also when the test list is read.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
