#include "core/Framework.h"
#include "core/FrameUpdate.h"
#include "app/Compositor.h"
#include "core/Messages.h"
#include "core/Theme.h"
#include "graphics/RenderLayers.h"
#include "support/Display.h"
#include "support/TestWindow.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "dialogs/ModalBackdrop.h"
#include "ui/CoolMenu.h"
#include "ui/Hints.h"

#include <SFML/Graphics.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>
#include <unistd.h>

using namespace kv;

namespace {

constexpr unsigned side = 64;

class CompositorDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(test::openBareWindow(side, side, "compositor test"));
        imguiEnabled = false;
        showFPS = false;
        messageList.clear(); // what an earlier test printed is not part of the picture
        hints.clear();
        initRenderLayers();
    }
    void TearDown() override
    {
        test::closeTestWindow();
    }

    static void fill(RenderLayerId id, sf::FloatRect rect, sf::Color colour)
    {
        sf::RectangleShape shape({rect.width, rect.height});
        shape.setPosition(rect.left, rect.top);
        shape.setFillColor(colour);
        getRenderLayer(id)->draw(shape);
    }
};

// A colour on each of the display, world, UI and additive UI-lighting layers, read back in
// the order the compositor stacks them.
TEST_F(CompositorDisplay, LayersStackInTheirFixedOrder)
{
    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(side, side));
    const test::DisplayTarget onScreen(screen);
    getRenderLayer(layerUILighting, true)->clear(sf::Color::Black);

    // Drawn top layer first: the order of drawing must not matter.
    fill(layerUILighting, {48, 0, 16, 64}, sf::Color(0, 0, 100));
    fill(layerUI, {0, 0, 32, 64}, sf::Color::Green);
    fill(layerGround, {0, 0, 64, 32}, sf::Color::Blue);
    fill(layerDisplay, {0, 0, 64, 64}, sf::Color::Red);
    displayFrame(7);

    screen.display();
    sf::Image image = screen.getTexture().copyToImage();
    EXPECT_EQ(image.getPixel(10, 10), sf::Color::Green);           // UI over world
    EXPECT_EQ(image.getPixel(40, 10), sf::Color::Blue);            // world over display
    EXPECT_EQ(image.getPixel(40, 40), sf::Color::Red);             // display alone
    EXPECT_EQ(image.getPixel(56, 40), sf::Color(255, 0, 100));     // added light
    EXPECT_EQ(image.getPixel(56, 10), sf::Color(0, 0, 255));       // added, saturated

    // Composed layers are emptied for the next frame.
    EXPECT_TRUE(getRenderLayer(layerGround, true)->records.empty());
    EXPECT_FALSE(getRenderLayer(layerUI, true)->drawnTo);
    EXPECT_FALSE(getRenderLayer(layerUILighting, true)->drawnTo);
}

TEST_F(CompositorDisplay, ScreenshotHoldsTheUserInterface)
{
    testsupport::TempDir dir;
    dir.enter();
    resizeLayerTextures();
    fill(layerDisplay, {0, 0, 64, 64}, sf::Color::Black);
    fill(layerUI, {0, 0, 64, 64}, sf::Color::Green);
    screenshotRequested = true;
    const uint32_t frame = frameNumber;
    displayFrame(1);
    EXPECT_EQ(frameNumber, frame + 1);
    EXPECT_FALSE(screenshotRequested);
    EXPECT_FALSE(getRenderLayer(layerUI, true)->drawnTo);

    std::filesystem::path shot;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("screenshot_", 0) == 0)
            shot = entry.path();
    ASSERT_FALSE(shot.empty());
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(shot.string()));
    EXPECT_EQ(image.getSize(), sf::Vector2u(side, side));
    EXPECT_EQ(image.getPixel(32, 32), sf::Color::Green);
}

// Saved is said once and only for a whole file; a file the disk could not take (empty or cut)
// is reported as an error and removed.
TEST_F(CompositorDisplay, ScreenshotThatCannotBeWrittenIsReportedAndRemoved)
{
    struct Case {
        const char* what;
        std::optional<rlim_t> fileSizeLimit; // bytes the disk takes; none: all
    };
    const Case cases[] = {{"room on the disk", std::nullopt}, {"empty file", 0}, {"cut file", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        dir.enter();
        messageList.clear();
        {
            // The limit would cut a captured log as well: the message list tells what was said.
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.fileSizeLimit)
                limit.emplace(*c.fileSizeLimit);
            takeScreenshot();
        }

        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            files.push_back(entry.path().filename().string());
        std::vector<std::string> shown;
        for (const MessageEntry& entry : messageList)
            shown.push_back(entry.text);
        if (!c.fileSizeLimit) {
            ASSERT_EQ(files.size(), 1u);
            EXPECT_EQ(shown, std::vector<std::string>{"Saved screenshot to " + files[0]});
        } else {
            EXPECT_TRUE(files.empty()) << files[0];
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].rfind("Unable to save screenshot to screenshot_", 0), 0u) << shown[0];
            EXPECT_EQ(messageList[0].colour, theme.clMessageError);
        }
    }
}

} // namespace

