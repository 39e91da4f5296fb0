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

#include <SFML/Window/Keyboard.hpp>

#include <gtest/gtest.h>

#include <optional>

namespace {

using kv::test::DialogScript;

constexpr int videoOptionsRow = 5;

// A window opened 0.1 s after the cursor came to its row, while the hint still slides in from
// the right edge: beneath the window the footer shows the hint whole where it rests, as the
// menu would show it a moment later, dimmed; not cut off at the view's edge.
TEST(MainMenuDisplay, AWindowOpenedWhileTheHintSlidesInShowsTheFooterWholeBeneathIt)
{
    REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(gametest::openGameWindow(1024, 768));
    kv::test::FakeInput fake; // the pointer rests in the title bar
    const auto savedSound = kv::playMenuSound;
    kv::playMenuSound = [](kv::Audio::SoundNumber) {};
    {
        tvl::MainMenuScene scene;
        const auto frame = [&](float dt) {
            scene.update(dt);
            scene.draw(dt);
            kv::pollerTicked = true; // the compositor keeps the frames that follow a tick
            kv::displayFrame(0);
        };
        scene.mainMenu.select(videoOptionsRow);
        frame(1.0f);
        ASSERT_FALSE(scene.mainMenu.hintSliding());
        const sf::Image rest = kv::test::shownFrame();

        scene.mainMenu.select(videoOptionsRow - 1);
        scene.mainMenu.select(videoOptionsRow); // the hint slides in again from the right edge
        frame(0.1f);
        ASSERT_TRUE(scene.mainMenu.hintSliding());

        // Enter opens Video Options; once its dialog has shown frames, the frame is read and
        // Escape closes it. The frames pass no time, so the menu behind stays as it was.
        DialogScript script;
        script.press(1, sf::Keyboard::Enter);
        std::optional<sf::Image> beneath;
        int dialogTicks = 0;
        script.every(2, 300, [&](DialogScript& s) {
            if (!beneath && kv::modalDialogRunning && ++dialogTicks == 3) {
                beneath = kv::test::shownFrame();
                s.pressNow(sf::Keyboard::Escape);
            }
        });
        while (!beneath && script.tick() < 300)
            frame(0);
        ASSERT_TRUE(beneath) << "Video Options did not open";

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
    kv::playMenuSound = savedSound;
    gametest::endGameState();
    kv::renderWindow->close();
}

} // namespace
