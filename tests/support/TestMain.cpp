// Test entry: GUI tests need a QApplication, and no test may ever open a
// window on a real display, so the offscreen platform is the default.
#include <QApplication>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <chrono>
#include <thread>

namespace {

// On an X server (QT_QPA_PLATFORM=xcb) every test is its own process. An X
// server resets when its last client leaves and refuses connections while it
// does; a test starting just then would fail to start. This connects with a
// few retries and keeps the connection until the application has its own, so
// the server cannot reset in between. Null on other platforms or when no
// connection comes about (the application then reports it).
xcb_connection_t *HoldXServer()
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        return nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(connection))
            return connection;
        xcb_disconnect(connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUARVEX_SOURCE_DIR"))
        qputenv("QUARVEX_SOURCE_DIR", QUARVEX_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QUARVEX_BIN_DIR"))
        qputenv("QUARVEX_BIN_DIR", QUARVEX_TEST_BIN_DIR);
    xcb_connection_t *held = HoldXServer();
    QApplication app(argc, argv);
    if (held)
        xcb_disconnect(held);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
