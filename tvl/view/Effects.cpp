/*
 * Keeps the game's particle lists (smoke, fire, debris, wildlife, plants) in the global effects
 * and gives each family a spawn, an update and a draw. Spawns drop the oldest entry at the cap
 * (plants are refused instead), updates walk the deques from the back so that an erase never skips
 * one, and draws rebuild static vertex arrays every frame. Smoke, fire and debris are drawn as
 * puffs cut to the part of their texture that can show at their alpha, from a reach table read
 * back once per texture. The wildlife and plant updates recount live particles by id, which the
 * ambience reads to top up wildlife.
 */
#include "view/Effects.h"

#include "assets/GameAssets.h"
#include "assets/Particles.h"
#include "assets/SfColour.h"
#include "assets/Tileset.h"
#include "core/Angle.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Geometry.h"
#include "core/Hash.h"
#include "core/Random.h"
#include "graphics/CachedShader.h"
#include "graphics/Shaders.h"
#include "graphics/ShaderUniforms.h"
#include "sim/GameEvents.h"
#include "sim/GameSettings.h"
#include "sim/GameState.h"
#include "sim/Map.h"
#include "sim/ProgramState.h"
#include "view/ShaderParams.h"
#include "view/WorldView.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tvl {
// The single store every function here reads and writes; the ambience code reads it too.
Effects effects;

