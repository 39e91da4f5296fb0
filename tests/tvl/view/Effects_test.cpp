// The effect families without a window: caps and eviction, fire layers, puff ageing, debris
// growth, refusals and relay, the rules' smoke and debris events made into particles, wildlife
// sizes and lifetimes, plant placement, fading and sway.
#include "support/SimFixture.h"

#include "assets/Particles.h"
#include "core/FrameUpdate.h"
#include "sim/GameEvents.h"
#include "sim/ProgramState.h"
#include "view/Effects.h"
#include "view/EventEffects.h"
#include "view/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace tvl;

namespace {

// Unsound inputs for the refusal and clamping cases below.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
// The same names are set on the definitions in SetUp, and the index maps are keyed by these
// hashes.
const uint32_t birdId = kv::hashName("Bird.ini");
const uint32_t grassId = kv::hashName("Grass.ini");

// Installed as effects.effectRandom; the tests expect a result of 1 never to skip a skippable
// spawn.
int neverSkip()
{
    return 1;
}
// With a result of 0, families that may skip drop the request, as the cap test below expects.
int alwaysSkip()
{
    return 0;
}

class EffectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        gametest::resetSimState();
        clearEffects();
        clearParticleDefinitions();
        effects.effectRandom = neverSkip;
        // The seed feeds the seeded wildlife sizes; WildlifeSizeFollowsThePlace changes it to get
        // another size.
        program.loadedMap.mapNoiseSeed = 1234;
        // No wind keeps plants from swaying while other fields are checked.
        program.loadedMap.windSpeed = 0.0f;
        savedView = worldView.scroll;
        worldView.scroll = {0.0f, 0.0f};
        worldView.pixelSize = {600, 450};
        worldView.worldRenderScale = 1.5f; // the view shows (0, 0, 400, 300)
        kv::pollerTicked = false;
        // Saved because the wildlife test sets its own tick length; TearDown restores it.
        savedTick = kv::pollerTickSeconds;

        WildlifeDefinition bird;
        kv::HashedName::set(bird.id, "Bird.ini");
        bird.minScale = 1.0f;
        // Scale 1 .. 3 on the 20 x 10 frame gives widths 20 .. 60, as the size test checks.
        bird.maxScale = 3.0f;
        bird.uniformScale = false;
        // Equal bounds make every bird live exactly 10 seconds, so the near bird's lifetime after
        // 0.01 s is 9.99.
        bird.minLifetime = bird.maxLifetime = 10.0f;
        bird.frames = {{sf::IntRect(0, 0, 20, 10), 0.0f}};
        particleDefinitions.wildlifeDefinitions.push_back(bird);
        particleDefinitions.wildlifeDefinitionIndex[birdId] = 0;

        PlantDefinition grass;
        kv::HashedName::set(grass.id, "Grass.ini");
        // The plant test reads its alpha as fade x 0.5 x 255, and the 12-pixel frame height as the
        // plant's height.
        grass.alpha = 0.5f;
        grass.frames = {{sf::IntRect(0, 0, 8, 12), 0.0f}};
        particleDefinitions.plantDefinitions.push_back(grass);
        particleDefinitions.plantDefinitionIndex[grassId] = 0;
    }
    void TearDown() override
    {
        clearEffects();
        clearParticleDefinitions();
        effects.effectRandom = std::rand;
        worldView.scroll = savedView;
        worldView.pixelSize = {0, 0};
        kv::pollerTicked = false;
        kv::pollerTickSeconds = savedTick;
        gametest::endSimState();
    }

    sf::Vector2f savedView;
    float savedTick = 0.0f;
};

void smokeAt(float x)
{
    // Growth 0 keeps the puff's size fixed while it ages.
    spawnSmoke({x, 0.0f}, {.size = {8.0f, 8.0f}, .colour = sf::Color(230, 230, 230, 255), .growth = 0.0f});
}

DebrisFields debrisBurstAt(float x)
{
    // The burst grows by 800 a second from size 4 towards its maximum of 400.
    return {.position = {x, 0.0f},
            .velocity = {1.0f, 0.0f},
            .size = {4.0f, 4.0f},
            .maxSize = {400.0f, 400.0f},
            .colour = {250, 75, 25, 255},
            .growthRate = 800.0f,
            .alphaScale = 0.5f};
}

