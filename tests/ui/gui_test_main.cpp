#include <QGuiApplication>

#include <gtest/gtest.h>

// The user interface's tests need a GUI application (windows, fonts); they
// run on the offscreen platform.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
