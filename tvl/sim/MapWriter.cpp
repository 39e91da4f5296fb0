/*
 * Turns MapFileData into the byte layout parseMapFile reads and writes it to a file, reporting
 * each failure through an optional error string.
 */
#include "sim/MapWriter.h"

#include "core/LittleEndian.h"
#include "platform/FileSystem.h"

namespace tvl {

namespace {

// Lets every failure path set the message, when asked for, and return false in one expression.
bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool encodeMapFile(const MapFileData& map, std::string& out, std::string* error)
{
    // A mismatch would write a tile block that disagrees with the header's width and height.
    if (map.tiles.size() != std::size_t(map.width) * map.height)
        return fail(error, "encodeMapFile: the tiles do not fill width x height");
    // The count is written as u16, so more sprites could not be read back.
    if (map.sprites.size() > 0xFFFF)
        return fail(error, "encodeMapFile: more than 65535 sprites");
    std::string bytes;
    // Only a capacity hint; long sprite names just make the string grow.
    bytes.reserve(mapHeaderSize + map.tiles.size() * 2 + 2 + map.sprites.size() * 24);
    bytes.append(mapFileSignature, mapSignatureSize);
    kv::appendU16(bytes, mapFileVersion);
    kv::appendU16(bytes, map.width);
    kv::appendU16(bytes, map.height);
    for (uint16_t tile : map.tiles)
        kv::appendU16(bytes, tile);
    kv::appendU16(bytes, uint16_t(map.sprites.size()));
    for (const MapFileSprite& sprite : map.sprites) {
        // This can fail midway, but the bytes are local, so out is still untouched.
        if (sprite.typeName.size() > 0xFFFF)
            return fail(error, "encodeMapFile: sprite name longer than 65535 bytes");
        kv::appendU16(bytes, uint16_t(sprite.typeName.size()));
        bytes += sprite.typeName;
        kv::appendF32(bytes, sprite.x);
        kv::appendF32(bytes, sprite.y);
        kv::appendF32(bytes, sprite.angleDegrees);
    }
    // out is only replaced once every sprite has encoded.
    out = std::move(bytes);
    return true;
}

bool writeMapFile(const std::string& path, const MapFileData& map, std::string* error)
{
    std::string bytes;
    if (!encodeMapFile(map, bytes, error))
        return false;
    // fail returns false, so a failed write gives false with error set.
    return kv::writeWholeFile(path, bytes.data(), bytes.size()) ||
           fail(error, "Unable to write to " + path);
}

} // namespace tvl