void debrisAt(float x)
{
    spawnDebris(debrisBurstAt(x));
}

TEST_F(EffectsTest, CappedFamiliesEvictTheOldestAndSkipOnlyWhereTheyMay)
{
    struct Family {
        const char* name;
        size_t cap;
        std::function<void(float)> spawn;
        std::function<size_t()> size;
        std::function<float()> oldestX;
        // Whether alwaysSkip makes this family drop the request.
        bool skips;
    };
    const Family families[] = {
        {"smoke", maxSmokeParticles, smokeAt, [] { return effects.smokeParticles.size(); },
         [] { return effects.smokeParticles.front().position.x; }, true},
        {"fire", maxFireParticles,
         [](float x) { spawnFire({x, 0.0f}, {.size = {16.0f, 16.0f}}); },
         [] { return effects.fireParticles.size(); }, [] { return effects.fireParticles.front().position.x; }, true},
        {"debris", maxDebrisParticles, [](float x) { debrisAt(x); }, [] { return effects.debrisParticles.size(); },
         [] { return effects.debrisParticles.front().position.x; }, false},
        {"wildlife", maxWildlifeParticles,
         [](float x) { spawnWildlife({x, 0.0f}, birdId); },
         [] { return effects.wildlifeParticles.size(); },
         [] { return effects.wildlifeParticles.front().position.x; }, true},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        effects.effectRandom = neverSkip;
        // Spawning cap + 5 at x = 0, 1, ... evicts the first five, so the oldest left is at x = 5.
        for (size_t i = 0; i < f.cap + 5; ++i)
            f.spawn(static_cast<float>(i));
        EXPECT_EQ(f.size(), f.cap);
        EXPECT_EQ(f.oldestX(), 5.0f);
        // A skipped request has made room all the same.
        effects.effectRandom = alwaysSkip;
        // Even a skipped request evicts the oldest, so x = 6 is the new front; debris never skips
        // and refills the freed place.
        f.spawn(-1.0f);
        EXPECT_EQ(f.size(), f.skips ? f.cap - 1 : f.cap);
        EXPECT_EQ(f.oldestX(), 6.0f);
    }
}

