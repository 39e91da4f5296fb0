#pragma once
// What the rules know of the tile set every map shares: 1024 tiles, each with its kind (which
// key colour its picture holds), its ground material and its conveyor role. The tables are
// filled by the start-up loading (loadTileset, Tileset.h): the kinds from the tile set's
// picture, the materials and specials from its .ini file.
#include "core/Hash.h"

#include <cstdint>
#include <string>

namespace tvl {

constexpr int tileCount = 1024;
constexpr int tileSize = 16; // world pixels, and pixels of the tile set's picture
constexpr int maxTileMaterials = 128;
constexpr int maxTileMaterialsRead = 127; // numMats is clamped to 0 .. 127

// Tile kinds: 0 no key colour; 1 key A only (key B may be there too); 2 key A and other
// colours (a shore: its key pixels are cleared); 3 key B only; 4 key B and other colours,
// no key A (its key-B pixels are cleared). Key A marks water, key B acid.
enum TileKind : uint8_t {
    TileKindPlain = 0,
    TileKindKeyA = 1,
    TileKindKeyAMixed = 2,
    TileKindKeyB = 3,
    TileKindKeyBMixed = 4,
};

enum TileSpecial : uint32_t {
    TileSpecialNone = 0,
    ConveyorUp = 1,
    ConveyorDown = 2,
    ConveyorLeft = 3,
    ConveyorRight = 4,
};

struct TileMaterial {
    kv::HashedName name;
    float shine = 0; // 0 .. 1
};

struct TileTable {
    uint8_t tileKinds[tileCount] = {};
    uint32_t tileMaterialIndex[tileCount] = {}; // always below tileMaterialCount, or 0
    uint32_t tileSpecials[tileCount] = {};
    // Slot 0 is the fallback of every lookup that finds nothing (also outside the map).
    TileMaterial tileMaterials[maxTileMaterials];
    int32_t tileMaterialCount = 0;
};
extern TileTable tileTable;

// Exactly "ConveyorUp", "ConveyorDown", "ConveyorLeft" or "ConveyorRight" (case counts);
// anything else is None.
TileSpecial tileSpecialFromName(const std::string& name);

} // namespace tvl
