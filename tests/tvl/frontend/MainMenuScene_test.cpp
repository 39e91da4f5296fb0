#include "frontend/MainMenuScene.h"

#include "support/Contrast.h"

#include <gtest/gtest.h>

namespace {

// The Game Setup panel's texts against the panel, hovered or not, over the darkest and the
// brightest picture beneath it (the map's preview or the dimmed menu): at least the 4.5 to 1
// that normal-sized text needs to read.
TEST(SetupPanelColours, EveryTextReadsOverAnyPicture)
{
    for (const bool hovered : {false, true})
        for (const sf::Color picture : {sf::Color::Black, sf::Color::White}) {
            const tvl::SetupPanelColours c = tvl::setupPanelColours(hovered);
            const sf::Color back = testsupport::over(c.back, picture);
            const char* under = picture == sf::Color::Black ? "black" : "white";
            EXPECT_GE(testsupport::contrastRatio(testsupport::over(c.text, back), back), 4.5)
                << "text, hovered " << hovered << ", over " << under;
            EXPECT_GE(testsupport::contrastRatio(testsupport::over(c.heading, back), back), 4.5)
                << "heading, hovered " << hovered << ", over " << under;
        }
}

} // namespace