namespace {

float unit()
{
    return kv::randomFloat(0.0f, 1.0f);
}

float randomRotation()
{
    return unit() * kv::tau;
}

bool skipOneIn(int n)
{
    // Drops a spawn whenever effectRandom() is a multiple of n, so n must not be 0.
    return effects.effectRandom() % n == 0;
}

template <typename List>
void makeRoom(List& list, size_t cap)
{
    // Pops from the front, the oldest, until a slot is free, so the emplace that follows leaves at
    // most cap entries; callers run it before the skip, so a skipped spawn still evicts.
    while (list.size() >= cap)
        list.pop_front();
}

uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

sf::IntRect wholeTexture(const sf::Texture& texture)
{
    const sf::Vector2u size = texture.getSize();
    return sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
}

// A puff's side at that life: it grows from its base as it ages (fire, whose growth is negative, shrinks).
float puffSide(float life, float growth, float baseSide)
{
    // At life 255 the side is about baseSide. Smoke with growth 0.05 and base 32 at life 128 is
    // 128 x 0.05 x 3.2 + 32 = 52.5; fire with growth -0.1 gives 32 - 41 = -9, below 1, so it is
    // removed before its life runs out.
    return (256.0f - life) * growth * baseSide * 0.1f + baseSide;
}

// Appends the four corners of a rectangle of half extents half centred on centre (world
// pixels), turned by angle (radians), as target pixels (relative to scroll, times scale).
// topShift moves the two top corners sideways before the turn.
void appendQuad(std::vector<sf::Vertex>& quads, const sf::Vector2f& centre, const sf::Vector2f& half, float angle,
                const sf::IntRect& rect, const sf::Color& colour, const sf::Vector2f& scroll, float scale,
                float topShift = 0.0f)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // Corners run top-left, top-right, bottom-right, bottom-left, the order sf::Quads expects and
    // the texture corners below share.
    const sf::Vector2f corners[4] = {{-half.x + topShift, -half.y}, {half.x + topShift, -half.y}, {half.x, half.y},
                                     {-half.x, half.y}};
    const float l = static_cast<float>(rect.left), t = static_cast<float>(rect.top);
    const float r = l + static_cast<float>(rect.width), b = t + static_cast<float>(rect.height);
    const sf::Vector2f tex[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    for (int i = 0; i < 4; ++i) {
        // Rotates each corner by angle, then moves it by scroll and scales it to target pixels.
        const sf::Vector2f p(corners[i].x * c - corners[i].y * s, corners[i].x * s + corners[i].y * c);
        quads.emplace_back((centre + p - scroll) * scale, colour, tex[i]);
    }
}

void drawQuads(kv::VertexArray& quads, const sf::Texture& texture)
{
    if (quads.getVertexCount() == 0)
        return;
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = &texture;
    kv::getRenderLayer(kv::layerCurrent)->draw(quads, states);
}

// Empties a family's quads for this frame, keeping their storage.
void emptyQuads(kv::VertexArray& quads)
{
    quads.primitiveType = sf::Quads;
    quads.quadVertices.clear();
}

// A puff texture's reach, read back once for each texture it is drawn with (the effect textures
// are loaded once; a new texture or size reads it again).
struct PuffTexture {
    // Native handle and size identify the texture last read; a change in either reads the alpha
    // again.
    unsigned handle = 0;
    sf::Vector2u size;
    PuffReach reach;
};

const PuffReach& reachOf(PuffTexture& known, const sf::Texture& texture)
{
    if (known.handle != texture.getNativeHandle() || known.size != texture.getSize()) {
        known.handle = texture.getNativeHandle();
        known.size = texture.getSize();
        // copyToImage reads the texture back from the GPU, which is why this runs only on a
        // change.
        const sf::Image image = texture.copyToImage();
        const uint8_t* pixels = image.getPixelsPtr();
        if (!pixels || image.getSize() != known.size) {
            // Unread, every texel may show: whole quads, as before any cut.
            std::fill(std::begin(known.reach.reach), std::end(known.reach.reach), 2.0f);
            // Alpha 0 still shows nothing; 2 is above sqrt 2, so appendPuff draws the whole quad
            // for every other alpha.
            known.reach.reach[0] = -1.0f;
            return known.reach;
        }
        std::vector<uint8_t> alpha(static_cast<size_t>(known.size.x) * known.size.y);
        // RGBA pixels: byte 3 of each is its alpha.
        for (size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = pixels[i * 4 + 3];
        known.reach = puffReach(alpha.data(), known.size.x, known.size.y);
    }
    return known.reach;
}

// Appends as triangles the part of a puff that can show (see puffOutline), placed as appendQuad
// places the whole quad; nothing when no part of it can show.
void appendPuff(sf::VertexArray& triangles, const sf::Vector2f& centre, const sf::Vector2f& half, float angle,
                const sf::IntRect& rect, const sf::Color& colour, const PuffReach& reach, const sf::Vector2f& scroll,
                float scale)
{
    // One reach per puff alpha; a negative one means no texel can show at this alpha, so nothing
    // is appended.
    const float farthest = reach.reach[colour.a];
    const sf::Vector2f side(2 * half.x * scale, 2 * half.y * scale); // target pixels
    if (farthest < 0 || !(side.x > 0) || !(side.y > 0) || rect.width <= 0 || rect.height <= 0)
        return;
    // A pixel's sample reads the texels within one of it, and when the puff is drawn smaller than
    // its texture the mipmap levels reach farther: about three texels for each a pixel spans.
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    // The filtering margin, in half extents: a 64-texel-wide puff drawn 64 pixels wide gives (1 +
    // 6) / 32 = 0.22 on each axis, about 0.31 added to the farthest reach.
    const float r = farthest + std::hypot((1 + 6 * w / side.x) / (w / 2), (1 + 6 * h / side.y) / (h / 2));
    sf::Vector2f outline[8];
    int count = 8;
    // At sqrt 2 or more the octagon would cover the corners anyway, so the whole quad's two
    // triangles are used instead.
    if (r >= std::sqrt(2.0f)) {
        const sf::Vector2f whole[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        std::copy(std::begin(whole), std::end(whole), outline);
        count = 4;
    } else {
        puffOutline(r, outline);
    }
    const float c = std::cos(angle), s = std::sin(angle);
    const auto corner = [&](const sf::Vector2f& uv) {
        const sf::Vector2f local(uv.x * half.x, uv.y * half.y);
        const sf::Vector2f p(local.x * c - local.y * s, local.x * s + local.y * c);
        const sf::Vector2f tex(static_cast<float>(rect.left) + (uv.x + 1) * 0.5f * w,
                               static_cast<float>(rect.top) + (uv.y + 1) * 0.5f * h);
        return sf::Vertex((centre + p - scroll) * scale, colour, tex);
    };
    if (count == 4) {
        // As a quad is split: (P, Q, R), (S, P, R).
        const sf::Vertex p = corner(outline[0]), r2 = corner(outline[2]);
        for (const sf::Vertex& v : {p, corner(outline[1]), r2, corner(outline[3]), p, r2})
            triangles.append(v);
        return;
    }
    // A fan from the first corner: eight corners make six triangles.
    const sf::Vertex first = corner(outline[0]);
    sf::Vertex previous = corner(outline[1]);
    for (int i = 2; i < count; ++i) {
        const sf::Vertex next = corner(outline[i]);
        triangles.append(first);
        triangles.append(previous);
        triangles.append(next);
        previous = next;
    }
}

// Smoke, fire and debris share their drawing. Each shows its whole texture, cut to the part
// that can show at its alpha (a large, faint puff is mostly clear texels); the rectangle is
// taken here, not at the spawn, so that spawning never touches a texture (and GL).
template <typename List>
void drawPuffs(List& puffs, kv::VertexArray& triangles, const sf::Texture& texture, PuffTexture& known)
{
    const WorldView& view = worldView;
    const sf::IntRect whole = wholeTexture(texture);
    const PuffReach& reach = reachOf(known, texture);
    triangles.primitiveType = sf::Triangles;
    // Triangles, because a cut puff is an octagon as often as a quad.
    triangles.vertices.setPrimitiveType(sf::Triangles);
    triangles.vertices.clear();
    for (auto& p : puffs)
        if (p.delay < 1) {
            p.textureRect = whole;
            appendPuff(triangles.vertices, p.position, p.size * 0.5f, p.rotation, p.textureRect, p.colour, reach,
                       view.scroll, view.worldRenderScale);
        }
    drawQuads(triangles, texture);
}

float programSeconds()
{
    return static_cast<float>(kv::programClockSeconds());
}

sf::Vector2f wind()
{
    // The wind follows the program clock, so every family drifts with the same vector at the same
    // moment.
    return getWindVector(programSeconds());
}

// The counts are recounted in place: clearing the map would free and make its nodes every frame.
void zeroCounts(std::unordered_map<uint32_t, int>& counts)
{
    // Ids that have died keep an entry at 0, which wildlifeCount reads like an absent id.
    for (auto& entry : counts)
        entry.second = 0;
}

const WildlifeDefinition* findWildlife(uint32_t id)
{
    const ParticleDefinitions& known = particleDefinitions;
    auto it = known.wildlifeDefinitionIndex.find(id);
    // Null for an unknown id; particles keep this pointer into wildlifeDefinitions, so that vector
    // must stay as it is while they live.
    return it == known.wildlifeDefinitionIndex.end() ? nullptr : &known.wildlifeDefinitions[it->second];
}

const PlantDefinition* findPlant(uint32_t id)
{
    const ParticleDefinitions& known = particleDefinitions;
    auto it = known.plantDefinitionIndex.find(id);
    return it == known.plantDefinitionIndex.end() ? nullptr : &known.plantDefinitions[it->second];
}

const sf::IntRect& frameRect(const std::vector<ParticleFrame>& frames, int16_t frame)
{
    static const sf::IntRect none;
    if (frames.empty())
        return none;
    // An empty list gives an empty rectangle; a frame out of range falls back to frame 0.
    return frames[frame >= 0 && static_cast<size_t>(frame) < frames.size() ? frame : 0].rect;
}

} // namespace

// --- Plain rules ---

kv::RenderLayerId fireLayerForHeight(float height)
{
    // Height 5 gives layerGroundHigh; a NaN height fails every test and gets layerGroundLow.
    if (height >= 10.0f)
        return kv::layerAir;
    if (height >= 2.0f)
        return kv::layerGroundHigh;
    if (height >= 0.0f)
        return kv::layerGround;
    return kv::layerGroundLow;
}

float puffLifeLoss(float fade, float u, float dt)
{
    // For fade 4, u 0.5 and dt 1/60: (4 + 2) x 30 / 60 = 3 per frame, so a life of 255 lasts about
    // 85 frames.
    return (fade + u * fade) * 30.0f * dt;
}

uint32_t effectSizeSeed(float x, uint32_t definitionId)
{
    // Positions lie on the map; anything else is brought to 0 rather than converted undefined.
    const bool usable = std::isfinite(x) && std::fabs(x) < 2.0e9f;
    // Truncates toward zero through int32_t, then wraps: x = -3.7 gives -3, which is 4294967293 as
    // uint32_t; the sum below wraps as well.
    const uint32_t whole = usable ? static_cast<uint32_t>(static_cast<int32_t>(x)) : 0u;
    return whole + definitionId + program.loadedMap.mapNoiseSeed;
}

sf::Vector2f seededEffectSize(const sf::IntRect& firstFrame, float minScale, float maxScale, bool uniformScale,
                              uint32_t seed)
{
    const float span = maxScale - minScale;
    // Width and height roll from different offsets of one seed, so a non-uniform effect gets two
    // rolls; a frame 32 wide with scales 0.5 .. 1.5 and a roll of 0.25 is 32 x 0.75 = 24 wide.
    const float scale = minScale + span * kv::randomFloat(0.0f, 1.0f, true, seed - 10000u);
    const float heightScale =
        uniformScale ? scale : minScale + span * kv::randomFloat(0.0f, 1.0f, true, seed - 20000u);
    return {static_cast<float>(firstFrame.width) * scale, static_cast<float>(firstFrame.height) * heightScale};
}

bool advanceEffectFrame(int16_t& frame, float& frameTime, const std::vector<ParticleFrame>& frames, float now)
{
    // A single frame or an index outside the list never advances; a zero, negative or NaN duration
    // holds the frame.
    if (frames.size() < 2 || frame < 0 || static_cast<size_t>(frame) >= frames.size())
        return false;
    const float duration = frames[frame].duration;
    if (!(duration > 0.0f) || now < frameTime + duration)
        return false;
    // Wraps after the last frame; the new frame's clock starts at now, so a long gap between calls
    // still moves only one frame.
    frame = static_cast<int16_t>(static_cast<size_t>(frame) + 1 < frames.size() ? frame + 1 : 0);
    frameTime = now;
    return true;
}

float plantSwayStrength(float windSpeed)
{
    const float k = windSpeed / 33.0f;
    // The same mapping as the ambience's wind level: a speed of 16.5 gives 0.5, NaN and negatives
    // give 0.
    return k > 0.0f ? std::min(k, 1.0f) : 0.0f;
}

void advanceSwayPhase(PlantParticle& plant, float k, float dt)
{
    // The phase runs 0 to 1 and back, clamped at each end before it turns; at k 0.5 and dt 1/60 a
    // step is 0.167, so one sweep takes six frames.
    const float step = k * dt * 20.0f;
    if (plant.swayRising) {
        plant.swayPhase += step;
        if (plant.swayPhase >= 1.0f) {
            plant.swayPhase = 1.0f;
            plant.swayRising = false;
        }
    } else {
        plant.swayPhase -= step;
        if (plant.swayPhase <= 0.0f) {
            plant.swayPhase = 0.0f;
            plant.swayRising = true;
        }
    }
}

// --- Lists ---

PuffReach puffReach(const uint8_t* alpha, unsigned width, unsigned height)
{
    PuffReach out;
    // -1 everywhere means nothing shows, which is what an empty or null texture returns.
    std::fill(std::begin(out.reach), std::end(out.reach), -1.0f);
    if (!alpha || width == 0 || height == 0)
        return out;
    // Each texel first shows from the puff alpha p with a x p >= 128; the farthest of those from
    // each p, then carried up to every higher alpha.
    const float hw = static_cast<float>(width) / 2, hh = static_cast<float>(height) / 2;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const unsigned a = alpha[static_cast<size_t>(y) * width + x];
            // from = ceil(128 / a), the lowest puff alpha p with a x p >= 128: alpha 64 gives 2,
            // alpha 128 or more gives 1; alpha 0 (256) never shows.
            const unsigned from = a ? (128 + a - 1) / a : 256;
            if (from > 255)
                continue;
            // Distance from the centre in half extents: 1 at the middle of each edge, sqrt 2 at
            // the corners.
            const float d = std::hypot((static_cast<float>(x) + 0.5f - hw) / hw, (static_cast<float>(y) + 0.5f - hh) / hh);
            out.reach[from] = std::max(out.reach[from], d);
        }
    // The carry makes each entry the largest reach of any threshold at or below it, and reach[0]
    // stays -1 since every threshold is at least 1; a texel of alpha 64 at distance 0.8 lifts
    // reach[p] to at least 0.8 from p = 2 up.
    for (size_t p = 1; p < 256; ++p)
        out.reach[p] = std::max(out.reach[p], out.reach[p - 1]);
    return out;
}

void puffOutline(float r, sf::Vector2f corners[8])
{
    // Inside the quad's edges and |u| + |v| <= r sqrt 2, which the disc touches on the diagonals.
    const float b = std::clamp(r, 0.0f, 1.0f);
    // b is the half side of the square kept and c where the diamond meets it: at r 0.8, b is 0.8
    // and c = 1.131 - 0.8 = 0.331; at r sqrt 2, c reaches 1 and the outline is the whole square;
    // at r 0 it shrinks to a point.
    const float c = std::min(std::max(r, 0.0f) * std::sqrt(2.0f), 2 * b) - b;
    // Listed in order around the octagon, as the fan in appendPuff needs.
    const sf::Vector2f outline[8] = {{b, -c}, {b, c}, {c, b}, {-c, b}, {-b, c}, {-b, -c}, {-c, -b}, {c, -b}};
    std::copy(std::begin(outline), std::end(outline), corners);
}

void clearPlants() { effects.plantParticles.clear(); }

int wildlifeCount(uint32_t id)
{
    auto it = effects.wildlifeCountById.find(id);
    return it == effects.wildlifeCountById.end() ? 0 : it->second;
}

void clearEffects()
{
    effects.smokeParticles.clear();
    effects.fireParticles.clear();
    effects.debrisParticles.clear();
    effects.wildlifeParticles.clear();
    clearPlants();
    // Unlike zeroCounts, the count maps are emptied, dropping every id.
    effects.wildlifeCountById.clear();
    effects.plantCountById.clear();
}

// --- Smoke ---

void spawnSmoke(const sf::Vector2f& position, const SmokeSettings& settings)
{
    makeRoom(effects.smokeParticles, maxSmokeParticles);
    if (skipOneIn(20))
        return;
    SmokeParticle& p = effects.smokeParticles.emplace_back();
    p.position = position;
    p.rotation = randomRotation();
    // Velocity, growth and fade each get a random factor around 1 (0.8 .. 1.2, 0.7 .. 1.3, 0.8 ..
    // 1.2); fade is kept at least 0.01 so every puff ages.
    p.velocity = settings.velocity * (0.8f + 0.4f * unit());
    p.size = p.baseSize = settings.size;
    p.growth = settings.growth * (0.7f + 0.6f * unit());
    p.fade = std::max(0.01f, settings.fade) * (0.8f + 0.4f * unit());
    p.alphaScale = settings.alphaScale;
    p.colour = settings.colour;
    // Life starts between 191 and 255.
    p.life = 255.0f - 64.0f * unit();
    p.delay = 1;
}

void updateSmoke(float dt)
{
    const sf::Vector2f w = wind();
    std::deque<SmokeParticle>& smoke = effects.smokeParticles;
    // Back to front, so erasing index i leaves the entries still to visit in place.
    for (size_t i = smoke.size(); i-- > 0;) {
        SmokeParticle& p = smoke[i];
        // The puff drifts even while delayed.
        p.position += (w * 1.2f + p.velocity) * 16.0f * dt;
        // A delay of 1 counts down to 0 here and the puff ages in this same update; larger delays
        // skip aging.
        if (p.delay > 0 && --p.delay > 0)
            continue;
        p.life -= puffLifeLoss(p.fade, unit(), dt);
        const float side = puffSide(p.life, p.growth, p.baseSize.x);
        // Negated tests so that a NaN life or side also removes the puff.
        if (!(p.life > 1.0f) || !(side >= 1.0f)) {
            smoke.erase(smoke.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Alpha follows life: life 200 with alphaScale 0.5 gives 100.
        p.colour.a = toByte(p.life * p.alphaScale);
        p.size = {side, side};
    }
}

void drawSmoke()
{
    // Static, so the buffers and the texture's reach survive from frame to frame.
    static kv::VertexArray triangles;
    static PuffTexture known;
    drawPuffs(effects.smokeParticles, triangles, *gameTextures.smokeTexture, known);
}

// --- Fire ---

void spawnFire(const sf::Vector2f& position, const FireSettings& settings)
{
    makeRoom(effects.fireParticles, maxFireParticles);
    if (skipOneIn(10))
        return;
    FireParticle& p = effects.fireParticles.emplace_back();
    p.layer = fireLayerForHeight(settings.height);
    p.position = position;
    p.rotation = randomRotation();
    // Red full, green 0 .. 255, blue 0 .. 64, fully opaque until the first update sets alpha from
    // life.
    p.colour = sf::Color(255, static_cast<uint8_t>(kv::randomInt(0, 255)), static_cast<uint8_t>(kv::randomInt(0, 64)),
                         255);
    // Negative growth: fire shrinks as it ages (see puffSide).
    p.growth = -0.04f - 0.06f * unit();
    p.fade = 4.0f + 2.0f * unit();
    p.life = 255.0f - 64.0f * unit();
    p.delay = 1;
    p.size = {settings.size.x * (0.75f + 0.25f * unit()), settings.size.y * (0.75f + 0.25f * unit())};
    p.baseSize = p.size;
    const float scale = worldView.worldRenderScale;
    p.light.enabled = true;
    p.light.visible = true;
    // The light's half extents are in target pixels, scaled from world pixels; its quad is rebuilt
    // whenever they change.
    p.light.halfWidth = p.size.x * scale;
    p.light.halfHeight = p.size.y * scale;
    p.light.colour = p.colour;
    p.light.buildQuad();
}

void updateFire(float dt)
{
    const sf::Vector2f w = wind();
    const float scale = worldView.worldRenderScale;
    std::deque<FireParticle>& fire = effects.fireParticles;
    for (size_t i = fire.size(); i-- > 0;) {
        FireParticle& p = fire[i];
        // Larger flames drift faster in the wind.
        p.position += w * (p.size.x * 0.08f) * 16.0f * dt;
        if (p.delay > 0 && --p.delay > 0)
            continue;
        p.life -= puffLifeLoss(p.fade, unit(), dt);
        const float side = puffSide(p.life, p.growth, p.baseSize.x);
        if (!(p.life > 1.0f) || !(side >= 1.0f)) {
            fire.erase(fire.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        p.colour.a = toByte(p.life * 0.75f);
        p.size = {side, side};
        p.light.halfWidth = p.light.halfHeight = side * scale;
        p.light.buildQuad();
    }
}

void drawFire()
{
    static kv::VertexArray triangles;
    static PuffTexture known;
    drawPuffs(effects.fireParticles, triangles, *gameTextures.fireTexture, known);
    const WorldView& view = worldView;
    // The light's size is in world-texture pixels already; the submit maps it onto the window.
    const sf::Vector2f toWindow(1.0f / kv::currentDrawScale.x, 1.0f / kv::currentDrawScale.y);
    for (FireParticle& p : effects.fireParticles)
        if (p.delay < 1)
            p.light.submit(p.layer, worldToTexture(p.position, view.scroll, view.worldRenderScale), 0.0f, toWindow);
}

// --- Debris ---

void spawnDebris(const DebrisFields& debris)
{
    const DebrisFields& d = debris;
    // Fields that debrisFieldsSound rejects spawn nothing; debris has no random skip.
    if (!debrisFieldsSound(d))
        return;
    makeRoom(effects.debrisParticles, maxDebrisParticles);
    DebrisParticle& p = effects.debrisParticles.emplace_back();
    p.position = d.position;
    p.rotation = randomRotation();
    p.velocity = d.velocity * debrisSpeedScale(unit());
    p.size = p.baseSize = d.size;
    p.maxSize = d.maxSize;
    p.colour = toSfColor(d.colour);
    p.growthRate = d.growthRate;
    p.alphaScale = d.alphaScale;
    p.life = 255.0f;
    p.delay = 1;
}

void updateDebris(float dt)
{
    std::deque<DebrisParticle>& debris = effects.debrisParticles;
    for (size_t i = debris.size(); i-- > 0;) {
        DebrisParticle& p = debris[i];
        p.position += p.velocity * 16.0f * dt;
        if (p.delay > 0 && --p.delay > 0)
            continue;
        // Life follows how near the size is to maxSize, read before this step's growth: size 20 of
        // 80 gives 0.75 x 256 = 192, and the debris ends once size reaches 255/256 of maxSize.
        p.life = (1.0f - p.size.x / p.maxSize.x) * 256.0f;
        const float side = p.size.x + p.growthRate * dt;
        // Written so that a NaN life or side removes the debris too.
        if (!(p.life > 1.0f) || !(side >= 1.0f)) {
            debris.erase(debris.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        p.colour.a = toByte(p.life * p.alphaScale);
        p.size = {side, side};
    }
}

void drawDebris()
{
    static kv::VertexArray triangles, light;
    static PuffTexture known;
    drawPuffs(effects.debrisParticles, triangles, *gameTextures.pulseTexture, known);
    const size_t count = triangles.vertices.getVertexCount();
    if (count == 0)
        return;
    // The same triangles light the dark: the lighting layer is in window coordinates.
    light.primitiveType = sf::Triangles;
    light.vertices.setPrimitiveType(sf::Triangles);
    light.vertices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const sf::Vertex& v = triangles.vertices[i];
        sf::Vertex& mapped = light.vertices[i];
        // Copies colour and texture coordinates, then moves each position from target pixels back
        // to window coordinates through the current draw scale and offset.
        mapped = v;
        mapped.position = {v.position.x / kv::currentDrawScale.x + kv::currentDrawOffset.x,
                           v.position.y / kv::currentDrawScale.y + kv::currentDrawOffset.y};
    }
    // Static states keep their blend; the texture is set again on each call.
    static sf::RenderStates states(sf::BlendAlpha);
    states.texture = &*gameTextures.pulseTexture;
    addLightEffectVertices(light, false, &states);
}

// --- Wildlife ---

void spawnWildlife(const sf::Vector2f& position, uint32_t definitionId)
{
    const WildlifeDefinition* d = findWildlife(definitionId);
    // An unknown definition or one without frames spawns nothing, before the cap is applied.
    if (!d || d->frames.empty())
        return;
    makeRoom(effects.wildlifeParticles, maxWildlifeParticles);
    if (skipOneIn(20))
        return;
    WildlifeParticle& p = effects.wildlifeParticles.emplace_back();
    p.definition = d;
    p.id = definitionId;
    const sf::Vector2f size = seededEffectSize(d->frames[0].rect, d->minScale, d->maxScale, d->uniformScale,
                                               effectSizeSeed(position.x, definitionId));
    p.width = size.x;
    p.height = size.y;
    p.position = position;
    p.angle = p.targetAngle = randomRotation();
    p.colour = d->colour;
    // Starts transparent; updateWildlife fades it in.
    p.colour.a = 0;
    p.speed = kv::randomFloat(d->minSpeed, d->maxSpeed);
    p.lifetime = kv::randomFloat(d->minLifetime, d->maxLifetime);
}

void updateWildlife(float dt)
{
    // Counts restart from 0 each update; every live particle adds one, including one erased below.
    zeroCounts(effects.wildlifeCountById);
    const WorldView& view = worldView;
    const sf::FloatRect visible = visibleWorldRect(view.scroll, view.pixelSize, view.worldRenderScale);
    // near is the visible rectangle widened by 100 pixels on each side; time spent outside it
    // counts toward removal.
    const sf::FloatRect near(visible.left - 100.0f, visible.top - 100.0f, visible.width + 200.0f,
                             visible.height + 200.0f);
    const sf::Vector2f centre(visible.left + visible.width * 0.5f, visible.top + visible.height * 0.5f);
    const sf::Vector2f w = wind();
    const float now = programSeconds();
    const bool ticked = kv::pollerTicked;
    const float tick = kv::pollerTickSeconds;
    std::deque<WildlifeParticle>& wildlife = effects.wildlifeParticles;
    for (size_t i = wildlife.size(); i-- > 0;) {
        WildlifeParticle& p = wildlife[i];
        const WildlifeDefinition& d = *p.definition;
        ++effects.wildlifeCountById[p.id];
        advanceEffectFrame(p.frame, p.frameTime, d.frames, now);
        // The offscreen timer, random turns and turning run only on poller ticks, with the tick's
        // length; movement and fading run every update.
        if (ticked) {
            p.offscreenTime = near.contains(p.position) ? 0.0f : p.offscreenTime + tick;
            if (d.randomAngleChance > 0.0f && unit() < d.randomAngleChance)
                p.targetAngle = randomRotation();
            if (d.turnSpeed != 0.0f) {
                bool down = false, up = false;
                p.angle = kv::turnTowards(kv::radians(p.angle), kv::radians(p.targetAngle), d.turnSpeed * tick, down,
                                          up)
                              .asRadians();
            }
        }
        // Angle 0 heads up (negative y), and a growing angle turns clockwise on screen.
        const sf::Vector2f heading(std::sin(p.angle), -std::cos(p.angle));
        // speed x 0.0625 x 16 makes speed world pixels per second; the wind adds windInfluence x
        // 16 per second for each unit of wind.
        p.position += (heading * (p.speed * 0.0625f * dt) + w * (d.windInfluence * dt)) * 16.0f;
        // Fades in at 1 per second while more than a second of lifetime remains, then out over the
        // last second.
        p.fade = p.lifetime > 1.0f ? std::min(1.0f, p.fade + dt) : std::max(0.0f, p.fade - dt);
        p.colour.a = toByte(p.fade * d.alpha * 255.0f);
        const sf::Vector2f fromCentre = p.position - centre;
        // Beyond 1000 pixels from the view centre the lifetime drops to at most 1, so the creature
        // fades out within a second; more than 3 seconds off the near rectangle removes it in this
        // update.
        if (std::hypot(fromCentre.x, fromCentre.y) > 1000.0f)
            p.lifetime = std::min(p.lifetime, 1.0f);
        if (p.offscreenTime > 3.0f)
            p.lifetime = 0.0f;
        p.lifetime -= dt;
        if (p.lifetime < 0.0f)
            wildlife.erase(wildlife.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void drawWildlife(bool airPass, bool shadowPass)
{
    static kv::VertexArray quads;
    static const uint32_t water = kv::hashName("Water");
    const WorldView& view = worldView;
    kv::ShaderSlot& shadow = kv::getShaderSlot(kv::shaderSpriteShadow);
    // The shadow pass needs the shadow shader; without it nothing is drawn.
    if (shadowPass && !shadow.loaded)
        return;
    emptyQuads(quads);
    // Shadows are the same quads shifted 10 pixels right and down, for definitions that cast one.
    const sf::Vector2f offset = shadowPass ? sf::Vector2f(10.0f, 10.0f) : sf::Vector2f(0.0f, 0.0f);
    for (const WildlifeParticle& p : effects.wildlifeParticles) {
        const WildlifeDefinition& d = *p.definition;
        // Air creatures draw only in the air pass and the others only outside it.
        if ((d.medium == ParticleMedium::air) != airPass || (shadowPass && !d.castShadow))
            continue;
        // Water creatures are hidden wherever the tile under them is not water.
        if (d.medium == ParticleMedium::water && tileMaterialAtWorld(p.position)->name.hash != water)
            continue;
        appendQuad(quads.quadVertices, p.position + offset, {p.width * 0.5f, p.height * 0.5f}, p.angle,
                   frameRect(d.frames, p.frame), p.colour, view.scroll, view.worldRenderScale);
    }
    if (!shadowPass) {
        drawQuads(quads, *gameTextures.wildlifeTexture);
        return;
    }
    if (quads.quadVertices.empty())
        return;
    sf::RenderStates states(shadow.shader);
    states.texture = &*gameTextures.wildlifeTexture;
    shaderParams::setCurrentTexture(*shadow.shader, kv::shaderUniforms::SpriteShadow::texture);
    kv::getRenderLayer(kv::layerCurrent)->draw(quads, states);
}

// --- Plants ---

void spawnPlant(const sf::Vector2f& position, uint32_t definitionId)
{
    // At the cap a new plant is refused rather than evicting an old one.
    if (effects.plantParticles.size() >= maxPlantParticles)
        return;
    const sf::Vector2f& world = program.loadedMap.mapWorldSize;
    // Only points inside the map's world size are planted; negative and NaN positions fail the
    // test.
    if (!(position.x >= 0.0f && position.x < world.x && position.y >= 0.0f && position.y < world.y))
        return;
    const PlantDefinition* d = findPlant(definitionId);
    if (!d || d->frames.empty())
        return;
    const uint32_t seed = effectSizeSeed(position.x, definitionId);
    const sf::Vector2f size = seededEffectSize(d->frames[0].rect, d->minScale, d->maxScale, d->uniformScale, seed);
    PlantParticle& p = effects.plantParticles.emplace_back();
    p.definition = d;
    p.id = definitionId;
    p.width = size.x;
    p.height = size.y;
    // Raised by half its height so the plant's base sits at the given point.
    p.position = {position.x, position.y - size.y * 0.5f};
    p.colour = d->colour;
    p.colour.a = 0;
    // A randomised angle is seeded too, so a replanted plant comes back turned the same way; its
    // sway phase and direction are not seeded.
    p.angle = d->randomiseAngle ? kv::randomFloat(0.0f, kv::tau, true, seed + 15000u) : 0.0f;
    p.swayPhase = unit();
    p.swayRising = kv::randomInt(0, 1) == 1;
    p.swayLeftEdge = kv::randomInt(0, 1) == 1;
}

void updatePlants(float dt)
{
    zeroCounts(effects.plantCountById);
    const float now = programSeconds();
    for (PlantParticle& p : effects.plantParticles) {
        const PlantDefinition& d = *p.definition;
        ++effects.plantCountById[p.id];
        advanceEffectFrame(p.frame, p.frameTime, d.frames, now);
        // Fades at 2 per second, half a second in or out; plants marked fadingOut reach 0 here and
        // are erased by the ambience's next placement.
        p.fade = p.fadingOut ? std::max(0.0f, p.fade - 2.0f * dt) : std::min(1.0f, p.fade + 2.0f * dt);
        p.colour.a = toByte(p.fade * d.alpha * 255.0f);
    }
}

bool plantReaches(const PlantParticle& plant, float topShift, const sf::FloatRect& rect)
{
    // No corner lies farther from the centre than this, however the plant is turned.
    const float reach = std::hypot(plant.width * 0.5f + std::fabs(topShift), plant.height * 0.5f);
    // A square of that reach around the position is tested against rect: a 20 x 40 plant with a
    // shift of 5 reaches hypot(15, 20) = 25.
    return plant.position.x + reach > rect.left && plant.position.x - reach < rect.left + rect.width &&
           plant.position.y + reach > rect.top && plant.position.y - reach < rect.top + rect.height;
}

void drawPlants(float dt, bool underwaterPass, const sf::Vector2f& scroll, float scale)
{
    static kv::VertexArray quads;
    emptyQuads(quads);
    // The ground around the view is planted too, but only the view and the pixel around it that
    // smoothing reads are ever shown.
    const WorldView& view = worldView;
    const sf::Vector2f shown(static_cast<float>(view.pixelSize.x) / view.worldRenderScale,
                             static_cast<float>(view.pixelSize.y) / view.worldRenderScale);
    // World pixels, with a 2-pixel border around the view.
    const sf::FloatRect visible(view.scroll.x - 2.0f, view.scroll.y - 2.0f, shown.x + 4.0f, shown.y + 4.0f);
    // k is 0 when plant wind is off, which leaves every plant unswayed.
    const float k = program.gameSettings.plantsWind ? plantSwayStrength(program.loadedMap.windSpeed) : 0.0f;
    for (PlantParticle& p : effects.plantParticles) {
        const PlantDefinition& d = *p.definition;
        if (!(p.fade > 0.0f) || d.underwater != underwaterPass)
            continue;
        float shift = 0.0f;
        // The sway phase advances here in the draw, by the frame's dt, for each plant of this pass
        // whether or not it is on screen.
        if (k > 0.0f && d.windInfluence > 0.0f && p.width > 0.0f) {
            advanceSwayPhase(p, k, dt);
            // Largest top shift: windInfluence 0.1 on a plant 20 wide at k 0.5 gives 2 pixels, to
            // the left or right by swayLeftEdge.
            const float amplitude = d.windInfluence * p.width * 2.0f * k;
            shift = amplitude * p.swayPhase * (p.swayLeftEdge ? -1.0f : 1.0f);
        }
        if (!plantReaches(p, shift, visible))
            continue;
        // Only the top corners take the shift, so the plant bends rather than slides; vertices use
        // the scroll and scale passed in, while the culling used worldView.
        appendQuad(quads.quadVertices, p.position, {p.width * 0.5f, p.height * 0.5f}, p.angle,
                   frameRect(d.frames, p.frame), p.colour, scroll, scale, shift);
    }
    drawQuads(quads, *gameTextures.plantsTexture);
}
} // namespace tvl
