/*
 * Draws the world's images into the world texture. Map sprites, pickups, the token, vehicles and
 * drones go through drawSpriteShaded, which scales and turns an image's shared sprite, optionally
 * draws a drop shadow, draws it through the Sprite program (plain when that program is not loaded)
 * and then resets it. Culling is done in world pixels with isOnScreen, and positions become
 * world-texture pixels through worldToTexture. Vehicle and token lights are static records built
 * on first use and submitted each frame.
 */
#include "view/WorldSprites.h"

#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "assets/SfColour.h"
#include "core/Angle.h"
#include "core/Framework.h"
#include "core/Geometry.h"
#include "core/Random.h"
#include "graphics/CachedShader.h"
#include "graphics/Lights.h"
#include "graphics/RenderLayers.h"
#include "graphics/Shaders.h"
#include "graphics/ShaderUniforms.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "view/ShaderParams.h"
#include "view/VehicleTextures.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <vector>

namespace tvl {

namespace {

const sf::Color white(255, 255, 255, 255);

// One animation per slot of the player list, so two stunned players spark at the same pace.
std::vector<SparkAnimation> playerSparks;

// Loads the uniforms the Sprite program reads for one draw: the sprite's texture size and
// rectangle, the record's mask, the view's scroll, the clock, the team colour and the object ID.
// The angle arrives in radians and is passed on in degrees.
void setSpriteUniforms(kv::CachedShader& shader, const WorldView& view, const kv::sfSprite& sprite,
                       const TextureRecord& texture, float angle, int objectId, bool sideColourSwap,
                       const sf::Color& sideColour)
{
    namespace u = kv::shaderUniforms::Sprite;
    using shaderParams::set;
    const sf::Texture* spriteTexture = sprite.getTexture();
    const sf::Vector2u textureSize = spriteTexture ? spriteTexture->getSize() : sf::Vector2u(1, 1);
    const sf::FloatRect local = sprite.getLocalBounds();
    const sf::IntRect rect = sprite.getTextureRect();
    shaderParams::setCurrentTexture(shader, u::texture);
    set(shader, u::sideColour, sideColour);
    set(shader, u::sideColourSwap, sideColourSwap ? 1 : 0);
    set(shader, u::textureSize, sf::Vector2f(float(textureSize.x), float(textureSize.y)));
    set(shader, u::imageSize, sf::Vector2f(local.width, local.height));
    set(shader, u::imagePos, sf::Vector2f(float(rect.left), float(rect.top)));
    set(shader, u::hasMaskTexture, texture.hasMask ? 1 : 0);
    if (texture.hasMask)
        set(shader, u::maskTexture, texture.mask);
    set(shader, u::screenSize, kv::renderWindow->getView().getSize());
    set(shader, u::renderScale, 1.0f);
    set(shader, u::mapScroll, view.scroll);
    set(shader, u::time, static_cast<float>(kv::programClockSeconds()));
    set(shader, u::grimeEnabled, 1);
    set(shader, u::shineEnabled, 1);
    set(shader, u::angle, angle * kv::radiansToDegrees);
    set(shader, u::objectID, objectId);
}

// The spark frame sprites are shared by every disabled vehicle, so tint, scale and rotation are
// put back after each draw. Each vehicle's own SparkAnimation keeps its own frame and timer.
void drawSparks(SparkAnimation& sparks, const sf::Vector2f& position, float angle, float dt)
{
    std::vector<kv::sfSprite>& frames = *gameTextures.sparkSprites;
    advanceSparks(sparks, dt, static_cast<int>(frames.size()));
    if (frames.empty())
        return;
    kv::sfSprite& spark = frames[sparks.frame];
    const float scale = worldView.worldRenderScale * 0.25f;
    spark.setScale(scale, scale);
    spark.setPosition(position);
    spark.setRotation(angle * kv::radiansToDegrees);
    spark.setColor(sf::Color(255, 128, 128, 255));
    kv::getRenderLayer(kv::layerGround)->draw(spark);
    kv::addLightEffectSprite(spark);
    spark.setColor(white);
    spark.setScale(1, 1);
    spark.setRotation(0);
}

} // namespace

sf::Vector2f localSize(int image)
{
    if (image < 0 || image >= imageCatalogue.imageCount)
        return {0, 0};
    const sf::FloatRect local = (*imageCatalogue.images)[image].sprite.getLocalBounds();
    return {local.width, local.height};
}

bool spriteOnScreen(int image, const sf::Vector2f& centre, float angle, float scale)
{
    // With scale -1 the sprite is drawn texel for pixel on the world texture, so one texel covers
    // 1 / worldRenderScale world pixels. A 64-texel image at render scale 2 therefore covers 32
    // world pixels; with any other scale it covers texels x scale.
    const float toWorld = scale == -1.0f ? 1.0f / worldView.worldRenderScale : scale;
    return isOnScreen(centre, localSize(image) * toWorld, angle);
}

sf::Vector2f spriteScale(float scale, float renderScale)
{
    if (scale == -1.0f)
        return {1, 1};
    return {scale * renderScale, scale * renderScale};
}

// The sprite's scale on the texture, divided by how much the world texture is stretched on screen.
// Scale 1, renderScale 2 and drawScale (0.5, 0.5) give (4, 4).
sf::Vector2f lightScale(float scale, float renderScale, const sf::Vector2f& drawScale)
{
    const sf::Vector2f onTexture = spriteScale(scale, renderScale);
    return {onTexture.x / drawScale.x, onTexture.y / drawScale.y};
}

// Example: a shadowDistance of 10 on a sprite at scale 0.5 with render scale 1.5 lands 7.5 texture
// pixels down and right. With scale -1 the offset stays 10.
float shadowOffset(float shadowDistance, float scale, float renderScale)
{
    if (scale == -1.0f)
        return shadowDistance;
    return shadowDistance * renderScale * scale;
}

void drawSpriteShaded(WorldView& view, int image, const sf::Vector2f& position, float angle,
                      const SpriteShading& shading)
{
    // The image number is checked before the table is indexed, so an unknown image draws nothing,
    // not even its shadow.
    if (image < 0 || image >= imageCatalogue.imageCount)
        return;
    ImageRecord& record = (*imageCatalogue.images)[image];
    kv::sfSprite& sprite = record.sprite;
    const sf::Vector2f factor = spriteScale(shading.scale, view.worldRenderScale);
    sprite.setScale(factor);
    sprite.setRotation(angle * kv::radiansToDegrees);
    kv::RenderLayer* layer = kv::getRenderLayer(kv::layerGround);

    kv::ShaderSlot& shadow = kv::getShaderSlot(kv::shaderSpriteShadow);
    // The shadow goes first so the sprite covers it. It reuses the same scaled, turned sprite,
    // shifted by the offset on both axes, and is skipped when the SpriteShadow program is not
    // loaded.
    if (shading.shadowDistance > 0 && shadow.loaded) {
        const float d = shadowOffset(shading.shadowDistance, shading.scale, view.worldRenderScale);
        sprite.setPosition(position.x + d, position.y + d);
        shaderParams::setCurrentTexture(*shadow.shader, kv::shaderUniforms::SpriteShadow::texture);
        layer->draw(sprite, sf::RenderStates(shadow.shader));
    }

    sprite.setPosition(position);
    kv::ShaderSlot& program = kv::getShaderSlot(gameShaders.spriteShader);
    if (program.loaded) {
        int textureIndex = record.textureIndex;
        if (textureIndex < 0 || textureIndex >= imageCatalogue.textureCount)
            textureIndex = 0;
        setSpriteUniforms(*program.shader, view, sprite, (*imageCatalogue.textures)[textureIndex], angle,
                          shading.objectId, shading.sideColourSwap, shading.sideColour);
        layer->draw(sprite, sf::RenderStates(program.shader));
    } else {
        layer->draw(sprite);
    }
    // The sprite is left unturned and unscaled for the next caller; drawMapSprites relies on this
    // when it reads the global bounds as the image's own size.
    sprite.setRotation(0);
    sprite.setScale(1, 1);
}

void updateMapSprite(MapSprite& sprite, const ImageRecord& image, float dt)
{
    if (image.randomTurn && image.turnSpeed != 0) {
        // turnTimer counts down in seconds. Once it reaches zero or below, a new target is picked
        // in [0, 360) degrees and the timer is set to between 3 and 10 s.
        sprite.turnTimer -= dt;
        if (sprite.turnTimer <= 0) {
            sprite.targetAngle = kv::degrees(kv::randomFloat(0, 360)).wrapUnsigned().asRadians();
            sprite.turnTimer = 3 + 7 * kv::randomFloat(0, 1);
        }
        const kv::Angle current = kv::radians(sprite.angle), target = kv::radians(sprite.targetAngle);
        if (!kv::anglesWithin(current, target, 1.0f)) {
            bool turnedDown = false, turnedUp = false;
            // At a turnSpeed of 45 and a dt of 0.02, the step is 0.9 degrees this frame.
            const float stepDegrees = image.turnSpeed * dt;
            sprite.angle = kv::turnTowards(current, target, stepDegrees, turnedDown, turnedUp).asRadians();
        }
    }
    // A steady spin adds on top of any random turn in the same frame: rotateSpeed 90 over dt 0.1
    // adds 9 degrees, wrapped into [0, 2 pi).
    if (image.rotateSpeed != 0) {
        const float stepDegrees = image.rotateSpeed * dt;
        sprite.angle = (kv::radians(sprite.angle) + kv::degrees(stepDegrees)).wrapUnsigned().asRadians();
    }
}

// Counts the timer down by dt. Once it reaches zero it is reset to a full sparkFrameSeconds
// without carrying the remainder, so at most one frame passes per call. Example: timer 0.005, dt
// 0.016, 4 frames and frame 3 give timer 0.02 and frame 0.
void advanceSparks(SparkAnimation& sparks, float dt, int frameCount)
{
    sparks.timer -= dt;
    if (sparks.timer > 0)
        return;
    sparks.timer = sparkFrameSeconds;
    sparks.frame = frameCount > 0 ? (sparks.frame + 1) % frameCount : 0;
}

void drawMapSprites(float dt)
{
    WorldView& view = worldView;
    std::vector<MapSprite>& sprites = program.loadedMap.mapSprites;
    for (size_t i = 0; i < sprites.size(); ++i) {
        MapSprite& sprite = sprites[i];
        if (sprite.imageIndex < 0 || sprite.imageIndex >= imageCatalogue.imageCount)
            continue;
        const ImageRecord& image = (*imageCatalogue.images)[sprite.imageIndex];
        const sf::Vector2f position(sprite.x, sprite.y);
        // Between draws the sprite is unturned and unscaled: its bounds are its own size.
        const sf::FloatRect bounds = image.sprite.getGlobalBounds();
        // Culling uses world pixels, while the draw position is converted to world-texture pixels.
        // The sprite's index in the map list is its object ID.
        if (isOnScreen(position, sf::Vector2f(bounds.width, bounds.height), sprite.angle))
            drawSpriteShaded(view, sprite.imageIndex, worldToTexture(position, view.scroll, view.worldRenderScale),
                             sprite.angle, {.objectId = static_cast<int>(i)});
        // Motion also runs for sprites that are off screen, so they keep turning out of view.
        // Pausing stops the motion but not the drawing.
        if (!game.paused)
            updateMapSprite(sprite, image, dt);
    }
}

void drawPickups()
{
    WorldView& view = worldView;
    for (const Pickup& pickup : game.pickups) {
        const bool isItem = pickup.type >= 0 && pickup.type < itemTypeCount;
        const int image = isItem ? assetNumbers.itemImageNumbers[pickup.type] : 0;
        // The culling box is twice the image's own size, which is four times the half scale it is
        // drawn at. The box is tested unturned.
        const sf::Vector2f size = isItem ? localSize(image) * 2.0f : sf::Vector2f(0, 0);
        const sf::Vector2f position(pickup.x, pickup.y);
        if (!isOnScreen(position, size, 0.0f))
            continue;
        drawSpriteShaded(view, image, worldToTexture(position, view.scroll, view.worldRenderScale), pickup.angle,
                         {.shadowDistance = worldShadowDistance, .objectId = 100, .scale = 0.5f});
    }
}

void drawToken()
{
    if (!game.token.present)
        return;
    WorldView& view = worldView;
    const sf::Vector2f position(game.token.x, game.token.y);
    const sf::Vector2f onTexture = worldToTexture(position, view.scroll, view.worldRenderScale);
    // The light reaches further than the sprite: it is queued even when the token is not in view.
    tokenLight().submit(kv::layerDisplay, onTexture, game.token.angle,
                        lightScale(1.0f, view.worldRenderScale, kv::currentDrawScale));
    if (!isOnScreen(position, localSize(assetNumbers.tokenImageNumber) * 4.0f, 0.0f))
        return;
    drawSpriteShaded(view, assetNumbers.tokenImageNumber, onTexture, game.token.angle,
                     {.shadowDistance = worldShadowDistance, .objectId = 100});
}

void drawPlayers(float dt)
{
    WorldView& view = worldView;
    // Holders of players who left are dropped each frame, before any vehicle is drawn.
    dropLeftVehicleTextures();
    // The spark list only grows. It is indexed by player slot, so each slot keeps its own
    // animation.
    if (playerSparks.size() < game.players.size())
        playerSparks.resize(game.players.size());
    for (size_t i = 0; i < game.players.size(); ++i) {
        const Player* player = game.players[i].get();
        if (!player)
            continue;
        const sf::Vector2f position(player->x, player->y);
        const float side = 2 * player->radius;
        if (!isOnScreen(position, sf::Vector2f(side, side), 0.0f))
            continue;
        const sf::Vector2f texturePosition = worldToTexture(position, view.scroll, view.worldRenderScale);
        drawSpriteShaded(view, assetNumbers.shipImageNumber, texturePosition, player->angle,
                         {.shadowDistance = worldShadowDistance,
                          .objectId = player->playerId,
                          .sideColourSwap = true,
                          .sideColour = toSfColor(player->colour)});
        const LightPlacement beam = vehicleLightPlacement(position, player->angle, player->radius);
        // One record serves every vehicle of the same kind, so its glowByDay is set from the
        // ambient light before each submit.
        kv::LightSource& light = vehicleLight(player->isComputer);
        // The glow is added over the vehicle itself; in daylight at full strength it would paint
        // the player's colour over in yellow, so by day the beam only lights (which daylight hides).
        light.glowByDay = kv::ambientLightLevel < 0.5f;
        // The beam is submitted at the world-texture position that vehicleLightPlacement gives,
        // pointing back from the vehicle.
        light.submit(kv::layerGroundLow, worldToTexture(beam.position, view.scroll, view.worldRenderScale),
                    beam.angle, lightScale(1.0f, view.worldRenderScale, kv::currentDrawScale));
        if (player->droneActive)
            drawSpriteShaded(view, assetNumbers.itemImageNumbers[Drone],
                             worldToTexture(sf::Vector2f(player->droneX, player->droneY), view.scroll,
                                            view.worldRenderScale),
                             player->droneAngle,
                             {.shadowDistance = worldShadowDistance, .objectId = player->playerId, .scale = 0.6f});
        if (player->isDisabled())
            drawSparks(playerSparks[i], texturePosition, player->angle, dt);
    }
}

kv::LightSource& vehicleLight(bool computer)
{
    // Index 0 is a person's beam and index 1 the computer's. Each record is set up on its first
    // request.
    static kv::LightSource lights[2];
    kv::LightSource& light = lights[computer ? 1 : 0];
    // A halfWidth of 0 marks a record not yet built, since every built record has a halfWidth of
    // 32.
    if (light.halfWidth == 0) { // first use
        light.enabled = true;
        light.glowByDay = true;
        light.lightType = 1;
        light.visible = true;
        light.lit = true;
        light.halfWidth = 32.0f;
        light.halfHeight = computer ? 128.0f : 64.0f;
        light.colour = computer ? sf::Color(255, 168, 17, 255) : sf::Color(255, 255, 0, 255);
        light.buildQuad();
    }
    return light;
}

kv::LightSource& tokenLight()
{
    static kv::LightSource light = [] {
        kv::LightSource made;
        made.enabled = true;
        made.glowByDay = true;
        made.halfWidth = 256.0f;
        made.halfHeight = 256.0f;
        made.colour = sf::Color(64, 64, 255, 192);
        made.visible = true;
        made.rotationSpeed = 0.0f;
        made.buildQuad();
        return made;
    }();
    return light;
}

LightPlacement vehicleLightPlacement(sf::Vector2f centre, float heading, float radius)
{
    // Example: heading 0 and radius 16 give angle pi and a position 16 world pixels back along the
    // heading from the centre.
    LightPlacement placement{centre, kv::radians(heading + kv::pi).wrapUnsigned().asRadians()};
    kv::moveInDirection(placement.position.x, placement.position.y, kv::radians(heading), -radius);
    return placement;
}

} // namespace tvl
