/*
 * Keeps the minimap's shared state: its picture, its layout, a flag for a changed picture, and the
 * frame's markers. buildMinimap sizes the layout from the map and the view, and paintMinimap fills
 * the picture and raises the flag. drawMinimap turns a flagged picture into a texture on its first
 * draw after the change, then adds the picture, the markers, an outline and the visible area to a
 * HudBatch. Markers are placed through minimapMarkerPlace, so anything else that places them gets
 * the same centres and sizes as the drawing.
 */
#include "view/Minimap.h"

#include "assets/Tileset.h"
#include "core/Angle.h"
#include "core/Framework.h"
#include "core/LazyObject.h"
#include "core/Messages.h"
#include "graphics/Sprite.h"
#include "sim/Map.h"
#include "sim/ProgramState.h"
#include "view/HudBatch.h"
#include "view/WorldView.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

namespace tvl {

sf::Image minimapImage;
MinimapLayout minimapLayout;
bool minimapImageChanged = false;
std::vector<MinimapMarker> minimapMarkers;

namespace {

// A tile is 16 world pixels, so pixelsPerTile times this gives minimap pixels per world pixel.
constexpr float tilesPerWorldPixel = 1.0f / 16.0f;

struct MinimapDrawing {
    sf::Texture texture;
    kv::sfSprite sprite;
    sf::RectangleShape rectangle;
    // A circle with three points, used as the triangle marker.
    sf::CircleShape triangle{32.0f, 3};
};
kv::LazyObject<MinimapDrawing> drawing;

} // namespace

MinimapLayout minimapLayoutFor(int w, int h, sf::Vector2f view)
{
    MinimapLayout layout;
    if (w <= 0 || h <= 0)
        return layout;
    // Example: a 40x30 map in a 1280x720 view fits at 16 pixels a tile (640x480), so it gets one
    // pixel per tile. A 100x50 map in 800x600 does not, so s = min(8, 12) = 8 and the size is
    // 800x400.
    if (view.x >= float(w) * 16.0f && view.y >= float(h) * 16.0f) {
        layout.size = sf::Vector2u(unsigned(w), unsigned(h));
    } else {
        float s = std::min(view.x / float(w), view.y / float(h));
        // A zero or negative view size also ends here, with the empty layout.
        if (!(s > 0.0f)) // a NaN view as well
            return layout;
        layout.size = sf::Vector2u(unsigned(s * float(w)), unsigned(s * float(h)));
    }
    // Taken from the truncated size, so the axes can differ. Example: 300x200 tiles in 1000x1000
    // gives s = 3.33 and a size of 1000x666, so 3.333 and 3.33 pixels per tile.
    layout.pixelsPerTile =
        sf::Vector2f(float(layout.size.x) / float(w), float(layout.size.y) / float(h));
    return layout;
}

void buildMinimap()
{
    const LoadedMap& map = program.loadedMap;
    sf::Vector2f view = map.mapWorldSize;
    if (kv::renderWindow.isBuilt() && kv::renderWindow->isOpen())
        view = kv::renderWindow->getView().getSize();
    // Checked here because paintMinimap indexes mapTiles with no bounds check of its own.
    if (map.mapWidth <= 0 || map.mapHeight <= 0
        || map.mapTiles.size() < std::size_t(map.mapWidth) * std::size_t(map.mapHeight)) {
        kv::printWarning("buildMinimap: the map has no tiles");
        minimapLayout = MinimapLayout();
    } else {
        minimapLayout = minimapLayoutFor(map.mapWidth, map.mapHeight, view);
    }
    paintMinimap();
}

void paintMinimap()
{
    const MinimapLayout& l = minimapLayout;
    // Raised even for an empty picture, so the next drawMinimap drops the old texture.
    minimapImageChanged = true;
    if (l.size.x == 0 || l.size.y == 0 || !(l.pixelsPerTile.x > 0.0f) || !(l.pixelsPerTile.y > 0.0f)) {
        minimapImage = sf::Image();
        return;
    }
    // Painted into one buffer and handed over whole: every pixel is written once.
    std::vector<sf::Uint8> pixels(std::size_t(l.size.x) * l.size.y * 4);
    const LoadedMap& map = program.loadedMap;
    for (unsigned py = 0; py < l.size.y; py++) {
        // The clamp keeps float rounding on the last row or column from reading past the map.
        const int ty = std::min(int(float(py) / l.pixelsPerTile.y), map.mapHeight - 1);
        for (unsigned px = 0; px < l.size.x; px++) {
            const int tx = std::min(int(float(px) / l.pixelsPerTile.x), map.mapWidth - 1);
            const uint16_t index = map.mapTiles[std::size_t(ty) * map.mapWidth + tx];
            const sf::Color& c = tilesetPictures.tileMinimapColours[index < tileCount ? index : 0];
            sf::Uint8* p = &pixels[(std::size_t(py) * l.size.x + px) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    minimapImage.create(l.size.x, l.size.y, pixels.data());
}

void addMinimapMarker(int kind, const sf::Vector2f& position, const sf::Vector2f& size, float angle,
                      const uint8_t (&colour)[3])
{
    MinimapMarker marker;
    marker.kind = kind;
    marker.colour = sf::Color(colour[0], colour[1], colour[2], 255);
    marker.angle = angle;
    marker.x = position.x;
    marker.y = position.y;
    marker.width = size.x;
    marker.height = size.y;
    minimapMarkers.push_back(marker);
}

MinimapMarkerPlace minimapMarkerPlace(const MinimapMarker& marker, sf::Vector2f mapPosition,
                                      sf::Vector2f pixelsPerTile)
{
    const sf::Vector2f scale = pixelsPerTile * tilesPerWorldPixel;
    MinimapMarkerPlace place;
    place.centre = mapPosition + sf::Vector2f(marker.x * scale.x, marker.y * scale.y);
    place.size = sf::Vector2f(std::max(1.0f, marker.width * scale.x), std::max(1.0f, marker.height * scale.y));
    return place;
}

void drawMinimap(sf::Vector2f position, HudBatch& batch)
{
    MinimapDrawing& d = *drawing;
    // The texture is uploaded here, on the first draw after a change; an empty picture or a failed
    // upload leaves a blank sprite. Both marker shapes go back to their defaults.
    if (minimapImageChanged) {
        minimapImageChanged = false;
        const sf::Vector2u size = minimapImage.getSize();
        if (size.x > 0 && size.y > 0 && d.texture.loadFromImage(minimapImage))
            d.sprite.setTexture(d.texture, true);
        else
            d.sprite = kv::sfSprite();
        d.rectangle = sf::RectangleShape();
        d.triangle = sf::CircleShape(32.0f, 3);
    }
    const sf::Vector2u mapSize = minimapImage.getSize();
    if (mapSize.x > 0 && mapSize.y > 0) {
        d.sprite.setPosition(position);
        // The sprite's colour is reset to white on each draw.
        d.sprite.setColor(sf::Color::White);
        batch.addSprite(d.sprite);
    }

    const sf::Vector2f ppt = minimapLayout.pixelsPerTile;
    for (const MinimapMarker& marker : minimapMarkers) {
        const MinimapMarkerPlace place = minimapMarkerPlace(marker, position, ppt);
        sf::Shape* shape = nullptr;
        // Kind 1 is the triangle, with a radius of half the larger side. Any other kind is a
        // rectangle. Each is centred on the marker's place by its origin.
        if (marker.kind == 1) {
            const float radius = std::max(place.size.x, place.size.y) * 0.5f;
            d.triangle.setRadius(radius);
            d.triangle.setOrigin(radius, radius);
            shape = &d.triangle;
        } else {
            d.rectangle.setSize(place.size);
            d.rectangle.setOrigin(place.size * 0.5f);
            shape = &d.rectangle;
        }
        shape->setPosition(place.centre);
        // Markers store radians, and SFML rotates in degrees.
        shape->setRotation(marker.angle * kv::radiansToDegrees);
        shape->setFillColor(marker.colour);
        batch.addShape(*shape);
    }

    const sf::Vector2f size(float(mapSize.x), float(mapSize.y));
    // The size comes from the picture, so with no picture the outline has no size.
    batch.addRect(position, size, sf::Color(255, 255, 255, 128), false, 1.0f);

    // Example: at 8 pixels a tile the scale is 0.5, so a visible area at world (320, 160) sized
    // 1280x720 becomes a 640x360 box 160 by 80 pixels from the map's corner.
    const sf::Vector2f scale = ppt * tilesPerWorldPixel;
    const sf::FloatRect visible =
        visibleWorldRect(worldView.scroll, worldView.pixelSize, worldView.worldRenderScale);
    batch.addRect(position + sf::Vector2f(visible.left * scale.x, visible.top * scale.y),
                  sf::Vector2f(visible.width * scale.x, visible.height * scale.y), sf::Color(32, 255, 0, 128), false,
                  2.0f);
}

} // namespace tvl
