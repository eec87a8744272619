// Test entry: GUI tests need a QApplication, and no test may ever open a
// window on a real display, so the offscreen platform is the default.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUARVEX_SOURCE_DIR"))
        qputenv("QUARVEX_SOURCE_DIR", QUARVEX_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QUARVEX_BIN_DIR"))
        qputenv("QUARVEX_BIN_DIR", QUARVEX_TEST_BIN_DIR);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