// A translucent UI colour over the display blends once, not twice.
TEST_F(CompositorDisplay, TranslucentInterfaceBlendsOnce)
{
    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(side, side));
    const test::DisplayTarget onScreen(screen);
    fill(layerDisplay, {0, 0, 64, 64}, sf::Color(20, 24, 32));
    fill(layerUI, {0, 0, 64, 64}, sf::Color(151, 151, 151, 160));
    displayFrame(7);
    screen.display();
    sf::Color c = screen.getTexture().copyToImage().getPixel(10, 10);
    // 151 * 160/255 + 20 * 95/255 = 102.2
    EXPECT_NEAR(c.r, 102, 2);
    EXPECT_NEAR(c.b, 107, 2);
}

// The world composed ahead of the interface (composeWorld) lets the interface drawn after it go
// straight onto the display: the picture is the one the UI layer's texture gives, within
// rounding, translucent and overlapping parts included, and the texture is left alone. An
// interface drawn before it stays in the texture, over the world as ever.
TEST_F(CompositorDisplay, InterfaceDrawnAfterTheComposedWorldShowsAsThroughItsLayer)
{
    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(side, side));
    const test::DisplayTarget onScreen(screen);
    RenderLayer& ui = *getRenderLayer(layerUI, true);
    const auto frame = [&](bool early, bool interfaceFirst) {
        fill(layerDisplay, {0, 0, 64, 64}, sf::Color(20, 24, 32));
        fill(layerGround, {0, 0, 64, 32}, sf::Color::Blue);
        if (interfaceFirst)
            fill(layerUI, {0, 0, 24, 64}, sf::Color::Green); // beneath what follows
        if (early) {
            composeWorld(7);
            EXPECT_EQ(ui.drawTarget() == &screen, !interfaceFirst);
        }
        fill(layerUI, {16, 0, 32, 64}, sf::Color(151, 151, 151, 160));
        fill(layerUI, {32, 16, 32, 32}, sf::Color(200, 40, 90, 100));
        fill(layerUI, {40, 40, 8, 8}, sf::Color::White);
        displayFrame(7);
        EXPECT_FALSE(worldComposed);
        EXPECT_EQ(ui.drawTarget(), ui.renderTexture()); // the next frame goes through the texture
        screen.display();
        return screen.getTexture().copyToImage();
    };
    for (const bool interfaceFirst : {false, true}) {
        SCOPED_TRACE(interfaceFirst ? "an interface drawn before" : "all the interface after");
        const sf::Image through = frame(false, interfaceFirst);
        const sf::Image straight = frame(true, interfaceFirst);
        EXPECT_TRUE(getRenderLayer(layerGround, true)->records.empty());
        int differing = 0;
        for (unsigned y = 0; y < side; ++y)
            for (unsigned x = 0; x < side; ++x) {
                const sf::Color a = through.getPixel(x, y), b = straight.getPixel(x, y);
                differing += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(straight.getPixel(44, 44), sf::Color::White);
        EXPECT_EQ(straight.getPixel(4, 10), interfaceFirst ? sf::Color::Green : sf::Color::Blue);
        const sf::Color translucent = straight.getPixel(20, 40); // 151 * 160/255 + (0 or 20) * 95/255
        EXPECT_NEAR(translucent.r, interfaceFirst ? 95 : 102, 2);
    }
}

// The kept frame is the window's picture the right way up, without the hints drawn after it:
// the first at a size is read back by hand, the ones after it copied inside the GL.
TEST_F(CompositorDisplay, TheKeptFrameIsTheShownPictureReadBackOrCopied)
{
    const sf::Color colours[][2] = {{sf::Color::Red, sf::Color::Blue}, {sf::Color::Green, sf::Color::Yellow}};
    // A test process of its own starts with no kept frame; one shared with other tests may have
    // kept one at this size already, and then both frames are copies.
    const bool fresh = lastShownFrame().getSize() != renderWindow->getSize();
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 && fresh ? "read back" : "copied");
        pollerTicked = frame > 0 || !fresh; // the first frame at a size is kept whether or not it ticked
        fill(layerDisplay, {0, 0, 64, 64}, sf::Color::Black);
        fill(layerDisplay, {0, 0, 16, 16}, colours[frame][0]);   // top left
        fill(layerDisplay, {48, 40, 16, 24}, colours[frame][1]); // bottom right
        hints.push_back({"hint", {20, 20}, sf::Color::White, sf::Color::White});
        displayFrame(1);
        hints.clear();
        const sf::Image kept = lastShownFrame().copyToImage();
        ASSERT_EQ(kept.getSize(), sf::Vector2u(side, side));
        EXPECT_EQ(kept.getPixel(4, 4), colours[frame][0]);
        EXPECT_EQ(kept.getPixel(60, 60), colours[frame][1]);
        EXPECT_EQ(kept.getPixel(30, 4), sf::Color::Black);
        EXPECT_EQ(kept.getPixel(4, 60), sf::Color::Black);
        EXPECT_EQ(kept.getPixel(24, 26), sf::Color::Black) << "the hint is drawn after the frame is kept";
    }
    pollerTicked = false;
}