TEST_F(EffectsTest, FireLightsTheLayerOfItsHeight)
{
    const struct {
        float height;
        kv::RenderLayerId layer;
    } cases[] = {{25.0f, kv::layerAir},     {10.0f, kv::layerAir},      {9.9f, kv::layerGroundHigh},
                 {2.0f, kv::layerGroundHigh}, {1.9f, kv::layerGround}, {0.0f, kv::layerGround},
                 {-1.0f, kv::layerGroundLow}, {nan, kv::layerGroundLow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(fireLayerForHeight(c.height), c.layer);
    }
    spawnFire({5.0f, 5.0f}, {.height = 2.0f, .size = {16.0f, 16.0f}});
    ASSERT_EQ(effects.fireParticles.size(), 1u);
    const FireParticle& fire = effects.fireParticles[0];
    EXPECT_EQ(fire.layer, kv::layerGroundHigh);
    EXPECT_TRUE(fire.light.enabled);
    EXPECT_EQ(fire.light.colour, fire.colour);
    // The light is one and a half times as wide as the fire, and the spawn sizes the fire between
    // 12 and 16 for a request of 16.
    EXPECT_FLOAT_EQ(fire.light.halfWidth, fire.size.x * 1.5f);
    EXPECT_GE(fire.size.x, 12.0f);
    EXPECT_LT(fire.size.x, 16.0f);
}

TEST_F(EffectsTest, SmokeAgesBySecondsNotByFrames)
{
    for (int framesPerSecond : {30, 60, 1000}) {
        SCOPED_TRACE(framesPerSecond);
        clearEffects();
        smokeAt(0.0f);
        const float dt = 1.0f / static_cast<float>(framesPerSecond);
        // This first update comes before start is read, so the measured span is framesPerSecond
        // updates of dt, one second at any rate.
        updateSmoke(dt);
        ASSERT_EQ(effects.smokeParticles.size(), 1u);
        const float start = effects.smokeParticles[0].life;
        for (int i = 0; i < framesPerSecond; ++i)
            updateSmoke(dt);
        ASSERT_EQ(effects.smokeParticles.size(), 1u);
        // fade 1 becomes 0.8 .. 1.2, and a second takes (1 + u) x fade x 30 of it.
        const float lost = start - effects.smokeParticles[0].life;
        // The bounds follow from the comment above: 30 x 0.8 x 1 = 24 at least and 30 x 1.2 x 2 =
        // 72 at most.
        EXPECT_GE(lost, 24.0f);
        EXPECT_LT(lost, 72.0f);
        // Alpha is life x 0.25, truncated to a byte.
        EXPECT_EQ(effects.smokeParticles[0].colour.a, static_cast<uint8_t>(effects.smokeParticles[0].life * 0.25f));
    }
}

TEST_F(EffectsTest, DebrisGrowsFadesAndGoesAtItsMaximum)
{
    debrisAt(0.0f);
    ASSERT_EQ(effects.debrisParticles.size(), 1u);
    EXPECT_EQ(effects.debrisParticles[0].delay, 1); // not drawn before its first update
    updateDebris(0.1f);
    const DebrisParticle& d = effects.debrisParticles[0];
    EXPECT_EQ(d.delay, 0);
    // Velocity 1 becomes 0.8 .. 1.2 units a second; over 0.1 s at 16 px a unit that is 1.28 ..
    // 1.92 px.
    EXPECT_GE(d.position.x, 0.8f * 1.6f); // 0.8 .. 1.2 of 1 unit a second, 16 px a unit
    EXPECT_LT(d.position.x, 1.2f * 1.6f);
    // Life comes from the size before this update's growth: (1 - 4 / 400) x 256 = 253.44.
    EXPECT_FLOAT_EQ(d.life, (1.0f - 4.0f / 400.0f) * 256.0f);
    EXPECT_EQ(d.colour.a, static_cast<uint8_t>(d.life * 0.5f));
    // 4 + 800 x 0.1 = 84 on each axis.
    EXPECT_FLOAT_EQ(d.size.x, 84.0f);
    EXPECT_FLOAT_EQ(d.size.y, 84.0f);
    // 164, 244, 324, 404: the last is past 400 and ends it.
    for (int i = 0; i < 3; ++i)
        updateDebris(0.1f);
    ASSERT_EQ(effects.debrisParticles.size(), 1u);
    updateDebris(0.1f);
    updateDebris(0.1f);
    EXPECT_TRUE(effects.debrisParticles.empty());
}

TEST_F(EffectsTest, DebrisWithUnsoundValuesIsNeverMadeAndANaNLifeNeverLingers)
{
    const struct {
        const char* name;
        sf::Vector2f position, velocity, size, maxSize;
        float growthRate, alphaScale;
    } refused[] = {
        {"NaN position", {nan, 0}, {0, 0}, {4, 4}, {400, 400}, 800, 0.9f},
        {"infinite velocity", {0, 0}, {inf, 0}, {4, 4}, {400, 400}, 800, 0.9f},
        {"maxSize.x 0", {0, 0}, {0, 0}, {4, 4}, {0, 400}, 800, 0.9f},
        {"maxSize.x negative", {0, 0}, {0, 0}, {4, 4}, {-400, 400}, 800, 0.9f},
        {"negative size", {0, 0}, {0, 0}, {-4, 4}, {400, 400}, 800, 0.9f},
        {"absurd size", {0, 0}, {0, 0}, {4, maxDebrisSize * 2}, {400, 400}, 800, 0.9f},
        {"absurd maxSize", {0, 0}, {0, 0}, {4, 4}, {1e30f, 400}, 800, 0.9f},
        {"NaN growth", {0, 0}, {0, 0}, {4, 4}, {400, 400}, nan, 0.9f},
        {"NaN alpha", {0, 0}, {0, 0}, {4, 4}, {400, 400}, 800, nan},
        // Finite, but the spawn's spread of it overflows: the particle would fly off at infinity.
        {"velocity beyond its spread", {0, 0}, {-3.0738927e38f, 0.04f}, {4, 4}, {400, 400}, 800, 0.9f},
        {"velocity no debris reaches", {0, 0}, {0, 1e6f}, {4, 4}, {400, 400}, 800, 0.9f},
        // Finite, but one long frame of it makes a particle of 1e38 pixels or more.
        {"growth beyond any burst", {0, 0}, {0, 0}, {4, 4}, {400, 400}, 3e38f, 0.9f},
        {"shrinking beyond any burst", {0, 0}, {0, 0}, {4, 4}, {400, 400}, -3e38f, 0.9f},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const DebrisFields burst{.position = c.position,
                                 .velocity = c.velocity,
                                 .size = c.size,
                                 .maxSize = c.maxSize,
                                 .colour = {1, 2, 3, 4},
                                 .growthRate = c.growthRate,
                                 .alphaScale = c.alphaScale};
        // Each case is refused at every step: the soundness check, the report that would queue a
        // network event, and the local spawn.
        EXPECT_FALSE(debrisFieldsSound(burst));
        reportDebrisBurst(burst);
        spawnDebris(burst);
        EXPECT_TRUE(effects.debrisParticles.empty());
        EXPECT_TRUE(game.events.empty());
    }

    // Made some other way: 0 / 0 and a NaN size give a NaN life, which removes them.
    DebrisParticle zero;
    zero.delay = 0;
    zero.size = {0, 0};
    DebrisParticle notANumber = zero;
    notANumber.size = {nan, nan};
    notANumber.maxSize = {400, 400};
    // These bypass spawnDebris, so only updateDebris stands between them and a frame.
    effects.debrisParticles = {zero, notANumber};
    updateDebris(0.016f);
    EXPECT_TRUE(effects.debrisParticles.empty());
}

TEST_F(EffectsTest, ADebrisBurstIsMadeOrAskedForByRole)
{
    const struct {
        const char* name;
        int32_t gameType, role;
        bool relay;
        // made counts particles shown here, events counts Debris events queued on game.events.
        size_t made, events;
    } cases[] = {
        {"single player", SinglePlayerGame, NoNetRole, true, 1, 0},
        {"client, relayed", MultiplayerGame, ClientRole, true, 0, 1},
        {"client, from its server", MultiplayerGame, ClientRole, false, 1, 0},
        {"server, relayed", MultiplayerGame, ServerRole, true, 1, 1},
        {"server, not relayed", MultiplayerGame, ServerRole, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearEffects();
        game.events.clear();
        game.gameType = c.gameType;
        program.netRole = c.role;
        // A client that relays only queues the burst; a server that relays both shows and queues
        // it; one not relayed is shown without being queued.
        reportDebrisBurst(debrisBurstAt(7.0f), c.relay);
        // Debris events in game.events make no particles here, so they remain to be counted below.
        spawnEventEffects(game.events); // as the frame loop shows them
        EXPECT_EQ(effects.debrisParticles.size(), c.made);
        const auto told = std::count_if(game.events.begin(), game.events.end(),
                                        [](const GameEvent& e) { return e.type == GameEventType::Debris; });
        ASSERT_EQ(static_cast<size_t>(told), c.events);
        // Every queued event carries the burst's fields unchanged.
        for (const GameEvent& e : game.events) {
            const DebrisFields& d = e.debris;
            EXPECT_EQ(d.position, sf::Vector2f(7.0f, 0.0f));
            EXPECT_EQ(d.velocity, sf::Vector2f(1.0f, 0.0f));
            EXPECT_EQ(d.size, sf::Vector2f(4.0f, 4.0f));
            EXPECT_EQ(d.maxSize, sf::Vector2f(400.0f, 400.0f));
            EXPECT_EQ(d.colour, Colour(250, 75, 25, 255));
            EXPECT_EQ(d.growthRate, 800.0f);
            EXPECT_EQ(d.alphaScale, 0.5f);
        }
    }
}

TEST_F(EffectsTest, TheRulesSmokeAndDebrisEventsBecomeTheirParticlesFromTheIndexOn)
{
    game.gameType = MultiplayerGame;
    program.netRole = ServerRole; // a shown burst is never told again, whatever the role
    GameEventList events;
    for (float x : {1.0f, 2.0f}) {
        GameEvent smoke;
        smoke.type = GameEventType::Smoke;
        smoke.x = x;
        smoke.y = 3.0f;
        smoke.smoke = {.velocity = {2.0f, 0.0f}, .size = {8.0f, 8.0f}, .colour = {1, 2, 3, 4}, .fade = 2.0f};
        events.push_back(smoke);
    }
    // sound has the default event type and told is a Debris event; neither becomes a particle.
    GameEvent sound, told;
    told.type = GameEventType::Debris;
    events.push_back(sound);
    events.push_back(told);
    GameEvent burst;
    burst.type = GameEventType::DebrisBurst;
    burst.debris = debrisBurstAt(5.0f);
    burst.debris.position.y = 6.0f;
    burst.debris.alphaScale = 0.9f;
    events.push_back(burst);

    // Starting at index 1 skips the first smoke event, so only the puff at x = 2 is made.
    spawnEventEffects(events, 1);
    ASSERT_EQ(effects.smokeParticles.size(), 1u);
    const SmokeParticle& puff = effects.smokeParticles[0];
    EXPECT_EQ(puff.position, sf::Vector2f(2.0f, 3.0f));
    EXPECT_EQ(puff.baseSize, sf::Vector2f(8.0f, 8.0f));
    EXPECT_EQ(puff.colour, sf::Color(1, 2, 3, 4));
    // The event's velocity is spread to 0.8 .. 1.2 of 2; growth and fade are spread the same way
    // around their own bases.
    EXPECT_GE(puff.velocity.x, 0.8f * 2.0f);
    EXPECT_LT(puff.velocity.x, 1.2f * 2.0f);
    EXPECT_GE(puff.growth, 0.7f * 0.3f);
    EXPECT_LT(puff.growth, 1.3f * 0.3f);
    EXPECT_GE(puff.fade, 0.8f * 2.0f);
    // Smoke from events always gets alpha scale 0.25, whatever the event asks.
    EXPECT_EQ(puff.alphaScale, 0.25f);
    ASSERT_EQ(effects.debrisParticles.size(), 1u);
    const DebrisParticle& d = effects.debrisParticles[0];
    EXPECT_EQ(d.position, sf::Vector2f(5.0f, 6.0f));
    EXPECT_EQ(d.maxSize, sf::Vector2f(400.0f, 400.0f));
    EXPECT_EQ(d.colour, sf::Color(250, 75, 25, 255));
    EXPECT_EQ(d.growthRate, 800.0f);
    EXPECT_EQ(d.alphaScale, 0.9f);
    // Showing a burst from an event queues nothing, even on a server.
    EXPECT_TRUE(game.events.empty());
}

TEST_F(EffectsTest, WildlifeSizeFollowsThePlaceAndItsHeadingDoesNot)
{
    // a and b lie in the same unit of x, 100 .. 101, though 850 apart in y; both match the size
    // seeded from x 100 below.
    const sf::Vector2f a(100.2f, 50.0f), b(100.9f, 900.0f), elsewhere(300.0f, 50.0f);
    spawnWildlife(a, birdId);
    spawnWildlife(b, birdId);
    spawnWildlife(elsewhere, birdId);
    ASSERT_EQ(effects.wildlifeParticles.size(), 3u);
    const WildlifeParticle &first = effects.wildlifeParticles[0], &second = effects.wildlifeParticles[1];
    EXPECT_EQ(first.width, second.width);
    EXPECT_EQ(first.height, second.height);
    EXPECT_NE(first.width, effects.wildlifeParticles[2].width);
    EXPECT_GE(first.width, 20.0f);
    EXPECT_LT(first.width, 60.0f);
    EXPECT_EQ(sf::Vector2f(first.width, first.height), seededEffectSize(sf::IntRect(0, 0, 20, 10), 1.0f, 3.0f,
                                                                        false, effectSizeSeed(100.0f, birdId)));
    // Another map seeds another size.
    program.loadedMap.mapNoiseSeed = 99;
    EXPECT_NE(seededEffectSize(sf::IntRect(0, 0, 20, 10), 1.0f, 3.0f, false, effectSizeSeed(100.0f, birdId)).x,
              first.width);
    // Headings are free: of eight spawns at one place, not all face one way.
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        spawnWildlife(a, birdId);
        differs = differs || effects.wildlifeParticles.back().angle != first.angle;
    }
    EXPECT_TRUE(differs);
    // Unknown definitions make nothing.
    spawnWildlife(a, grassId);
    // Grass is not in the wildlife index, so the count stays at 3 + 8.
    EXPECT_EQ(effects.wildlifeParticles.size(), 11u);
    updateWildlife(0.0f);
    EXPECT_EQ(wildlifeCount(birdId), 11);
    EXPECT_EQ(wildlifeCount(grassId), 0);
}

TEST_F(EffectsTest, WildlifeFarAwayFadesOutAndOffScreenGoes)
{
    // The view covers x 0 .. 400: far and near are off screen at different distances, inView is on
    // it.
    const sf::Vector2f far(1300.0f, 150.0f), near(600.0f, 150.0f), inView(200.0f, 150.0f);
    for (const sf::Vector2f& at : {far, near, inView})
        spawnWildlife(at, birdId);
    updateWildlife(0.01f);
    ASSERT_EQ(effects.wildlifeParticles.size(), 3u);
    // The far bird's lifetime is cut to a second at most, so it fades out soon; the near one keeps
    // its 10 s less 0.01.
    EXPECT_LE(effects.wildlifeParticles[0].lifetime, 1.0f);
    EXPECT_NEAR(effects.wildlifeParticles[1].lifetime, 9.99f, 1e-4f);
    EXPECT_GT(effects.wildlifeParticles[0].fade, 0.0f); // still fading in this frame

    // 3 s of input ticks off screen and the near one goes; the one in view stays.
    kv::pollerTicked = true;
    kv::pollerTickSeconds = 1.0f / 30.0f;
    // 89 ticks are about 2.97 s: the far bird's short life is over, the near one is still short of
    // 3 s off screen.
    for (int i = 0; i < 89; ++i)
        updateWildlife(kv::pollerTickSeconds);
    ASSERT_EQ(effects.wildlifeParticles.size(), 2u);
    EXPECT_EQ(effects.wildlifeParticles[0].position, near);
    // Two more ticks take the near bird past 3 s off screen.
    updateWildlife(kv::pollerTickSeconds);
    updateWildlife(kv::pollerTickSeconds);
    ASSERT_EQ(effects.wildlifeParticles.size(), 1u);
    EXPECT_EQ(effects.wildlifeParticles[0].position, inView);
    EXPECT_EQ(effects.wildlifeParticles[0].offscreenTime, 0.0f);
}

TEST_F(EffectsTest, FramesAdvanceByTheirDuration)
{
    const std::vector<ParticleFrame> frames = {{sf::IntRect(), 0.5f}, {sf::IntRect(), 0.25f}, {sf::IntRect(), 0.0f}};
    int16_t frame = 0;
    float frameTime = 0.0f;
    const struct {
        float now;
        int16_t frame;
        float frameTime;
    } steps[] = {{0.4f, 0, 0.0f}, {0.5f, 1, 0.5f}, {0.74f, 1, 0.5f}, {0.75f, 2, 0.75f}, {99.0f, 2, 0.75f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.now);
        advanceEffectFrame(frame, frameTime, frames, s.now);
        EXPECT_EQ(frame, s.frame);
        EXPECT_EQ(frameTime, s.frameTime);
    }
    // The last frame wraps to the first; a single frame never moves.
    const std::vector<ParticleFrame> two = {{sf::IntRect(), 1.0f}, {sf::IntRect(), 1.0f}};
    frame = 1;
    frameTime = 0.0f;
    // The return value tells whether the frame changed.
    EXPECT_TRUE(advanceEffectFrame(frame, frameTime, two, 1.0f));
    EXPECT_EQ(frame, 0);
    EXPECT_FALSE(advanceEffectFrame(frame, frameTime, {two[0]}, 50.0f));
}

TEST_F(EffectsTest, PlantsArePlacedOnTheMapAndFadeInAndOut)
{
    const float width = program.loadedMap.mapWorldSize.x, height = program.loadedMap.mapWorldSize.y;
    // The right and bottom edges themselves count as off the map, as do negative and NaN
    // coordinates.
    for (const sf::Vector2f& outside : {sf::Vector2f(width, 5.0f), sf::Vector2f(-0.5f, 5.0f),
                                        sf::Vector2f(5.0f, height), sf::Vector2f(nan, 5.0f)})
        spawnPlant(outside, grassId);
    const sf::Vector2f top(5.0f, 0.0f);
    spawnPlant(top, birdId); // a creature is no plant
    EXPECT_TRUE(effects.plantParticles.empty());

    spawnPlant(top, grassId);
    ASSERT_EQ(effects.plantParticles.size(), 1u);
    PlantParticle& plant = effects.plantParticles.front();
    EXPECT_EQ(plant.height, 12.0f);
    // The position is raised by half the plant's height: 0 - 12 / 2 = -6.
    EXPECT_EQ(plant.position, sf::Vector2f(5.0f, -6.0f));
    EXPECT_EQ(plant.fade, 0.0f);
    EXPECT_EQ(plant.colour.a, 0);

    updatePlants(0.25f);
    // Fade rises 2 a second, so a quarter second gives 0.5; alpha is then 0.5 x 0.5 x 255,
    // truncated to 63.
    EXPECT_FLOAT_EQ(plant.fade, 0.5f);
    EXPECT_EQ(plant.colour.a, static_cast<uint8_t>(0.5f * 0.5f * 255.0f));
    updatePlants(1.0f);
    // Fade stops at 1 however long the frame.
    EXPECT_EQ(plant.fade, 1.0f);
    plant.fadingOut = true;
    // Fading out falls at the same rate, and the plant stays counted while it fades.
    updatePlants(0.25f);
    EXPECT_FLOAT_EQ(plant.fade, 0.5f);
    EXPECT_EQ(effects.plantCountById[grassId], 1);

    // Full: the next is refused, however good its place.
    effects.plantParticles.resize(maxPlantParticles);
    spawnPlant(top, grassId);
    EXPECT_EQ(effects.plantParticles.size(), maxPlantParticles);
}

TEST_F(EffectsTest, PlantsSwayWithTheWindUpToFullStrength)
{
    const struct {
        float windSpeed, k;
    } cases[] = {{66.0f, 1.0f}, {33.0f, 1.0f}, {16.5f, 0.5f}, {0.0f, 0.0f}, {-10.0f, 0.0f}, {nan, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windSpeed);
        EXPECT_FLOAT_EQ(plantSwayStrength(c.windSpeed), c.k);
    }
    PlantParticle plant;
    plant.swayPhase = 0.9f;
    plant.swayRising = true;
    // The phase moves 20 x strength x dt, is clamped at 1 and turns to fall.
    advanceSwayPhase(plant, 1.0f, 0.01f); // 0.2 a step: past the end, so it turns
    EXPECT_EQ(plant.swayPhase, 1.0f);
    EXPECT_FALSE(plant.swayRising);
    // Half strength moves it 0.1 down: 1.0 becomes 0.9.
    advanceSwayPhase(plant, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(plant.swayPhase, 0.9f);
    advanceSwayPhase(plant, 0.0f, 0.01f); // no wind, no sway
    EXPECT_FLOAT_EQ(plant.swayPhase, 0.9f);
}

// The view is 100 x 100 from (0, 0); a plant 20 wide and 40 high reaches 22.4 px from its centre
// whichever way it is turned, and a sway moves its top a further shift.
TEST_F(EffectsTest, APlantIsDrawnWhenItsQuadCanReachTheView)
{
    // The half-diagonal of a 20 x 40 plant is hypot(10, 20), about 22.4, so a centre at -22 still
    // reaches x 0 and one at -23 never does.
    const sf::FloatRect view(0, 0, 100, 100);
    const struct {
        sf::Vector2f centre;
        float angle, shift;
        bool reaches;
    } cases[] = {
        {{50, 50}, 0.0f, 0.0f, true},     // inside
        {{-22, 50}, 0.0f, 0.0f, true},    // the corner's reach, not the width, counts
        {{-23, 50}, 1.2f, 0.0f, false},   // beyond every turned corner
        {{-27, 50}, 0.0f, 0.0f, false},
        {{-27, 50}, 0.0f, 10.0f, true},   // the swaying top reaches in
        {{123, 50}, 0.0f, 0.0f, false},
        {{50, -22}, 0.7f, 0.0f, true},
        {{50, 123}, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << " shift " << c.shift);
        PlantParticle plant;
        plant.width = 20;
        plant.height = 40;
        plant.position = c.centre;
        plant.angle = c.angle;
        EXPECT_EQ(plantReaches(plant, c.shift, view), c.reaches);
    }
}

} // namespace

// Whether (u, v) lies inside the convex outline (any winding).
static bool insideOutline(const sf::Vector2f (&outline)[8], sf::Vector2f p)
{
    // A point is inside when every edge sees it on the same side; edges whose cross product is
    // near zero give no side and are skipped.
    float sign = 0;
    for (int i = 0; i < 8; ++i) {
        const sf::Vector2f a = outline[i], b = outline[(i + 1) % 8];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(cross) < 1e-6f)
            continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    return true;
}

TEST(PuffReachTest, ATexelShowsFromTheAlphaThatBlendsHalfAStepOfIt)
{
    // A 4 x 4 texture: one texel of alpha 64 at the centre's corner, one of 255 in a corner.
    uint8_t alpha[16] = {};
    // Texel (x, y) sits at index y x 4 + x; its centre in half-textures is (1.5 - 2) / 2 = -0.25
    // on each axis.
    alpha[1 * 4 + 1] = 64; // centre (1.5, 1.5): (-0.25, -0.25) in half-textures
    alpha[3 * 4 + 3] = 255; // centre (3.5, 3.5): (0.75, 0.75)
    // reach[a] is how far from the centre, in half-textures, texels still show when the puff's
    // alpha is a; it is negative when none do.
    const PuffReach reach = puffReach(alpha, 4, 4);
    const float near = std::hypot(0.25f, 0.25f), far = std::hypot(0.75f, 0.75f);
    const struct {
        int puffAlpha;
        float expected;
    } cases[] = {{0, -1.0f}, {1, far}, {255, far}};
    for (const auto& c : cases)
        EXPECT_NEAR(reach.reach[c.puffAlpha], c.expected, 1e-5f) << c.puffAlpha;

    alpha[3 * 4 + 3] = 0;
    const PuffReach centreOnly = puffReach(alpha, 4, 4);
    EXPECT_LT(centreOnly.reach[1], 0.0f); // 64 x 1 blends a quarter of a step: nothing shows
    EXPECT_NEAR(centreOnly.reach[2], near, 1e-5f); // 64 x 2 = 128: half a step
    EXPECT_NEAR(centreOnly.reach[200], near, 1e-5f);

    // An empty texture shows nothing even at full alpha.
    const PuffReach clear = puffReach(nullptr, 0, 0);
    EXPECT_LT(clear.reach[255], 0.0f);
}

TEST(PuffReachTest, TheOutlineHoldsTheDiscAndCutsTheCorners)
{
    for (float r : {0.1f, 0.5f, 0.9f, 1.0f, 1.2f, 1.4f, 1.5f}) {
        sf::Vector2f outline[8];
        puffOutline(r, outline);
        for (int k = 0; k < 360; k += 5) {
            // Degrees to radians.
            const float a = static_cast<float>(k) * 0.0174533f;
            // Points just inside the disc of radius r, clamped to the unit square as the outline
            // is.
            const sf::Vector2f onDisc(std::clamp(r * 0.999f * std::cos(a), -1.0f, 1.0f),
                                      std::clamp(r * 0.999f * std::sin(a), -1.0f, 1.0f));
            EXPECT_TRUE(insideOutline(outline, onDisc)) << r << " at " << k;
        }
        for (const sf::Vector2f& corner : outline) {
            EXPECT_LE(std::abs(corner.x), 1.0f);
            EXPECT_LE(std::abs(corner.y), 1.0f);
        }
        // Below sqrt 2 the quad's corners are left out.
        EXPECT_EQ(insideOutline(outline, {0.999f, 0.999f}), r >= 1.414f) << r;
    }
}
