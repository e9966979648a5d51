#include <QCoreApplication>

#include <gtest/gtest.h>

// The tests run inside a Qt application so that coroutines, signals and
// translators behave as in the client.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