// A picture kept for a window's backdrop without being shown: the kept frame holds what was
// drawn, interface and all, and the layers are spent, so the next frame holds only its own.
TEST_F(CompositorDisplay, AFrameKeptUnshownHoldsWhatWasDrawnAndLeavesNothingBehind)
{
    fill(layerDisplay, {0, 0, 64, 64}, sf::Color::Black);
    fill(layerUI, {0, 0, 16, 16}, sf::Color::Red);
    composeWorld(0);
    fill(layerUI, {48, 48, 16, 16}, sf::Color::Green); // straight onto the display
    const uint32_t frame = frameNumber;
    keepDrawnFrame();
    EXPECT_EQ(frameNumber, frame) << "no frame shown";
    EXPECT_FALSE(worldComposed);
    const sf::Image kept = lastShownFrame().copyToImage();
    ASSERT_EQ(kept.getSize(), sf::Vector2u(side, side));
    EXPECT_EQ(kept.getPixel(4, 4), sf::Color::Red);
    EXPECT_EQ(kept.getPixel(60, 60), sf::Color::Green);
    EXPECT_EQ(kept.getPixel(30, 30), sf::Color::Black);

    pollerTicked = true;
    fill(layerDisplay, {0, 0, 64, 64}, sf::Color::Blue);
    displayFrame(1);
    pollerTicked = false;
    const sf::Image next = lastShownFrame().copyToImage();
    EXPECT_EQ(next.getPixel(4, 4), sf::Color::Blue);
    EXPECT_EQ(next.getPixel(60, 60), sf::Color::Blue);
}

namespace {

// The frame-rate text at its widest, over a menu: clear of the footer bar's texts (the address
// and the credits at its right) and inside the view, and so in a dialog over the menu; in a
// loop with a picture of its own (a game) it is back in the corner.
TEST(CompositorMenuDisplay, TheFrameRateStandsClearOfTheMenusFooter)
{
    REQUIRE_DISPLAY();
    for (const sf::Vector2u size : {sf::Vector2u(640, 480), sf::Vector2u(1280, 720)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        ASSERT_NO_FATAL_FAILURE(test::openFrameworkWindow(int(size.x), int(size.y)));
        initFpsText();
        CoolMenu menu;
        menu.create("Menu", "Torvale! 1.0", "https://torvale.example");
        menu.setFooterText("Made by the Torvale! team, with SFML, Dear ImGui, Box2D, DUMB and zlib");
        menu.addItem("Exit Game", 38, "Exit to OS.");
        const auto fpsAfter = [&](bool withMenu) {
            showFPS = true;
            fpsCounter.shownRate = 9999;
            fpsCounter.secondStart = 1e12; // the rate stands however long the frame takes
            if (withMenu)
                menu.draw();
            displayFrame(0);
            showFPS = false;
            fpsCounter = FpsCounter();
            const sf::FloatRect text = fpsText->getGlobalBounds();
            return sf::FloatRect(text.left - 5, text.top - 5, text.width + 10, text.height + 10);
        };
        const sf::FloatRect fps = fpsAfter(true);
        const sf::Vector2f view(size);
        EXPECT_TRUE(fps.left >= 0 && fps.left + fps.width <= view.x && fps.top >= 0 && fps.top + fps.height <= view.y);
        for (Label* label : {&menu.textLabel, &menu.footerTextLabel}) {
            const sf::FloatRect box(label->getPosition(), {label->getWidth(), componentLineSpacing()});
            EXPECT_FALSE(fps.intersects(box)) << label->getText();
        }
        EXPECT_LE(fps.top + fps.height, view.y - coolMenuFooterHeight);
        {
            ModalScope dialog; // over the menu's picture
            EXPECT_EQ(fpsAfter(false), fps);
            NestedLoop game; // a picture of its own
            EXPECT_GT(fpsAfter(false).top, view.y - coolMenuFooterHeight) << "the corner, without the menu";
        }
        EXPECT_EQ(frameFooterHeight, coolMenuFooterHeight);
        frameFooterHeight = 0;
        test::closeTestWindow();
    }
}

} // namespace
