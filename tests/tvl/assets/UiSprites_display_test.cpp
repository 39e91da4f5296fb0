#include "support/Display.h"
#include "support/GameWindow.h"

#include "assets/GameAssets.h"

#include <gtest/gtest.h>

namespace {

// Each name is the rectangle of UI.png it shows, centred on its origin, and the very sprite
// the numbered one is, so either way of reaching it draws the same thing.
TEST(UiSpritesDisplay, EachNameIsItsNumberedSpriteAndRectangle)
{
    REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(gametest::openGameWindow(640, 480));
    struct Case {
        const char* name;
        kv::sfSprite& named;
        kv::sfSprite& numbered;
        sf::IntRect rect;
    };
    const Case cases[] = {
        {"paused picture", tvl::pausedPictureSprite(), *tvl::gameTextures.uiSprite0, {0, 0, 300, 100}},
        {"HUD arrow", tvl::hudArrowSprite(), *tvl::gameTextures.uiSprite1, {0, 128, 64, 64}},
        {"HUD target marker", tvl::hudTargetMarkerSprite(), *tvl::gameTextures.uiSprite2, {0, 196, 32, 32}},
        {"menu carousel arrow", tvl::menuCarouselArrowSprite(), *tvl::gameTextures.uiSprite3, {128, 128, 256, 256}},
        {"menu back button", tvl::menuBackButtonSprite(), *tvl::gameTextures.uiSprite4, {0, 256, 65, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(&c.named, &c.numbered);
        EXPECT_EQ(c.named.getTexture(), &*tvl::gameTextures.uiTexture);
        EXPECT_EQ(c.named.getTextureRect(), c.rect);
        EXPECT_EQ(c.named.getOrigin(), sf::Vector2f(c.rect.width / 2.0f, c.rect.height / 2.0f));
    }
}

} // namespace
