#include "app/Compositor.h"
#include "app/FramePump.h"
#include "app/NestedLoop.h"
#include "core/Framework.h"
#include "core/Keyboard.h"
#include "core/Scene.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "support/Display.h"
#include "support/ShownFrame.h"
#include "support/TestWindow.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace kv;

namespace {

class NestedLoopDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(test::openBareWindow(64, 64, "nested loop test"));
        initRenderLayers();
        resizeLayerTextures();
    }
    void TearDown() override
    {
        while (clipDepth() > 0)
            endClipRect();
        test::closeTestWindow();
    }
};

TEST_F(NestedLoopDisplay, LeavingPutsBackTheCallersFrameStateSpendsTheTicksInputAndZeroesItsFrameTime)
{
    Keyboard::pressedKeys = {sf::Keyboard::A};
    typedText = "ab";
    mouseWheelDelta = 2;
    currentDrawOffset = {3, 4};
    currentDrawScale = {2, 2};
    textOutlineThickness = 1;
    textOutlineColour = sf::Color::Red;
    beginClipRect(getRenderLayer(layerUI, true), {0, 0}, {32, 32}, false);
    cursorGrabbed = false;
    frameTime = 0.25f;
    SceneManager::zeroDtNextFrame = false;
    modalDialogRunning = true; // a dialog's loop, inside which a game runs
    worldComposed = true;      // ... that had composed its world when the loop opened
    {
        NestedLoop scope;
        EXPECT_FALSE(modalDialogRunning) << "the nested loop's frames are not the dialog's";
        EXPECT_FALSE(worldComposed) << "the nested loop's frames compose their own world";
        Keyboard::pressedKeys = {sf::Keyboard::B, sf::Keyboard::C};
        typedText = "xyz";
        mouseWheelDelta = -1;
        currentDrawOffset = {0, 0};
        currentDrawScale = {1, 1};
        textOutlineThickness = 0;
        textOutlineColour = sf::Color::Black;
        beginClipRect(getRenderLayer(layerUI, true), {8, 8}, {8, 8}, false);
        beginClipRect(getRenderLayer(layerUI, true), {8, 8}, {4, 4}, false);
        cursorGrabbed = true;
        frameTime = 0.5f;
    }
    EXPECT_TRUE(Keyboard::pressedKeys.empty());
    EXPECT_TRUE(typedText.empty());
    EXPECT_EQ(mouseWheelDelta, 0);
    EXPECT_EQ(currentDrawOffset, sf::Vector2f(3, 4));
    EXPECT_EQ(currentDrawScale, sf::Vector2f(2, 2));
    EXPECT_EQ(textOutlineThickness, 1);
    EXPECT_EQ(textOutlineColour, sf::Color::Red);
    EXPECT_EQ(clipDepth(), 1);
    EXPECT_FALSE(cursorGrabbed);
    EXPECT_EQ(frameTime, 0);
    EXPECT_TRUE(SceneManager::zeroDtNextFrame);
    EXPECT_TRUE(modalDialogRunning);
    EXPECT_TRUE(worldComposed);
    modalDialogRunning = false;
    worldComposed = false;
    currentDrawOffset = {0, 0};
    currentDrawScale = {1, 1};
    textOutlineThickness = 0;
    textOutlineColour = sf::Color::Black;
    SceneManager::zeroDtNextFrame = false;
}

// Ends the frame as one that follows a tick, which the compositor keeps as the picture shown.
void showFrame()
{
    pollerTicked = true;
    displayFrame(0);
}

void fill(RenderLayerId id, sf::Vector2f at, sf::Vector2f size, sf::Color colour)
{
    sf::RectangleShape rect(size);
    rect.setPosition(at);
    rect.setFillColor(colour);
    getRenderLayer(id, true)->draw(rect);
}

// A dialog opened after the caller composed its world (the world straight on the display, the
// interface after it) shows its frames over that frame's back buffer. The caller's frame, ended
// after the dialog closed, would show the dialog's old picture with only the rest of the
// caller's interface on it: it is not shown, and the caller's next frame shows all of it.
TEST_F(NestedLoopDisplay, AFrameThatANestedLoopDrewOverIsNotShownHalfDrawn)
{
    const sf::Color world(200, 0, 0), dialog(0, 200, 0), interface(0, 0, 200);
    const auto callerFrameUpToTheDialog = [&] {
        fill(layerDisplay, {0, 0}, {64, 64}, world);
        composeWorld(0);
    };
    callerFrameUpToTheDialog();
    {
        NestedLoop dialogLoop;
        for (int i = 0; i < 2; ++i) {
            fill(layerDisplay, {0, 0}, {64, 64}, dialog);
            showFrame();
        }
    }
    fill(layerUI, {0, 0}, {16, 16}, interface);
    showFrame();
    sf::Image shown = test::shownFrame();
    EXPECT_EQ(shown.getPixel(8, 8), dialog) << "the dialog's picture with the caller's interface on it";
    EXPECT_EQ(shown.getPixel(40, 40), dialog);

    callerFrameUpToTheDialog();
    fill(layerUI, {0, 0}, {16, 16}, interface);
    showFrame();
    shown = test::shownFrame();
    EXPECT_EQ(shown.getPixel(8, 8), interface);
    EXPECT_EQ(shown.getPixel(40, 40), world);

    // A second dialog opened before the caller's frame ends shows its first frame; the caller's
    // frame is still not shown.
    const sf::Color second(200, 200, 0);
    callerFrameUpToTheDialog();
    {
        NestedLoop dialogLoop;
        fill(layerDisplay, {0, 0}, {64, 64}, dialog);
        showFrame();
    }
    {
        NestedLoop secondLoop;
        fill(layerDisplay, {0, 0}, {64, 64}, second);
        showFrame();
        EXPECT_EQ(test::shownFrame().getPixel(40, 40), second) << "the second dialog's first frame";
    }
    fill(layerUI, {0, 0}, {16, 16}, interface);
    showFrame();
    EXPECT_EQ(test::shownFrame().getPixel(8, 8), second) << "the caller's half-drawn frame";
}

// Closing the window inside a wait ends the program as in the main loop: the on-quit callbacks
// run and it exits with code 0, without coming back to the wait's caller.
TEST_F(NestedLoopDisplay, ClosingTheWindowInsideTakesTheCloseRoad)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            displayWindowed = false; // no question asked
            registerOnQuitCallback([] { std::fputs("on-quit ran\n", stderr); });
            int passes = 0;
            pumpWhile(
                [&] {
                    if (++passes == 2) {
                        sf::Event closed {};
                        closed.type = sf::Event::Closed;
                        handleEvent(closed);
                    }
                    return true;
                },
                5.0f);
            std::fputs("came back\n", stderr);
            std::exit(3);
        },
        testing::ExitedWithCode(0), "on-quit ran");
}

} // namespace
