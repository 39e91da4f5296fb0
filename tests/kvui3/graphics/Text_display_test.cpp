/*
 * Checks text measuring and drawing against a real window. It covers digitsWidth and textWidth,
 * how drawTextf cuts a long result and what it leaves in sharedText, and whether the ImGui fonts
 * built by Text::init carry letters beyond Latin-1. The fixture opens a 64 × 64 bare window, turns
 * ImGui off, then calls initRenderLayers and Text::init in that order, and it closes the window
 * after each test. The ImGui test closes that window and opens a larger one. It then starts
 * ImGui::SFML and sets imguiEnabled before calling Text::init again, and expects imguiLargeFont to
 * be set afterwards.
 */
#include "core/Framework.h"
#include "graphics/ImGuiBackend.h"
#include "graphics/Text.h"
#include "graphics/RenderLayers.h"
#include "support/Display.h"
#include "support/TestWindow.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <utility>
#include <unistd.h>

using namespace kv;

namespace {

class TextDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(test::openBareWindow(64, 64, "text test"));
        // Kept false so Text::init runs here without an ImGui context; the ImGui test below sets
        // it true before its own Text::init.
        imguiEnabled = false;
        initRenderLayers();
        ASSERT_TRUE(Text::init());
    }
    void TearDown() override
    {
        test::closeTestWindow();
    }
};

TEST_F(TextDisplay, DigitsWidthMeasuresZeros)
{
    // digitsWidth(font, size, n) must equal the width of n zeros: 8 gives the width of "00000000",
    // 0 gives 0, and a negative count such as -3 gives the width of an empty string.
    const float eight = digitsWidth(*mediumFont, 24, 8);
    EXPECT_GT(eight, 0);
    EXPECT_FLOAT_EQ(eight, textWidth(*mediumFont, 24, "00000000"));
    EXPECT_GT(eight, digitsWidth(*mediumFont, 24, 4));
    EXPECT_FLOAT_EQ(digitsWidth(*mediumFont, 24, 0), 0);
    EXPECT_FLOAT_EQ(digitsWidth(*mediumFont, 24, -3), textWidth(*mediumFont, 24, ""));
    // The same string at 36 px must measure wider than at 18 px, so the size argument is really
    // used.
    EXPECT_GT(textWidth(*standardFont, 36, "Torvale!"), textWidth(*standardFont, 18, "Torvale!"));
}

TEST_F(TextDisplay, FormattedTextIsCutNotOverrun)
{
    // drawnTo is the flag checked below: clear() resets it, and any draw into the layer sets it.
    RenderLayer& ui = *getRenderLayer(layerUI, true);
    resizeLayerTextures();
    ui.clear(sf::Color::Transparent);
    // The format "%s" is not empty, so the call draws even though its result is an empty string.
    drawTextf(layerUI, 0, 0, sf::Color::White, "%s", "");
    EXPECT_TRUE(ui.drawnTo); // an empty result still draws (an empty format does not)
    ui.clear(sf::Color::Transparent);
    const char* empty = "";
    // An empty format draws nothing, and the layer stays untouched.
    drawTextf(layerUI, 0, 0, sf::Color::White, empty, 0);
    EXPECT_FALSE(ui.drawnTo);

    // A 5000-letter name makes the formatted result far longer than what is kept: sharedText ends
    // up holding 1023 characters.
    const std::string name(5000, 'x');
    drawTextf(layerUI, 2, 3, sf::Color::Yellow, "Player %s joined", name.c_str());
    EXPECT_TRUE(ui.drawnTo);
    // drawTextf fills the one shared sf::Text: the given position and colour, with standardFont at
    // 18 px when no font or size is passed.
    EXPECT_EQ(sharedText->getString().getSize(), 1023u);
    EXPECT_EQ(sharedText->getPosition(), sf::Vector2f(2, 3));
    EXPECT_EQ(sharedText->getFillColor(), sf::Color::Yellow);
    EXPECT_EQ(sharedText->getFont(), &*standardFont);
    EXPECT_EQ(sharedText->getCharacterSize(), 18u);
}

