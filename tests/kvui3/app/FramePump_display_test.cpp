#include "app/FramePump.h"
#include "core/Framework.h"
#include "platform/MessageBox.h"
#include "platform/Signals.h"
#include "support/Display.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>

using namespace kv;

// A quit signal takes the close road at the next frame: the on-quit callbacks run and the
// program exits with code 0, without the windowed question and without coming back.
TEST(FramePumpDisplay, QuitSignalsTakeTheCloseRoadAtTheNextFrame)
{
    REQUIRE_DISPLAY();
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                createWindow(sf::VideoMode(64, 64), "quit signal test");
                displayWindowed = true;
                setYesNoHook([](const std::string&, const std::string&) -> bool { std::exit(4); });
                registerOnQuitCallback([] { std::fputs("on-quit ran\n", stderr); });
                std::signal(signal, SIG_DFL); // a test run in the background starts with SIGINT ignored
                installQuitSignalHandlers();
                std::raise(signal);
                std::fputs("still running\n", stderr);
                pumpFrame();
                std::fputs("came back\n", stderr);
                std::exit(3);
            },
            testing::ExitedWithCode(0), "still running\n(.*\n)?on-quit ran");
    }
}

// A window destroyed by another client ends the program on the close road (the on-quit
// callbacks run, code 0), where Xlib's own handler would exit with code 1; so does the server
// cutting the program's connection (XKillClient, as xkill does).
TEST(FramePumpDisplay, AWindowDestroyedOrADisplayLostTakesTheCloseRoad)
{
    REQUIRE_DISPLAY();
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    for (bool cutConnection : {false, true}) {
        SCOPED_TRACE(cutConnection ? "connection cut" : "window destroyed");
        EXPECT_EXIT(
            {
                takeCloseRoadOnDisplayLoss();
                createWindow(sf::VideoMode(64, 64), "window loss test");
                registerOnQuitCallback([] { std::fputs("on-quit ran\n", stderr); });
                Display* other = XOpenDisplay(nullptr);
                const auto window = static_cast<Window>(renderWindow->getSystemHandle());
                if (cutConnection)
                    XKillClient(other, window);
                else
                    XDestroyWindow(other, window);
                XCloseDisplay(other);
                for (int frame = 0; frame < 600; frame++) {
                    renderWindow->clear();
                    renderWindow->display();
                    pumpFrame();
                }
                std::fputs("came back\n", stderr);
                std::exit(3);
            },
            testing::ExitedWithCode(0), cutConnection ? "connection to the display was lost.*on-quit ran"
                                                      : "the window was destroyed.*on-quit ran");
    }
}
