#pragma once
// The tile set's pictures: base\Tiles\Tileset.png cut into 1024 cells of 16 x 16 pixels (32 a
// row), each classified by two key colours painted into it, with its minimap colour and the
// conveyor textures. Loading it also fills the rules' tile tables (TileTable.h) from the
// picture and from the companion .ini file.
#include "core/LazyObject.h"
#include "sim/TileTable.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace tvl {

constexpr int tilesetColumns = 32;
constexpr unsigned tilesetImageSize = 512; // the picture's least width and height

// Key A marks water, key B acid. Compared exactly, alpha included.
constexpr uint8_t tileKeyColourA[4] = {115, 113, 255, 255};
constexpr uint8_t tileKeyColourB[4] = {131, 255, 131, 255};

struct TilesetPictures {
    // Built on first use (no texture exists before the window does). 1024 x 1024 and
    // transparent after a failed load.
    kv::LazyObject<sf::Texture> tilesetTexture;
    sf::IntRect tileRects[tileCount];
    sf::Color tileMinimapColours[tileCount]; // the cell's centre pixel as loaded
    // Every pixel of the cell's picture has alpha 255 once its key pixels are cleared: drawn,
    // it hides whatever lies beneath it.
    bool tileOpaque[tileCount] = {};
    // A 16 x 16 repeated, smooth texture of each conveyor tile, by tile index.
    kv::LazyObject<std::map<uint32_t, sf::Texture>> conveyorTextures;
    std::string tilesetError;
};
extern TilesetPictures tilesetPictures;

// Loads the tile set picture and builds every table, reads the materials file (path with
// the extension "ini") and makes the conveyor textures. A picture that cannot be read, or
// that is smaller than 512 x 512, sets tilesetError, prints it and returns false with an empty
// 1024 x 1024 texture and no table built. Needs the window's GL context.
bool loadTileset(const std::string& path);

// The part of loadTileset that needs no GL: reads the picture into image, refusing one that
// cannot be read ("Failed to load tileset texture: <path>") or is smaller than 512 x 512,
// then analyses it (analyseTilesetImage). False (tilesetError set and printed) on a refusal.
bool prepareTilesetImage(const std::string& path, sf::Image& image);

// The kind of the 16 x 16 cell at (left, top); the cell must lie inside the image.
TileKind tileKindOfCell(const sf::Image& image, unsigned left, unsigned top);

// Fills tileRects, tileMinimapColours, tileKinds and tileOpaque from an image of at least 512 x 512
// (false, nothing touched, for a smaller one) and makes the key pixels of kinds 2 and 4
// transparent in it. changed tells whether any pixel was cleared.
bool analyseTilesetImage(sf::Image& image, bool* changed = nullptr);

// Reads the materials file into tileMaterials, tileMaterialIndex and tileSpecials, from an
// empty table each time. A missing file is silent: every tile is then on material 0.
void loadTileMaterials(const std::string& path);

} // namespace tvl
