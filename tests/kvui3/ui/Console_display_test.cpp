/*
 * Draws the console through the real frame path into an off-screen 1024x768 texture, then checks
 * the pixels: the panel lies under the title bar with the edit line below it, the panel's face is
 * dark grey, and the newest line fills the bottom row. Lines, focus, component ids, consoleDrawn
 * and the window are shared state, so the test clears them again at its end.
 */
#include "app/Compositor.h"
#include "core/Framework.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "support/Display.h"
#include "ui/Console.h"

#include "support/UiTestSupport.h"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// The console in a real window with its fonts: the dark panel, the lines in their colours.
TEST(ConsoleDisplay, DrawsTheWindowAndTheNewestLinesAtTheBottom)
{
    REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(test::openWidgetWindow());
    test::FakeInput fake;
    resetComponentIds();
    ASSERT_TRUE(createConsole());
    Console::takeFocus();
    clearConsoleLines();
    // The plain lines are passed in black, but the check on the row above the red one expects the
    // console's own grey, not black.
    for (int i = 0; i < 100; ++i)
        Console::addLine(sf::Color(0, 0, 0, 255), "plain line " + std::to_string(i));
    Console::addLine(sf::Color(255, 0, 0, 255), "RED RED RED RED RED RED");
    consoleWidgets->consoleEdit.edit.text = "giveitem all";

    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(1024, 768));
    const test::DisplayTarget onScreen(screen);
    getRenderLayer(layerDisplay, true)->clear(sf::Color::Black);
    // pollerTicked is raised only around the edit's update and lowered right after, so nothing
    // later in this frame sees a tick.
    pollerTicked = true;
    consoleWidgets->consoleEdit.update();
    pollerTicked = false;
    Console::draw();
    EXPECT_TRUE(consoleDrawn);
    // displayFrame ends the frame, and the check on consoleDrawn further down depends on that.
    displayFrame(1);
    screen.display();
    const sf::Image image = screen.getTexture().copyToImage();
    // The test fails if the picture cannot be written one level above TVL_GAME_DIR.
    ASSERT_TRUE(image.saveToFile(TVL_GAME_DIR "/../console_display_test.png"));

    BevelPanel& panel = consoleWidgets->consoleLinePanel;
    const sf::Vector2f at = panel.getPosition(), size = panel.getSize();
    // This is the same place consoleLayout gives the panel: x 10, and y 5 below the title bar,
    // which starts 5 from the top.
    EXPECT_EQ(at, sf::Vector2f(10, 5 + Form::titleBarHeight() + 5));
    EXPECT_EQ(consoleWidgets->consoleEdit.getPosition().y, at.y + size.y);
    // The panel's face where no text lies: its top-left inside the inset.
    EXPECT_EQ(image.getPixel(static_cast<unsigned>(at.x + 3), static_cast<unsigned>(at.y + 3)),
              sf::Color(32, 32, 32, 255));
    // The newest line (red) sits in the last row, plain lines above it in the console's grey.
    const float row = monoFont->getLineSpacing(consoleTextSize) + 2;
    // Counts the matching pixels in a band one row high, from 6 units inside the panel's left edge
    // to 300.
    const auto countIn = [&](float top, auto match) {
        int n = 0;
        for (unsigned y = static_cast<unsigned>(top); y < static_cast<unsigned>(top + row); ++y)
            for (unsigned x = static_cast<unsigned>(at.x + 6); x < static_cast<unsigned>(at.x + 300); ++x)
                n += match(image.getPixel(x, y));
        return n;
    };
    // The text area starts 6 inside the panel and is its height less 12, so the last row starts
    // one row above that area's bottom; with a 600 high panel and 20 high rows that is at.y + 574.
    const float lastRow = at.y + 6 + (size.y - 12) - row;
    EXPECT_GT(countIn(lastRow, [](sf::Color c) { return c.r > 150 && c.g < 60; }), 20);
    EXPECT_GT(countIn(lastRow - row, [](sf::Color c) { return c.r > 120 && c.r == c.g && c.g == c.b; }), 20);
    EXPECT_FALSE(consoleDrawn) << "the frame's end clears it";

    // Cleanup undoes the shared state that the next test would otherwise inherit.
    clearConsoleLines();
    consoleDrawn = false;
    renderWindow->close();
    resetComponentIds();
}

} // namespace
