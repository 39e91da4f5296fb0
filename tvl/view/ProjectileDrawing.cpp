/*
 * Draws each shot of game.projectiles each call and keeps per-shot drawing state in a map keyed by
 * projectile id. Every call stamps the entries it touches with a new call number, then erases the
 * rest, so state for a vanished shot lasts only until the next call. A new entry gets its light
 * set up once, from the shot's look.
 */
#include "view/ProjectileDrawing.h"

#include "assets/Images.h"
#include "assets/ProjectileAssets.h"
#include "core/Geometry.h"
#include "sim/GameState.h"
#include "view/Effects.h"
#include "view/WorldSprites.h"
#include "view/WorldView.h"

#include <unordered_map>

namespace tvl {

namespace {

// Seconds that must pass before a smoke-trail shot can puff again.
constexpr float puffInterval = 0.005f;

std::unordered_map<int32_t, ProjectileDrawing> drawings;
// Counts drawProjectiles calls; an entry stamped with an older count is gone from
// game.projectiles.
uint64_t drawCount = 0;

void setUpLight(kv::LightSource& light, const ProjectileLook& look)
{
    // A light half size of zero on both axes means the light takes the picture's own size.
    const bool ownSize = look.lightHalfSize.x == 0.0f && look.lightHalfSize.y == 0.0f;
    const sf::Vector2f half = ownSize ? imageSize(*look.image) : look.lightHalfSize;
    light.enabled = true;
    light.glowByDay = true;
    light.halfWidth = half.x;
    light.halfHeight = half.y;
    light.colour = look.lightColour;
    light.visible = true;
    light.buildQuad();
}

} // namespace

void drawProjectiles(float dt)
{
    WorldView& view = worldView;
    ++drawCount;
    for (size_t i = 0; i < game.projectiles.size(); ++i) {
        const Projectile& p = game.projectiles[i];
        const ProjectileLook& look = projectileLook(p.type);
        // A new id gets a default entry, and made is true only then.
        const auto [entry, made] = drawings.try_emplace(p.id);
        ProjectileDrawing& drawing = entry->second;
        if (made)
            setUpLight(drawing.light, look);
        drawing.drawnAt = drawCount;

        const sf::Vector2f screen = worldToTexture({p.x, p.y}, view.scroll, view.worldRenderScale);
        // A shot out of view costs a draw call and shows nothing; its light may still reach in.
        if (spriteOnScreen(*look.image, {p.x, p.y}, p.angle, look.scale))
            drawSpriteShaded(view, *look.image, screen, p.angle, {.objectId = static_cast<int>(i), .scale = look.scale});
        drawing.light.submit(kv::layerDisplay, screen, p.angle,
                             lightScale(look.scale, view.worldRenderScale, kv::currentDrawScale));

        // The timer runs for every shot, but only a smoke-trail shot uses and resets it. A frame
        // longer than the interval still spawns just one puff.
        drawing.puffTimer += dt;
        if (look.smokeTrail && drawing.puffTimer > puffInterval) {
            // From the tail: half the shot's length behind its centre.
            sf::Vector2f tail(p.x, p.y);
            kv::moveInDirection(tail.x, tail.y, kv::radians(p.angle), -p.height * 0.5f);
            spawnSmoke(tail, {.size = look.puffSize, .colour = look.puffColour});
            drawing.puffTimer = 0.0f;
        }
    }
    // Drops every entry this call did not stamp.
    std::erase_if(drawings, [](const auto& entry) { return entry.second.drawnAt != drawCount; });
}

ProjectileDrawing* findProjectileDrawing(int32_t id)
{
    const auto found = drawings.find(id);
    // The pointer stays valid as other entries are added, until drawProjectiles erases this entry
    // or clearProjectileDrawing runs.
    return found == drawings.end() ? nullptr : &found->second;
}

size_t projectileDrawingCount()
{
    return drawings.size();
}

void clearProjectileDrawing()
{
    drawings.clear();
}

} // namespace tvl
