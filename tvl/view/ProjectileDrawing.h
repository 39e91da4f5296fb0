#pragma once
// The shots as drawn: each kind's picture from its look (ProjectileAssets.h), and what each shot
// in flight keeps for its drawing (its light, its smoke timer), by projectile id, beside
// game.projectiles. Main thread only.
#include "graphics/Lights.h"

#include <cstddef>
#include <cstdint>

namespace tvl {

struct ProjectileDrawing {
    kv::LightSource light;
    float puffTimer = 0.0f; // seconds since the last puff
    uint64_t drawnAt = 0;   // the drawProjectiles call that last saw the shot
};

// Draws every projectile into the world texture (once per world frame) and submits its light;
// a missile leaves smoke puffs. A shot's drawing state is made the first time it is drawn and
// dropped at the first call that no longer finds it in game.projectiles, so a reused id starts
// afresh. dt in seconds.
void drawProjectiles(float dt);
// The drawing state of the shot with that id; null when it has none (not drawn yet, or gone).
ProjectileDrawing* findProjectileDrawing(int32_t id);
// How many shots have drawing state.
size_t projectileDrawingCount();
// Drops every shot's drawing state (end of a game).
void clearProjectileDrawing();

} // namespace tvl
