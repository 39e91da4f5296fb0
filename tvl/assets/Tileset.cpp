/*
 * Loads the tileset picture into the global texture and splits it into a grid of tileSize cells.
 * Each cell is classified by the two key colours; key pixels in mixed cells are made transparent,
 * and each cell's rect, minimap colour and opacity are recorded. loadTileset then reads the
 * companion .ini for tile materials and specials, and builds a separate repeating texture for
 * every tile that has a special. A failed load sets tilesetError, prints it, and leaves an
 * all-transparent 1024 x 1024 texture in place.
 */
#include "assets/Tileset.h"

#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/StringUtils.h"
#include "platform/FileSystem.h"

namespace tvl {

TilesetPictures tilesetPictures;

namespace {

// The key is four bytes in r, g, b, a order and must match exactly, alpha included.
bool isKey(const sf::Color& c, const uint8_t key[4])
{
    return c.r == key[0] && c.g == key[1] && c.b == key[2] && c.a == key[3];
}

void refuse(const std::string& text)
{
    tilesetPictures.tilesetError = text;
    kv::printError(tilesetPictures.tilesetError);
}

// The same path with its extension (after the last '.' of the file name) replaced by "ini".
std::string materialsPathFor(const std::string& path)
{
    // "maps/x.png" gives "maps/x.ini". For "a.b/c" the only dot comes before the last separator,
    // so it is not an extension and the result is "a.b/c.ini".
    std::size_t dot = path.rfind('.');
    std::size_t sep = path.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return path + ".ini";
    return path.substr(0, dot) + ".ini";
}

} // namespace

TileKind tileKindOfCell(const sf::Image& image, unsigned left, unsigned top)
{
    bool hasA = false, hasB = false, hasOther = false;
    for (unsigned y = top; y < top + tileSize; y++)
        for (unsigned x = left; x < left + tileSize; x++) {
            sf::Color c = image.getPixel(x, y);
            if (isKey(c, tileKeyColourA))
                hasA = true;
            else if (isKey(c, tileKeyColourB))
                hasB = true;
            else
                hasOther = true;
        }
    // Key A takes precedence over key B. A cell holding both keys and nothing else is
    // TileKindKeyA, and a cell holding both keys plus other pixels is TileKindKeyAMixed.
    if (hasA)
        return hasOther ? TileKindKeyAMixed : TileKindKeyA;
    if (hasB)
        return hasOther ? TileKindKeyBMixed : TileKindKeyB;
    return TileKindPlain;
}

bool analyseTilesetImage(sf::Image& image, bool* changed)
{
    if (changed)
        *changed = false;
    sf::Vector2u size = image.getSize();
    if (size.x < tilesetImageSize || size.y < tilesetImageSize)
        return false;
    for (int i = 0; i < tileCount; i++) {
        // Cells are numbered row by row: i = tilesetColumns + 2 sits at left 2 * tileSize, top
        // tileSize.
        unsigned left = (i % tilesetColumns) * tileSize;
        unsigned top = (i / tilesetColumns) * tileSize;
        tilesetPictures.tileRects[i] = sf::IntRect(int(left), int(top), tileSize, tileSize);
        // The minimap colour is sampled at (8, 8) inside the cell before any key pixels are
        // cleared.
        tilesetPictures.tileMinimapColours[i] = image.getPixel(left + 8, top + 8);
        TileKind kind = tileKindOfCell(image, left, top);
        tileTable.tileKinds[i] = kind;
        const bool mixed = kind == TileKindKeyAMixed || kind == TileKindKeyBMixed;
        const uint8_t* key = kind == TileKindKeyAMixed ? tileKeyColourA : tileKeyColourB;
        bool opaque = true;
        for (unsigned y = top; y < top + tileSize; y++)
            for (unsigned x = left; x < left + tileSize; x++) {
                // Only pixels of the cell's own key are cleared, so key B pixels stay in a
                // key-A-mixed cell.
                if (mixed && isKey(image.getPixel(x, y), key)) {
                    image.setPixel(x, y, sf::Color(0, 0, 0, 0));
                    if (changed)
                        *changed = true;
                }
                // Opacity is tested after clearing, so a mixed cell whose key pixels were removed
                // never counts as opaque.
                opaque = opaque && image.getPixel(x, y).a == 255;
            }
        tilesetPictures.tileOpaque[i] = opaque;
    }
    return true;
}

bool prepareTilesetImage(const std::string& path, sf::Image& image)
{
    if (!image.loadFromFile(kv::resolvePath(path))) {
        refuse("Failed to load tileset texture: " + path);
        return false;
    }
    sf::Vector2u size = image.getSize();
    if (size.x < tilesetImageSize || size.y < tilesetImageSize) {
        refuse(kv::formatString("Tileset texture %s is %ux%u, smaller than %ux%u", path.c_str(),
                                size.x, size.y, tilesetImageSize, tilesetImageSize));
        return false;
    }
    // The result is not checked here because the size test above already passed.
    analyseTilesetImage(image);
    return true;
}

bool loadTileset(const std::string& path)
{
    // The special-tile textures are emptied first, so a failed load does not keep those of an
    // earlier tileset.
    tilesetPictures.conveyorTextures->clear();
    sf::Image image;
    if (!prepareTilesetImage(path, image)) {
        sf::Image empty;
        empty.create(1024, 1024, sf::Color(0, 0, 0, 0));
        tilesetPictures.tilesetTexture->loadFromImage(empty);
        return false;
    }
    if (!tilesetPictures.tilesetTexture->loadFromImage(image)) {
        refuse("Failed to load tileset texture: " + path);
        return false;
    }

    // Materials must be loaded before the loop below, because loadTileMaterials fills the
    // tileSpecials that the loop reads.
    loadTileMaterials(materialsPathFor(path));

    for (int i = 0; i < tileCount; i++) {
        if (tileTable.tileSpecials[i] == TileSpecialNone)
            continue;
        sf::Image cell;
        // Each special tile gets its own texture so that it can repeat; the cell's pixels,
        // including any cleared ones, are copied without alpha blending.
        cell.create(tileSize, tileSize, sf::Color(0, 0, 0, 255));
        cell.copy(image, 0, 0, tilesetPictures.tileRects[i], false);
        sf::Texture& texture = (*tilesetPictures.conveyorTextures)[uint32_t(i)];
        texture.loadFromImage(cell);
        texture.setRepeated(true);
        texture.setSmooth(true);
    }
    return true;
}

void loadTileMaterials(const std::string& path)
{
    // Every load starts from an empty table, so a second load does not append.
    tileTable.tileMaterialCount = 0;
    for (TileMaterial& m : tileTable.tileMaterials)
        m = TileMaterial();
    for (int t = 0; t < tileCount; t++) {
        tileTable.tileMaterialIndex[t] = 0;
        tileTable.tileSpecials[t] = TileSpecialNone;
    }

    kv::IniFile ini;
    // A missing file is not treated as an error: the sections are still queried, and only the log
    // line is skipped.
    bool loaded = ini.load(path);

    ini.setSection("info");
    int count = kv::stringToInt(ini.getValue("numMats"));
    // numMats is held to 0 .. maxTileMaterialsRead; an absent value reads as 0.
    count = count < 0 ? 0 : (count > maxTileMaterialsRead ? maxTileMaterialsRead : count);
    for (int n = 0; n < count; n++) {
        ini.setSection("mat" + std::to_string(n));
        bool found = false;
        const std::string& name = ini.getValue("name", &found);
        // tileMaterialCount equals n here, because every section adds exactly one material.
        TileMaterial& m = tileTable.tileMaterials[tileTable.tileMaterialCount];
        kv::HashedName::set(m.name, found ? name : std::string("(none)"));
        float shine = kv::stringToFloat(ini.getValue("shine"));
        // Shine becomes a byte in the terrain shader's input: keep it where that cannot wrap.
        m.shine = shine < 0.0f ? 0.0f : (shine > 1.0f ? 1.0f : shine);
        tileTable.tileMaterialCount++;
    }

    ini.setSection("tileMats");
    for (int t = 0; t < tileCount; t++) {
        bool found = false;
        const std::string& value = ini.getValue(std::to_string(t), &found);
        // A tile with no entry looks up "Grass". If no material has that name, the tile keeps
        // index 0.
        uint32_t hash = kv::hashName(found ? value : std::string("Grass"));
        for (int m = 0; m < tileTable.tileMaterialCount; m++)
            if (tileTable.tileMaterials[m].name.hash == hash) {
                tileTable.tileMaterialIndex[t] = uint32_t(m);
                break;
            }
    }

    ini.setSection("tileSpecials");
    for (int t = 0; t < tileCount; t++)
        tileTable.tileSpecials[t] = tileSpecialFromName(ini.getValue(std::to_string(t)));

    if (loaded)
        kv::writeLog("Loaded tile materials from " + path);
}

} // namespace tvl
