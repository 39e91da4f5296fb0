#pragma once
// The loaded map: one at a time, loaded by the game at its start from "Base\Maps\" + a file
// name, with its tiles (16 x 16 world pixels each), its placed sprites and its wind; the
// record is program.loadedMap (ProgramState.h). The game loads it with its pictures through
// loadMap (MapLoader.h); this is the rules' part, which needs no window.
#include "core/Random.h"
#include "sim/TileTable.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tvl {

struct MapSprite {
    float x = 0;           // world pixels, the sprite's centre
    float y = 0;
    float angle = 0;       // radians, as drawn
    float targetAngle = 0; // radians
    float turnTimer = 0;   // seconds
    int32_t imageIndex = 0;
};

constexpr const char* mapFolder = "Base\\Maps\\";

struct LoadedMap {
    bool mapLoaded = false;
    int32_t mapWidth = 0;  // tiles
    int32_t mapHeight = 0; // tiles
    sf::Vector2f mapWorldSize; // world pixels: width x 16, height x 16
    std::vector<uint16_t> mapTiles; // mapWidth x mapHeight, index y * mapWidth + x
    std::vector<MapSprite> mapSprites; // in drawing order
    std::string currentMapFile; // as given to loadMap (relative to the maps folder)
    std::string mapError;       // why the last loadMap failed
    uint32_t mapNoiseSeed = 0;  // hashName of the file name without its folders
    float windSpeed = 10.0f;
    float windDirection = 0.7853982f; // radians, pi / 4
    sf::Vector2f windVector;
    // What getWindVector last computed windVector from.
    struct WindVectorCache {
        bool computed = false;
        float computedAt = 0;
        float computedSpeed = 0;
        float computedDirection = 0;
    } windVectorCache;
};

// How the map's sprites find their pictures: imageNumber gives the image number of a type name
// (case and extension ignored), 0 when there is none; numbers 1 .. imageCount - 1 are images.
// Without an imageNumber no type is known.
struct MapImageLookup {
    std::function<int(const std::string& name)> imageNumber;
    int imageCount = 0;
};

// Makes "Base\Maps\" + mapFile the current map. The file is read and checked whole before the
// loaded map is touched: on false the previous map is as it was and mapError says why
// ("Unable to open <file>", "<file> is not a valid map file", "<file> is truncated", or
// "<file> is not a valid map file name" for a name with a ".." component, an absolute path,
// a drive letter or a NUL; sub-folders are fine). On success the sprites are placed through
// images, mapNoiseSeed is set and the map decorated (decorateMap) from a generator seeded
// with it, so every machine that loads a file of the same name gets the same map. Prints
// nothing but the sprite errors of addMapSprite.
bool loadMapState(const std::string& mapFile, const MapImageLookup& images);

// Plain ground tiles (0) of the loaded map become one of the variants 0..4, each equally
// likely; when images has a "Sheep" image, one ground cell in 5000 on average gets a sheep at
// its centre, turned a whole number of degrees, before all other sprites. Every draw comes
// from random, row by row from the top: one generator state gives one decoration.
void decorateMap(kv::Pcg32& random, const MapImageLookup& images);

// The size in tiles from the header alone; {0, 0} with a warning ("Unable to open map file:
// <path>" or "<file> is not a valid map file") when the file cannot be used.
sf::Vector2u readMapSize(const std::string& mapFile);

// Places a sprite of the image typeName (looked up in images) with angle and target angle
// from angleRadians: appended, or before all others with atFront. An unknown type prints
// "addMapSprite: No such sprite type <name>", a number outside the images "addMapSprite: No
// such sprite index <n>", and adds nothing.
void addMapSprite(const std::string& typeName, const sf::Vector2f& position, float angleRadians, bool atFront,
                  const MapImageLookup& images);

// The material of a tile; material 0 outside the map or for a tile index outside 0..1023
// (read as signed 16 bits). Never null.
const TileMaterial* tileMaterialAt(const sf::Vector2i& tile);
// The same for a world position, truncated toward zero to a tile (so -16 < x < 0 is column 0).
const TileMaterial* tileMaterialAtWorld(const sf::Vector2f& position);

// The loaded map's windVector, (-sin a, cos a) x windSpeed for a = windDirection; recomputed
// when speed or direction changed and when now (seconds on the caller's steady clock) is more
// than a second past the last computation.
const sf::Vector2f& getWindVector(float now);

// Puts the loaded map back as it was at start-up (program.loadedMap = LoadedMap{}): no tiles,
// no sprites, no current map file or error, the wind at its start.
void unloadMap();

// True when mapFile may be opened below the maps folder: not empty, no NUL, no ".."
// component, not absolute ("/" or "\" first) and no drive letter (no ':').
bool isSafeMapFileName(const std::string& mapFile);

} // namespace tvl