// A name beyond Latin-1 is drawn by ImGui with its own letters, in the 18 px font and in the
// game-over title's 50 px one, not as "?" for each letter its atlas lacks.
TEST_F(TextDisplay, ImGuiDrawsNamesBeyondLatin1)
{
    // The fixture's 64 × 64 window is too small for the 380 × 140 ImGui window placed at (10, 10),
    // so a 400 × 160 one replaces it.
    test::closeTestWindow();
    ASSERT_NO_FATAL_FAILURE(test::openBareWindow(400, 160, "imgui glyphs test"));
    initRenderLayers();
    // With false, ImGui::SFML loads no default font, so every ImGui font comes from Text::init.
    ASSERT_TRUE(ImGui::SFML::Init(*renderWindow, false));
    // The destructor also runs when an ASSERT below leaves early. It shuts ImGui down and resets
    // the globals so later tests do not start with ImGui on or with a dangling font pointer.
    struct Stopped {
        ~Stopped()
        {
            ImGui::SFML::Shutdown();
            imguiEnabled = false;
            imguiLargeFont = nullptr;
        }
    } stopped;
    // No ini file is read or written for this run.
    ImGui::GetIO().IniFilename = nullptr;
    imguiEnabled = true;
    // Cleared first, so the check after Text::init proves that init set it.
    imguiLargeFont = nullptr;
    ASSERT_TRUE(Text::init());
    ASSERT_NE(imguiLargeFont, nullptr);

    // Each name and what a font without its letters shows.
    const std::pair<const char*, const char*> names[] = {
        {"Čeněk", "?en?k"}, {"Ωμέγα", "?????"}, {"Жанна", "?????"}, {"Ngọc", "Ng?c"}};
    // Renders one frame with the text twice, in the default 18 px font and then in imguiLargeFont.
    // The frame is copied into an image before display(), while the window still holds it.
    const auto drawn = [](const char* text) {
        ImGui::SFML::Update(*renderWindow, sf::seconds(1.0f / 60.0f));
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(380, 140));
        ImGui::Begin("Names", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::TextUnformatted(text);
        ImGui::PushFont(imguiLargeFont);
        ImGui::TextUnformatted(text);
        ImGui::PopFont();
        ImGui::End();
        renderWindow->clear(sf::Color::Black);
        ImGui::SFML::Render(*renderWindow);
        sf::Texture shot;
        shot.create(renderWindow->getSize().x, renderWindow->getSize().y);
        shot.update(*renderWindow);
        renderWindow->display();
        return shot.copyToImage();
    };
    // Counts the pixels that differ between a and b in the rows from top up to, but not including,
    // bottom, across the full width.
    const auto differing = [](const sf::Image& a, const sf::Image& b, unsigned top, unsigned bottom) {
        int count = 0;
        for (unsigned y = top; y < bottom; ++y)
            for (unsigned x = 0; x < a.getSize().x; ++x)
                count += a.getPixel(x, y) != b.getPixel(x, y);
        return count;
    };
    // A font missing the letters would draw the name exactly like its "?" form, so few differing
    // pixels would mean the glyphs were absent.
    for (const auto& [name, fallback] : names) {
        SCOPED_TRACE(name);
        const sf::Image image = drawn(name), unknown = drawn(fallback);
        // The 18 px line, then the 50 px one.
        EXPECT_GT(differing(image, unknown, 10, 34), 20);
        EXPECT_GT(differing(image, unknown, 34, 100), 60);
    }
    const ImFont* standard = ImGui::GetIO().FontDefault;
    // FindGlyphNoFallback gives nullptr for an absent glyph instead of the fallback one; every
    // code point listed is above 0xFF, so none of them is Latin-1.
    for (ImWchar letter : {ImWchar(0x10C), ImWchar(0x11B), ImWchar(0x3A9), ImWchar(0x416), ImWchar(0x1EA0)}) {
        EXPECT_NE(standard->FindGlyphNoFallback(letter), nullptr) << letter;
        EXPECT_NE(imguiLargeFont->FindGlyphNoFallback(letter), nullptr) << letter;
    }
    // The atlas stays one texture of a sensible size.
    EXPECT_LE(ImGui::GetIO().Fonts->TexWidth, 2048);
    EXPECT_LE(ImGui::GetIO().Fonts->TexHeight, 2048);
}

} // namespace
