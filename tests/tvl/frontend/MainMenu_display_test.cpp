// The main menu in a real window over the runtime tree, driven through the frame pump's events,
// read back from the frame shown.
#include "app/Compositor.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "dialogs/ModalBackdrop.h"
#include "frontend/MainMenuScene.h"
#include "ui/Component.h"
#include "ui/CoolMenu.h"

#include "support/DialogScript.h"
#include "support/Display.h"
#include "support/GameWindow.h"
#include "support/TestWindow.h"

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using kv::test::DialogScript;

constexpr int videoOptionsRow = 5;

// A 1024 x 768 window over the runtime tree with the game's assets, the menu scene in it, the
// input faked (the pointer rests in the title bar) and the menu's sounds silent.
class MainMenuDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(gametest::openGameWindow(1024, 768));
        fake.emplace();
        savedSound = kv::playMenuSound;
        kv::playMenuSound = [](kv::Audio::SoundNumber) {};
        scene.emplace();
    }
    void TearDown() override
    {
        scene.reset();
        fake.reset();
        if (savedSound)
            kv::playMenuSound = savedSound;
        gametest::endGameState();
        kv::test::closeTestWindow();
    }
    // One frame of the scene, dt seconds long, kept as the frames after a tick are.
    void frame(float dt)
    {
        scene->update(dt);
        scene->draw(dt);
        kv::pollerTicked = true;
        kv::displayFrame(0);
    }
    // Enter opens Video Options; in its dialog's third tick, step runs (it may read the frame
    // shown) and Escape closes it. The frames pass no time, so the menu behind stays as it was.
    // False when the dialog never opened.
    bool throughVideoOptions(const std::function<void()>& step)
    {
        DialogScript script;
        script.press(1, sf::Keyboard::Enter);
        bool done = false;
        int dialogTicks = 0;
        script.every(2, 300, [&](DialogScript& s) {
            if (!done && kv::modalDialogRunning && ++dialogTicks == 3) {
                step();
                done = true;
                s.pressNow(sf::Keyboard::Escape);
            }
        });
        while (!done && script.tick() < 300)
            frame(0);
        return done;
    }

    std::optional<kv::test::FakeInput> fake;
    std::optional<tvl::MainMenuScene> scene;
    void (*savedSound)(kv::Audio::SoundNumber) = nullptr;
};

// A window opened 0.1 s after the cursor came to its row, while the hint still slides in from
// the right edge: beneath the window the footer shows the hint whole where it rests, as the
// menu would show it a moment later, dimmed; not cut off at the view's edge.
TEST_F(MainMenuDisplay, AWindowOpenedWhileTheHintSlidesInShowsTheFooterWholeBeneathIt)
{
    scene->mainMenu.select(videoOptionsRow);
    frame(1.0f);
    ASSERT_FALSE(scene->mainMenu.hintSliding());
    const sf::Image rest = kv::test::shownFrame();

    scene->mainMenu.select(videoOptionsRow - 1);
    scene->mainMenu.select(videoOptionsRow); // the hint slides in again from the right edge
    frame(0.1f);
    ASSERT_TRUE(scene->mainMenu.hintSliding());
    std::optional<sf::Image> beneath;
    ASSERT_TRUE(throughVideoOptions([&] { beneath = kv::test::shownFrame(); })) << "Video Options did not open";

    // The hint's line, right of the footer's big icon to the view's edge.
    const unsigned top = unsigned(768 - kv::componentLineSpacing() - 4);
    int hintPixels = 0, wrong = 0;
    const sf::Color shade = kv::backdropShade;
    const auto dimmed = [&](sf::Uint8 c, sf::Uint8 s) { return sf::Uint8((c * (255 - shade.a) + s * shade.a) / 255); };
    for (unsigned y = top; y < 768; y++)
        for (unsigned x = 104; x < 1024; x++) {
            const sf::Color c = rest.getPixel(x, y);
            hintPixels += c.r > 240 && c.g > 240 && c.b > 240;
            const sf::Color want(dimmed(c.r, shade.r), dimmed(c.g, shade.g), dimmed(c.b, shade.b));
            wrong += !kv::test::near(beneath->getPixel(x, y), want, 4);
        }
    EXPECT_GT(hintPixels, 50) << "the hint's white text where it rests";
    EXPECT_EQ(wrong, 0) << "pixels of the hint's line beneath the window unlike the menu's at rest, dimmed";
    if (wrong != 0) {
        rest.saveToFile(std::string(TVL_GAME_DIR "/../") + "menu-rest.png");
        beneath->saveToFile(std::string(TVL_GAME_DIR "/../") + "menu-beneath-window.png");
    }
}

// The pointer moved over the window (to press its buttons, say) and was left resting over a
// row of the menu behind: when the window goes, that row is not selected; Enter acts on the row
// the keys chose. The pointer's next move selects as ever.
TEST_F(MainMenuDisplay, APointerLeftOverARowByAWindowSelectsNothingWhenTheMenuComesBack)
{
    const sf::Vector2f row = scene->mainMenu.items[3].background.getPosition() + sf::Vector2f(20, 10);
    scene->mainMenu.select(videoOptionsRow);
    frame(0);
    ASSERT_TRUE(throughVideoOptions([&] { kv::test::FakeInput::pointer = sf::Vector2i(row); }))
        << "Video Options did not open";
    for (int i = 0; i < 3; i++)
        frame(0);
    EXPECT_EQ(scene->mainMenu.hovered, 3);
    EXPECT_EQ(scene->mainMenu.current, videoOptionsRow);

    kv::test::FakeInput::pointer += sf::Vector2i(2, 0);
    frame(0);
    EXPECT_EQ(scene->mainMenu.current, 3);
}

} // namespace
