/*
 * Loads, decorates and queries the single map held in program.loadedMap. loadMapState checks the
 * file name and parses the whole file before touching the loaded map. It then copies in tiles and
 * sprites, derives a noise seed from the bare file name, and has decorateMap vary the ground and
 * scatter sheep from a generator seeded with it. Sprites enter only through addMapSprite, which
 * resolves image numbers through the caller's MapImageLookup. Tile queries fall back to material 0
 * off the map, and getWindVector reuses its last result for up to a second.
 */
#include "sim/Map.h"

#include "core/Angle.h"
#include "core/Hash.h"
#include "core/MessagePrint.h"
#include "platform/FileSystem.h"
#include "sim/MapFile.h"
#include "sim/ProgramState.h"

#include <cmath>
#include <cstdio>

namespace tvl {

namespace {

// Both separators count, so "sub\\a.map" and "sub/a.map" give "a.map"; a name without one comes
// back whole.
std::string lastPathComponent(const std::string& path)
{
    std::size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// A lookup with no function knows no name, and 0 is what addMapSprite treats as an unknown type.
int imageNumberOf(const MapImageLookup& images, const std::string& name)
{
    return images.imageNumber ? images.imageNumber(name) : 0;
}

} // namespace

bool isSafeMapFileName(const std::string& mapFile)
{
    if (mapFile.empty() || mapFile.find('\0') != std::string::npos)
        return false;
    if (mapFile[0] == '/' || mapFile[0] == '\\' || mapFile.find(':') != std::string::npos)
        return false;
    std::size_t start = 0;
    // Walks the components between separators; after the last one start becomes size + 1 and the
    // loop ends. A trailing separator yields an empty final component, which passes.
    while (start <= mapFile.size()) {
        std::size_t end = mapFile.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = mapFile.size();
        // Only a component that is exactly ".." is refused: "maps/../x.map" fails, while "..x.map"
        // or "..." pass.
        if (mapFile.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void unloadMap()
{
    // Assigning a fresh record also clears the wind cache, so the next getWindVector recomputes.
    program.loadedMap = LoadedMap{};
}

void decorateMap(kv::Pcg32& random, const MapImageLookup& images)
{
    LoadedMap& map = program.loadedMap;
    // The existence check looks up "Sheep.png" and addMapSprite later asks for "Sheep"; this
    // relies on the lookup ignoring the extension.
    bool sheep = imageNumberOf(images, "Sheep.png") != 0;
    for (int32_t y = 0; y < map.mapHeight; y++)
        for (int32_t x = 0; x < map.mapWidth; x++) {
            uint16_t& tile = map.mapTiles[std::size_t(y) * map.mapWidth + x];
            // Only plain ground (0) is varied; every other tile keeps its value and draws nothing
            // from random.
            if (tile != 0)
                continue;
            // The variant can be 0 again, so about one ground cell in five stays plain.
            tile = uint16_t(random.next() % 5);
            // This second draw happens for each ground cell only when the sheep image exists, so
            // with and without it the same seed gives different variants after the first cell.
            if (sheep && random.next() % 5000 == 0) {
                // The centre of a 16-pixel tile: cell (3, 2) gives (56, 40).
                sf::Vector2f position(float(16 * x + 8), float(16 * y + 8));
                float angle = float(random.next() % 360) * kv::degreesToRadians;
                // atFront puts each sheep before the file's sprites, so the last sheep placed is
                // drawn first.
                addMapSprite("Sheep", position, angle, true, images);
            }
        }
}

bool loadMapState(const std::string& mapFile, const MapImageLookup& images)
{
    LoadedMap& map = program.loadedMap;
    // The name may come from the network: it must stay inside the maps folder.
    if (!isSafeMapFileName(mapFile)) {
        map.mapError = mapFile + " is not a valid map file name";
        return false;
    }
    std::string bytes;
    // The name was checked above, so the path cannot leave mapFolder.
    if (!kv::readWholeFile(mapFolder + mapFile, bytes)) {
        map.mapError = "Unable to open " + mapFile;
        return false;
    }
    MapFileData data;
    // Every failure returns before anything but mapError has changed.
    switch (parseMapFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data)) {
    case MapFileStatus::Ok:
        break;
    case MapFileStatus::NotAMap:
        map.mapError = mapFile + " is not a valid map file";
        return false;
    case MapFileStatus::Truncated:
        map.mapError = mapFile + " is truncated";
        return false;
    }

    // The map's own fields start afresh; the wind is the caller's (the game sets it per map).
    map.mapWidth = data.width;
    map.mapHeight = data.height;
    map.mapWorldSize = sf::Vector2f(float(map.mapWidth) * 16.0f, float(map.mapHeight) * 16.0f);
    // Width and height are each at least 1 after parsing, so the tile vector holds width x height
    // entries.
    map.mapTiles = std::move(data.tiles);
    map.mapLoaded = true;
    // File sprites replace the old ones; decoration sheep are then inserted before them.
    map.mapSprites.clear();
    map.mapSprites.reserve(data.sprites.size());
    for (const MapFileSprite& sprite : data.sprites) {
        const sf::Vector2f position(sprite.x, sprite.y);
        addMapSprite(sprite.typeName, position, sprite.angleDegrees * kv::degreesToRadians, false, images);
    }
    map.currentMapFile = mapFile;
    // Only the last component is hashed, so "a.map" and "sub\\a.map" decorate alike.
    map.mapNoiseSeed = kv::hashName(lastPathComponent(mapFile));
    // Seeded by the file's name, not by the run: a network game's machines must agree.
    kv::Pcg32 random;
    // State and stream both come from the hash, so the whole decoration depends only on the file
    // name.
    random.seed(map.mapNoiseSeed, uint64_t(map.mapNoiseSeed) + 12);
    decorateMap(random, images);
    return true;
}

sf::Vector2u readMapSize(const std::string& mapFile)
{
    if (!isSafeMapFileName(mapFile)) {
        kv::printWarning(mapFile + " is not a valid map file name");
        return {0, 0};
    }
    std::string path = mapFolder + mapFile;
    FILE* f = kv::openFile(path, "rb");
    if (!f) {
        kv::printWarning("Unable to open map file: " + path);
        return {0, 0};
    }
    // Only the header is read; a shorter file leaves got below mapHeaderSize, which readMapHeader
    // refuses.
    uint8_t header[mapHeaderSize];
    std::size_t got = std::fread(header, 1, sizeof header, f);
    // The file is closed before the check so no path leaves it open.
    std::fclose(f);
    uint16_t width = 0, height = 0;
    if (readMapHeader(header, got, width, height) != MapFileStatus::Ok) {
        kv::printWarning(mapFile + " is not a valid map file");
        return {0, 0};
    }
    return {width, height};
}

void addMapSprite(const std::string& typeName, const sf::Vector2f& position, float angleRadians, bool atFront,
                  const MapImageLookup& images)
{
    int index = imageNumberOf(images, typeName);
    // 0 is the lookup's "unknown" answer and gets its own message before the range check.
    if (index == 0) {
        kv::printError("addMapSprite: No such sprite type " + typeName);
        return;
    }
    // Image 0 is never valid; a lookup returning a negative number or one at or past imageCount is
    // refused here.
    if (index < 1 || index >= images.imageCount) {
        kv::printError("addMapSprite: No such sprite index " + std::to_string(index));
        return;
    }
    MapSprite sprite;
    sprite.x = position.x;
    sprite.y = position.y;
    sprite.angle = angleRadians;
    // The sprite starts at rest, facing where it aims; turnTimer stays 0.
    sprite.targetAngle = angleRadians;
    sprite.imageIndex = index;
    std::vector<MapSprite>& sprites = program.loadedMap.mapSprites;
    // Inserting at the front shifts every existing sprite.
    if (atFront)
        sprites.insert(sprites.begin(), sprite);
    else
        sprites.push_back(sprite);
}

const TileMaterial* tileMaterialAt(const sf::Vector2i& tile)
{
    const LoadedMap& map = program.loadedMap;
    if (tile.x < 0 || tile.y < 0 || tile.x >= map.mapWidth || tile.y >= map.mapHeight)
        return &tileTable.tileMaterials[0];
    // Read as signed, so a stored value of 32768 or more becomes negative and falls to material 0.
    int16_t index = int16_t(map.mapTiles[std::size_t(tile.y) * map.mapWidth + tile.x]);
    if (index < 0 || index >= tileCount)
        return &tileTable.tileMaterials[0];
    // tileMaterialIndex turns a tile index into a row of tileMaterials.
    return &tileTable.tileMaterials[tileTable.tileMaterialIndex[index]];
}

const TileMaterial* tileMaterialAtWorld(const sf::Vector2f& position)
{
    // 0.0625 is 1/16, one tile per 16 world pixels: x = 40 gives 2.5, column 2.
    float tx = position.x * 0.0625f;
    float ty = position.y * 0.0625f;
    // Checked as floats first: NaN and huge values must not reach the integer conversion.
    const LoadedMap& map = program.loadedMap;
    // Writing the test as a negated conjunction makes NaN, which fails every comparison, return
    // material 0. The lower bound of -1 lets x = -8 (tx -0.5) through, and int(-0.5) is 0.
    if (!(tx > -1.0f && tx < float(map.mapWidth) && ty > -1.0f && ty < float(map.mapHeight)))
        return &tileTable.tileMaterials[0];
    return tileMaterialAt(sf::Vector2i(int(tx), int(ty)));
}

const sf::Vector2f& getWindVector(float now)
{
    LoadedMap& map = program.loadedMap;
    LoadedMap::WindVectorCache& cache = map.windVectorCache;
    // Any change of speed or direction, or more than a second since the last computation, forces a
    // recompute.
    if (cache.computed && now - cache.computedAt <= 1.0f && cache.computedSpeed == map.windSpeed &&
        cache.computedDirection == map.windDirection)
        return map.windVector;
    const float a = kv::wrapRadians(map.windDirection);
    // With the start values, a = pi/4 and speed 10 give about (-7.07, 7.07).
    map.windVector = sf::Vector2f(-std::sin(a) * map.windSpeed, std::cos(a) * map.windSpeed);
    cache.computed = true;
    cache.computedAt = now;
    cache.computedSpeed = map.windSpeed;
    cache.computedDirection = map.windDirection;
    // The reference points into program.loadedMap and stays valid across unloadMap, which assigns
    // into the same object.
    return map.windVector;
}

} // namespace tvl
