/*
 * Owns the world view: a render texture sized to the world area, a smaller fog texture, the scroll
 * and the render scale, all set up by setWorldViewSize. drawWorld points the shared render globals
 * at that texture, or straight at the display when the two line up one to one. It then runs the
 * world passes, restores the globals and copies the texture into its screen rectangle. The free
 * functions hold the size, coordinate, camera and culling arithmetic.
 */
#include "view/WorldView.h"

#include "assets/GameAssets.h"
#include "core/Angle.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Geometry.h"
#include "core/Messages.h"
#include "core/StringUtils.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/RenderLayers.h"
#include "sim/Map.h"
#include "view/Ambience.h"
#include "view/Effects.h"
#include "view/ProjectileDrawing.h"
#include "view/ShaderParams.h"
#include "view/WorldSprites.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <algorithm>
#include <cmath>

namespace tvl {

WorldView worldView;

// The negated test sends NaN, as well as anything below the minimum, to minRenderScale.
float clampRenderScale(float scale)
{
    if (!(scale >= minRenderScale))
        return minRenderScale;
    return std::min(scale, maxRenderScale);
}

bool textureFits(sf::Vector2u size, unsigned maxSize)
{
    // Four bytes a pixel; the product is taken in 64 bits so that large sizes cannot wrap.
    return size.x <= maxSize && size.y <= maxSize && uint64_t(size.x) * size.y * 4 <= worldTextureBudget;
}

sf::Vector2u fittedTextureSize(sf::Vector2u size, unsigned maxSize)
{
    if (textureFits(size, maxSize))
        return size;
    const double x = size.x, y = size.y;
    // A single factor keeps the aspect ratio: the smallest of the per-axis limits and the square
    // root of the budget over the area. Example: 8192x2048 with maxSize 4096 and room in the
    // budget gives 0.5 and a size of 4096x1024.
    const double f = std::min({double(maxSize) / x, double(maxSize) / y, std::sqrt(double(worldTextureBudget / 4) / (x * y))});
    return {std::max(1u, static_cast<unsigned>(x * f)), std::max(1u, static_cast<unsigned>(y * f))};
}

sf::FloatRect visibleWorldRect(const sf::Vector2f& scroll, sf::Vector2u pixelSize, float scale)
{
    // The view spans the texture's pixels divided by the scale, rounded down: 1280 pixels at scale
    // 2 show 640 world pixels.
    return sf::FloatRect(scroll.x, scroll.y, std::floor(static_cast<float>(pixelSize.x) / scale),
                         std::floor(static_cast<float>(pixelSize.y) / scale));
}

sf::FloatRect objectWorldRect(const sf::Vector2f& centre, const sf::Vector2f& size, float angle)
{
    float width = size.x, height = size.y;
    if (angle != 0.0f)
        kv::getRotatedSize(width, height, kv::radians(angle), size.x, size.y);
    return sf::FloatRect(centre.x - width / 2.0f, centre.y - height / 2.0f, width, height);
}

sf::Vector2f worldToTexture(const sf::Vector2f& world, const sf::Vector2f& scroll, float scale)
{
    return (world - scroll) * scale;
}

sf::Vector2f worldDrawScale(sf::Vector2u pixelSize, const sf::FloatRect& screenRect)
{
    // Texture pixels per window pixel on each axis: a 1280-wide texture shown 640 wide gives 2. An
    // empty rectangle gives 1 instead of a division by zero.
    return sf::Vector2f(screenRect.width != 0.0f ? static_cast<float>(pixelSize.x) / screenRect.width : 1.0f,
                        screenRect.height != 0.0f ? static_cast<float>(pixelSize.y) / screenRect.height : 1.0f);
}

sf::Vector2f textureToWindow(const sf::Vector2f& texturePosition, sf::Vector2u pixelSize,
                             const sf::FloatRect& screenRect)
{
    const sf::Vector2f scale = worldDrawScale(pixelSize, screenRect);
    // Undoes the stretch and adds the rectangle's corner. Texture point (200, 100) at scale 2, in
    // a rectangle at (50, 30), lands at (150, 80).
    return sf::Vector2f(texturePosition.x / scale.x + screenRect.left, texturePosition.y / scale.y + screenRect.top);
}

namespace {

float cameraAxis(float focus, float view, float map)
{
    // Centres the view on focus, then keeps it inside the map. With view 400 and map 1000, focus
    // 100 gives 0, and focus 900 gives 700, which is pulled back to 599. A map narrower than the
    // view gives 0.
    float scroll = focus - view / 2.0f;
    if (scroll < 0.0f)
        return 0.0f;
    if (scroll + view >= map)
        scroll = std::max(0.0f, map - view - 1.0f);
    return scroll;
}

} // namespace

sf::Vector2f cameraScroll(const sf::Vector2f& focus, const sf::Vector2f& view, const sf::Vector2f& mapSize)
{
    return sf::Vector2f(cameraAxis(focus.x, view.x, mapSize.x), cameraAxis(focus.y, view.y, mapSize.y));
}

uint8_t fogFallbackAlpha(float density)
{
    // A density at or below zero, or NaN, gives no fog. A density above 1 is held at 1, and 0.5
    // gives 127 after truncation.
    if (!(density > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(density, 1.0f) * 255.0f);
}

sf::Vector2u fogSampleSize(sf::Vector2u pixelSize)
{
    // A rounded-up division with at least 1 sample: with a step of 4, 1281 pixels need 321
    // samples.
    const auto samples = [](unsigned pixels) { return std::max(1u, (pixels + fogSampleStep - 1) / fogSampleStep); };
    return {samples(pixelSize.x), samples(pixelSize.y)};
}

void setWorldViewSize(float scale, sf::Vector2u pixelSize, sf::FloatRect screenRect)
{
    WorldView& view = worldView;
    if (pixelSize.x == 0 || pixelSize.y == 0) {
        kv::printWarning("setWorldViewSize: refusing a world view of zero size");
        return;
    }
    // A size over the largest texture size or the budget is shrunk by fittedTextureSize and drawn
    // at that smaller size, with a warning.
    const sf::Vector2u fitted = fittedTextureSize(pixelSize, sf::Texture::getMaximumSize());
    if (fitted != pixelSize) {
        kv::printWarning(kv::formatString("setWorldViewSize: the %ux%u world is drawn at %ux%u", pixelSize.x,
                                          pixelSize.y, fitted.x, fitted.y));
        pixelSize = fitted;
    }
    // Both textures are remade only when the size changes or none exists yet. If the world texture
    // cannot be made, the view's size, scroll and scale are left unchanged.
    if (view.pixelSize != pixelSize || !view.textureRef) {
        if (!view.texture->create(pixelSize.x, pixelSize.y, sf::ContextSettings())) {
            kv::printError(kv::formatString("setWorldViewSize: cannot create a %ux%u world texture", pixelSize.x,
                                            pixelSize.y));
            return;
        }
        // Cleared and displayed at once, so the texture shows black before the first world frame
        // is drawn.
        view.texture->clear(sf::Color::Black);
        view.texture->display();
        view.textureRef = &view.texture->getTexture();
        const sf::Vector2u samples = fogSampleSize(pixelSize);
        if (view.fogTexture->create(samples.x, samples.y, sf::ContextSettings()))
            view.fogTexture->setSmooth(true);
        else
            kv::printError(kv::formatString("setWorldViewSize: cannot create a %ux%u fog texture", samples.x,
                                            samples.y));
    }
    view.pixelSize = pixelSize;
    view.screenRect = screenRect;
    view.scroll = sf::Vector2f(0, 0);

    const float clamped = clampRenderScale(scale);
    if (clamped != view.worldRenderScale)
        view.resizePending = true;
    view.worldRenderScale = clamped;

    view.acidQuads = kv::VertexArray(sf::Quads);
    view.terrain.resizeFor(pixelSize, view.worldRenderScale);

    view.waterStates = sf::RenderStates(sf::BlendAlpha);
    view.waterStates.texture = &*gameTextures.waterTexture;
    kv::ShaderSlot& water = kv::getShaderSlot(gameShaders.waterShader);
    if (water.loaded) {
        view.waterStates.shader = water.shader;
        shaderParams::setCurrentTexture(*water.shader, kv::shaderUniforms::Water::texture);
    }
}

bool isRectVisible(const sf::FloatRect& rect)
{
    return visibleWorldRect(worldView.scroll, worldView.pixelSize, worldView.worldRenderScale).intersects(rect);
}

bool isOnScreen(const sf::Vector2f& centre, const sf::Vector2f& size, const float& angle)
{
    return isRectVisible(objectWorldRect(centre, size, angle));
}

void drawFog()
{
    WorldView& view = worldView;
    if (!(view.gameFogDensity > 0.0f))
        return;
    static kv::LazyObject<sf::RectangleShape> fogRect;
    static kv::LazyObject<sf::Sprite> fogSprite;
    const sf::Vector2f size(static_cast<float>(view.pixelSize.x), static_cast<float>(view.pixelSize.y));
    fogRect->setPosition(0, 0);
    fogRect->setSize(size);
    fogRect->setScale(1, 1);
    kv::RenderLayer& layer = *kv::getRenderLayer(kv::layerGroundHigh);
    kv::ShaderSlot& slot = kv::getShaderSlot(gameShaders.fogShader);
    sf::RenderTexture& samples = *view.fogTexture;
    const sf::Vector2u sampleSize = samples.getSize();
    // Without the Fog program, or with an empty sample texture, a flat rectangle in the fog colour
    // covers the world at fogFallbackAlpha's opacity.
    if (!slot.loaded || sampleSize.x == 0) {
        const sf::Color& c = view.gameFogColour;
        fogRect->setFillColor(sf::Color(c.r, c.g, c.b, fogFallbackAlpha(view.gameFogDensity)));
        layer.draw(*fogRect);
        return;
    }
    namespace U = kv::shaderUniforms::Fog;
    kv::CachedShader& fog = *slot.shader;
    shaderParams::set(fog, U::screenSize, size);
    shaderParams::set(fog, U::renderScale, view.worldRenderScale);
    shaderParams::set(fog, U::mapScroll, view.scroll);
    shaderParams::set(fog, U::lightLevel, view.gameLightLevel);
    shaderParams::set(fog, U::lightColour, view.gameLightColour);
    shaderParams::set(fog, U::fogColour, view.gameFogColour);
    shaderParams::set(fog, U::fogDensity, view.gameFogDensity);
    const float now = static_cast<float>(kv::programClockSeconds());
    shaderParams::set(fog, U::windVector, getWindVector(now));
    shaderParams::set(fog, U::time, now);

    // The whole world texture's rectangle onto the samples: the program still sees world-texture
    // positions, one at each sample's centre. Written as they come, blended once when stretched.
    samples.setView(sf::View(sf::FloatRect(0.0f, 0.0f, size.x, size.y)));
    // BlendNone lets each sample overwrite what the previous frame left.
    sf::RenderStates sampling(sf::BlendNone);
    sampling.shader = slot.shader;
    samples.draw(*fogRect, sampling);
    samples.display();
    fogSprite->setTexture(samples.getTexture(), true);
    // The samples are stretched back over the world: 320x180 samples under a 1280x720 world give a
    // scale of 4 on both axes.
    fogSprite->setScale(size.x / static_cast<float>(sampleSize.x), size.y / static_cast<float>(sampleSize.y));
    layer.draw(*fogSprite);
}

bool worldCoversTarget(const WorldView& view, const sf::RenderTarget& target)
{
    // True only when the world texture would fill the target pixel for pixel. That means the same
    // size, a screen rectangle at the origin covering all of it, and the target's default,
    // unrotated view.
    const sf::Vector2u size = target.getSize();
    const sf::Vector2f full(static_cast<float>(size.x), static_cast<float>(size.y));
    const sf::View& shown = target.getView();
    return view.pixelSize == size && view.screenRect == sf::FloatRect(sf::Vector2f(0, 0), full) &&
           shown.getSize() == full && shown.getCenter() == full / 2.0f && shown.getRotation() == 0.0f &&
           shown.getViewport() == sf::FloatRect(0, 0, 1, 1);
}

void drawWorld()
{
    WorldView& view = worldView;
    if (!view.textureRef)
        return;
    sf::RenderTarget* const window = kv::currentRenderTarget;
    // Where the world covers the display one to one it is drawn there directly: the texture and
    // its copy would show the same pixels, and on a software renderer the copy and the
    // texture's clear cost as much as a layer of the world.
    sf::RenderTarget* const shown = kv::getRenderLayer(kv::layerDisplay, false)->target;
    const bool direct = shown && worldCoversTarget(view, *shown);
    sf::RenderTarget& target = direct ? *shown : static_cast<sf::RenderTarget&>(*view.texture);
    // Every layer draw goes to the chosen target until the passes end, with the scale and offset
    // that map world-texture pixels to the window.
    kv::currentRenderTarget = &target;
    kv::layerRedirect.target = &target;
    kv::currentRenderLayer = &kv::layerRedirect;
    kv::layerRedirected = true;
    kv::currentDrawScale = worldDrawScale(view.pixelSize, view.screenRect);
    kv::currentDrawOffset = sf::Vector2f(view.screenRect.left, view.screenRect.top);
    // What no pass covers (before a map is loaded, outside the map) stays black.
    target.clear(sf::Color::Black);

    const float dt = kv::frameTime;
    drawTerrain();
    drawMapSprites(dt);
    drawWildlife(false, false);
    drawDebris();
    drawWildlife(true, true);
    drawWildlife(true, false);
    playAmbientLoops();
    drawPickups();
    drawToken();
    drawProjectiles(dt);
    drawPlayers(dt);
    drawSmoke();
    drawFire();
    drawFog();

    kv::currentDrawScale = sf::Vector2f(1, 1);
    kv::currentRenderTarget = window;
    kv::currentDrawOffset = sf::Vector2f(0, 0);
    kv::layerRedirect.target = window;
    kv::currentRenderLayer = &kv::layerRedirect;
    kv::layerRedirected = false;
    if (direct)
        return;
    view.texture->display();

    // Cleared opaque and only blended over since, the world texture replaces what lies beneath
    // it: copied without blending, it shows the same.
    sf::RenderStates copy(sf::BlendNone);
    copy.texture = view.textureRef;
    const sf::FloatRect& r = view.screenRect;
    kv::drawTextureWithStates(r.left, r.top, r.left + r.width - 1, r.top + r.height - 1, copy, sf::IntRect());
}

} // namespace tvl
