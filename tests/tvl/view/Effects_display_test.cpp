/*
 * Checks the effects draw routines against real pixels: each test fills the shared effects lists,
 * draws through gametest::drawRedirected into a 128 x 128 render texture cleared to a dark blue,
 * and reads the image back. SetUp swaps the smoke, fire and pulse textures for plain white so a
 * drawn pixel carries the particle colour, and fixes the world view at scroll (10, 10) and scale
 * 2, so world point (42, 42) lands on pixel (64, 64). TearDown empties the effects and light
 * queues and puts the view back to scroll 0 and scale 1.5. One test compares drawSmoke's trimmed
 * puffs against full quads drawn by hand, to within one colour step.
 */
#include "support/Display.h"
#include "support/RedirectedDraw.h"
#include "support/TestWindow.h"

#include "assets/GameAssets.h"
#include "core/Framework.h"
#include "core/Settings.h"
#include "graphics/Lights.h"
#include "graphics/RenderLayers.h"
#include "view/Effects.h"
#include "view/WorldView.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Effects drawn into a render texture as the world frame redirects them, probed at known pixels.
class EffectsDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(kv::test::openTestWindow(640, 480));
        // A white texture times a white particle colour gives exactly white, so the probes can
        // compare pixels for equality.
        sf::Image white;
        white.create(16, 16, sf::Color::White);
        tvl::GameTextures& textures = tvl::gameTextures;
        for (sf::Texture* t : {&*textures.smokeTexture, &*textures.fireTexture, &*textures.pulseTexture})
            ASSERT_TRUE(t->loadFromImage(white));
        tvl::clearEffects();
        kv::clearLightQueues();
        // World x maps to (x - 10) x 2 in the target: 42 becomes 64, the target's centre.
        tvl::worldView.scroll = {10.0f, 10.0f};
        tvl::worldView.worldRenderScale = 2.0f;
        ASSERT_TRUE(target.create(size, size));
    }
    void TearDown() override
    {
        tvl::clearEffects();
        kv::clearLightQueues();
        tvl::worldView.scroll = {0.0f, 0.0f};
        tvl::worldView.worldRenderScale = 1.5f;
    }

    template <typename Draw>
    sf::Image drawInto(Draw draw)
    {
        return gametest::drawRedirected(target, background, draw);
    }

    // 128 pixels square, so 64 is the centre where puffAt42 lands.
    static constexpr unsigned size = 128;
    // Opaque and unlike any effect colour, so an untouched pixel compares equal to it.
    const sf::Color background{0, 0, 128, 255};
    sf::RenderTexture target;
};

// An 8 x 8 puff at world (42, 42): scroll 10 and scale 2 put it at 56 .. 72 of the target.
template <typename Particle>
Particle puffAt42()
{
    Particle p;
    p.position = {42.0f, 42.0f};
    p.size = {8.0f, 8.0f};
    p.colour = sf::Color::White;
    // Delay 0 lets the particle draw without an update first.
    p.delay = 0;
    return p;
}

TEST_F(EffectsDisplay, PuffsAreDrawnAtTheirPlaceRelativeToTheScrollAndScaled)
{
    tvl::effects.smokeParticles.push_back(puffAt42<tvl::SmokeParticle>());
    tvl::SmokeParticle waiting = puffAt42<tvl::SmokeParticle>();
    waiting.position = {20.0f, 20.0f};
    waiting.delay = 1; // not updated yet: not drawn
    tvl::effects.smokeParticles.push_back(waiting);
    const sf::Image image = drawInto([] { tvl::drawSmoke(); });
    // The 8-unit puff is 16 pixels at scale 2, spanning 56 .. 72; 57, 64 and 71 lie inside it, 54
    // and 74 just outside.
    for (unsigned at : {57u, 64u, 71u})
        EXPECT_EQ(image.getPixel(at, 64), sf::Color::White) << at;
    for (unsigned at : {54u, 74u})
        EXPECT_EQ(image.getPixel(at, 64), background) << at;
    // Had the waiting puff drawn, (20 - 10) x 2 = 20 would have put it here.
    EXPECT_EQ(image.getPixel(20, 20), background);
}

TEST_F(EffectsDisplay, FireQueuesItsLightAndDebrisLightsTheDarkInWindowPixels)
{
    // A fixed random source makes the fire spawn repeatable; it is put back before the assertions
    // so a failing ASSERT cannot leave it fixed.
    tvl::effects.effectRandom = [] { return 1; };
    // Height 12 is 10 or more, which fireLayerForHeight maps to layerAir.
    tvl::spawnFire({42.0f, 42.0f}, {.height = 12.0f, .size = {8.0f, 8.0f}});
    tvl::updateFire(0.0f);
    tvl::effects.debrisParticles.push_back(puffAt42<tvl::DebrisParticle>());
    const sf::Image image = drawInto([] {
        tvl::drawFire();
        tvl::drawDebris();
    });
    tvl::effects.effectRandom = std::rand;
    EXPECT_NE(image.getPixel(64, 64), background);

    ASSERT_EQ(kv::queuedLights(kv::layerAir).size(), 1u);
    // The queued light is in target pixels: (42 - 10) x 2 = 64 on each axis.
    EXPECT_EQ(kv::queuedLights(kv::layerAir)[0].position, sf::Vector2f(64.0f, 64.0f));
    const auto effects = kv::queuedLightEffects(kv::lightEffectGroup);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FALSE(effects[0].onLightEffects);
    // An opaque puff shows whole: its quad as two triangles.
    ASSERT_EQ(effects[0].vertices.getVertexCount(), 6u);
    // The debris puff's first corner: (42 - 4 - 10) x 2 = 56.
    EXPECT_EQ(effects[0].vertices[0].position, sf::Vector2f(56.0f, 56.0f));
}

TEST_F(EffectsDisplay, PuffsCutToWhatCanShowLookAsTheirWholeQuads)
{
    // A soft round texture, clear at its corners, mipmapped as the game's puff textures are.
    sf::Image soft;
    soft.create(64, 64);
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x) {
            // Distance from the texture centre in half-textures, so 1 is the inscribed circle's
            // edge.
            const float d = std::hypot((x + 0.5f - 32) / 32, (y + 0.5f - 32) / 32);
            // Alpha falls as (1 - d) squared and is 0 from d = 1 outwards, leaving the corners
            // clear; the centre texel has d of about 0.02 and alpha about 245.
            const float a = std::max(0.0f, 1.0f - d);
            soft.setPixel(x, y, sf::Color(255, 220, 160, static_cast<sf::Uint8>(255 * a * a)));
        }
    ASSERT_TRUE(tvl::gameTextures.smokeTexture->loadFromImage(soft));
    tvl::gameTextures.smokeTexture->setSmooth(true);
    tvl::gameTextures.smokeTexture->setRepeated(true);
    ASSERT_TRUE(tvl::gameTextures.smokeTexture->generateMipmap());

    // Faint and strong, drawn smaller and larger than the texture, turned.
    const struct {
        sf::Vector2f at;
        float side, rotation;
        sf::Uint8 alpha;
    } puffs[] = {{{30, 30}, 50, 0.3f, 12}, {{45, 40}, 6, 1.1f, 40}, {{40, 52}, 30, 2.0f, 255},
                 {{55, 30}, 18, 0.0f, 3}, {{35, 60}, 60, 0.8f, 90}};
    for (const auto& p : puffs) {
        tvl::SmokeParticle& puff = tvl::effects.smokeParticles.emplace_back(puffAt42<tvl::SmokeParticle>());
        puff.position = p.at;
        puff.size = {p.side, p.side};
        puff.rotation = p.rotation;
        puff.colour.a = p.alpha;
    }
    const sf::Image cut = drawInto([] { tvl::drawSmoke(); });
    const sf::Image whole = drawInto([&] {
        for (const auto& p : puffs) {
            sf::Vertex quad[4];
            const float c = std::cos(p.rotation), s = std::sin(p.rotation), h = p.side / 2;
            const sf::Vector2f corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            for (int i = 0; i < 4; ++i) {
                const sf::Vector2f turned(corners[i].x * c - corners[i].y * s, corners[i].x * s + corners[i].y * c);
                // The same world-to-target mapping as drawSmoke, with texture coordinates spanning
                // the whole 64 x 64 texture.
                quad[i] = sf::Vertex((p.at + turned - tvl::worldView.scroll) * tvl::worldView.worldRenderScale,
                                     sf::Color(255, 255, 255, p.alpha),
                                     {corners[i].x < 0 ? 0.0f : 64.0f, corners[i].y < 0 ? 0.0f : 64.0f});
            }
            sf::RenderStates states(sf::BlendAlpha);
            states.texture = &*tvl::gameTextures.smokeTexture;
            target.draw(quad, 4, sf::Quads, states);
        }
    });
    // The largest difference in any colour channel over every pixel; 1 allows for rounding in the
    // blend.
    int worst = 0;
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x) {
            const sf::Color a = cut.getPixel(x, y), b = whole.getPixel(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 1);
    // The alpha-255 puff at (40, 52) is centred on (60, 84) with a 30-pixel half-side, so (64, 84)
    // is inside it.
    EXPECT_NE(cut.getPixel(64, 84), background); // the strong puff shows
}

} // namespace
