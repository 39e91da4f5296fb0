#include "view/Terrain.h"

#include "assets/GameAssets.h"
#include "assets/Tileset.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "core/StringUtils.h"
#include "graphics/RenderLayers.h"
#include "sim/GameSettings.h"
#include "sim/Map.h"
#include "sim/ProgramState.h"
#include "view/Effects.h"
#include "view/ShaderParams.h"
#include "view/WorldView.h"

#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tvl {

namespace {

// Kept beyond the view on each side before the cache counts as left, in world pixels: without
// it a view exactly as wide as the cache would rebuild every frame.
constexpr unsigned cacheMargin = 32;

constexpr uint16_t emptyTile = 65535;

// Tiles drawn into the cache by one draw: the vertex arrays stay this small however large the
// area (a coarse cache at a small render scale holds half a million tiles).
constexpr size_t cellsPerDraw = 16384;

float floorTo16(float value) { return std::floor(value / 16.0f) * 16.0f; }

void appendTile(sf::VertexArray& array, float x, float y, const sf::Color& colour, const sf::IntRect* rect)
{
    const float u = rect ? static_cast<float>(rect->left) : 0.0f, v = rect ? static_cast<float>(rect->top) : 0.0f;
    const sf::Vertex corners[4] = {
        {{x, y}, colour, {u, v}},
        {{x + 16, y}, colour, {u + 16, v}},
        {{x + 16, y + 16}, colour, {u + 16, v + 16}},
        {{x, y + 16}, colour, {u, v + 16}},
    };
    array.append(corners[0]);
    array.append(corners[1]);
    array.append(corners[2]);
    array.append(corners[0]);
    array.append(corners[2]);
    array.append(corners[3]);
}

void appendQuad(kv::VertexArray& quads, const sf::FloatRect& at, const sf::FloatRect& uv)
{
    quads.append(sf::Vertex({at.left, at.top}, {uv.left, uv.top}));
    quads.append(sf::Vertex({at.left + at.width, at.top}, {uv.left + uv.width, uv.top}));
    quads.append(sf::Vertex({at.left + at.width, at.top + at.height}, {uv.left + uv.width, uv.top + uv.height}));
    quads.append(sf::Vertex({at.left, at.top + at.height}, {uv.left, uv.top + uv.height}));
}

} // namespace

unsigned terrainTextureSize(unsigned size)
{
    if (size == 0 || size > 0x40000000u)
        return 0;
    unsigned p = 2 * size - 1;
    p |= p >> 1;
    p |= p >> 2;
    p |= p >> 4;
    p |= p >> 8;
    p |= p >> 16;
    return p + 1;
}

sf::Vector2u terrainCacheRequest(sf::Vector2u pixelSize, float scale)
{
    const float factor = std::max(1.0f, 1.0f / clampRenderScale(scale));
    const auto half = [&](unsigned pixels) {
        return static_cast<unsigned>(std::ceil(static_cast<float>(pixels) * factor + 2 * cacheMargin)) / 2;
    };
    return sf::Vector2u(half(pixelSize.x), half(pixelSize.y));
}

float terrainTexelsPerPixel(sf::Vector2u halfSize, float scale, unsigned maxSize)
{
    float texels = 1;
    while (texels > minTerrainTexelsPerPixel && texels / 2 >= clampRenderScale(scale))
        texels /= 2;
    for (; texels >= minTerrainTexelsPerPixel; texels /= 2) {
        const sf::Vector2u size = terrainTextureSizeFor(halfSize, texels);
        if (size.x > 0 && size.y > 0 && textureFits(size, maxSize))
            return texels;
    }
    return 0;
}

sf::Vector2u terrainTextureSizeFor(sf::Vector2u halfSize, float texelsPerPixel)
{
    const auto texels = [&](unsigned pixels) {
        return terrainTextureSize(static_cast<unsigned>(std::ceil(static_cast<double>(pixels) * texelsPerPixel)));
    };
    return {texels(halfSize.x), texels(halfSize.y)};
}

sf::FloatRect terrainAreaAround(const sf::Vector2f& centre, sf::Vector2u halfSize)
{
    const float hx = static_cast<float>(halfSize.x), hy = static_cast<float>(halfSize.y);
    return sf::FloatRect(floorTo16(centre.x - hx), floorTo16(centre.y - hy), 2 * hx, 2 * hy);
}

bool terrainNeedsRebuild(const sf::FloatRect& area, const sf::Vector2f& scroll, const sf::Vector2f& viewSize,
                         bool rebuildPending)
{
    if (rebuildPending)
        return true;
    const bool inside = area.left < scroll.x && area.top < scroll.y && scroll.x + viewSize.x < area.left + area.width &&
                        scroll.y + viewSize.y < area.top + area.height;
    return !inside;
}

uint32_t terrainTileAt(int column, int row)
{
    const LoadedMap& map = program.loadedMap;
    if (column < 0 || row < 0 || column >= map.mapWidth || row >= map.mapHeight)
        return 0;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(map.mapWidth) + static_cast<size_t>(column);
    if (index >= map.mapTiles.size() || map.mapTiles[index] == emptyTile)
        return 0;
    return map.mapTiles[index];
}

uint8_t terrainTileKind(uint32_t tile) { return tile < tileCount ? tileTable.tileKinds[tile] : 0; }

namespace {

// The map cell at (column, row) of area as the cache sees it.
struct AreaCell {
    uint32_t tile = 0;
    bool known = false; // inside the tile set
    uint8_t kind = 0;
    bool conveyor = false;
};

AreaCell areaCell(const sf::FloatRect& area, int column, int row)
{
    AreaCell cell;
    const int firstColumn = static_cast<int>(std::floor(area.left / 16)), firstRow = static_cast<int>(std::floor(area.top / 16));
    cell.tile = terrainTileAt(firstColumn + column, firstRow + row);
    cell.known = cell.tile < tileCount;
    cell.kind = terrainTileKind(cell.tile);
    const uint32_t special = cell.known ? tileTable.tileSpecials[cell.tile] : 0;
    cell.conveyor = special >= ConveyorUp && special <= ConveyorRight;
    return cell;
}

void noteContent(TerrainContent& content, const AreaCell& cell)
{
    if (cell.kind == TileKindKeyA || cell.kind == TileKindKeyAMixed)
        content.hasWater = true;
    else if (cell.kind == TileKindKeyB || cell.kind == TileKindKeyBMixed)
        content.hasAcid = true;
    if (cell.conveyor)
        content.hasConveyors = true;
}

// Whether the cache holds the cell's picture: conveyors, water and acid are drawn beneath a
// clear cell instead.
bool drawsGround(const AreaCell& cell)
{
    return !cell.conveyor && (cell.kind == TileKindPlain || cell.kind == TileKindKeyAMixed || cell.kind == TileKindKeyBMixed);
}

void appendCell(const AreaCell& cell, int column, int row, sf::VertexArray& ground, sf::VertexArray& shine)
{
    if (!drawsGround(cell))
        return;
    const TileMaterial& material = tileTable.tileMaterials[cell.known ? tileTable.tileMaterialIndex[cell.tile] : 0];
    const float x = static_cast<float>(column * 16), y = static_cast<float>(row * 16);
    appendTile(ground, x, y, sf::Color::White, &tilesetPictures.tileRects[cell.known ? cell.tile : 0]);
    const float shineValue = material.shine > 0.0f ? std::min(material.shine, 1.0f) : 0.0f;
    const uint8_t red = static_cast<uint8_t>(shineValue * 255.0f);
    appendTile(shine, x, y, sf::Color(red, 0, 0, 255), nullptr);
}

// Every cell of area, the column and row past its far edges included; of rows firstRow ..
// firstRow + rowCount - 1 only when asked.
template <typename Visit>
void forEachAreaCell(const sf::FloatRect& area, Visit visit, int firstRow = 0,
                     int rowCount = std::numeric_limits<int>::max())
{
    const int columns = static_cast<int>(area.width / 16), rows = static_cast<int>(area.height / 16);
    const int lastRow = rowCount > rows - firstRow ? rows : firstRow + rowCount - 1;
    for (int row = std::max(firstRow, 0); row <= lastRow; ++row)
        for (int column = 0; column <= columns; ++column)
            visit(column, row, areaCell(area, column, row));
}

} // namespace

TerrainContent buildTerrainVertices(const sf::FloatRect& area, sf::VertexArray& ground, sf::VertexArray& shine,
                                    int firstRow, int rowCount)
{
    TerrainContent content;
    ground.clear();
    shine.clear();
    ground.setPrimitiveType(sf::Triangles);
    shine.setPrimitiveType(sf::Triangles);
    forEachAreaCell(
        area,
        [&](int column, int row, const AreaCell& cell) {
            noteContent(content, cell);
            appendCell(cell, column, row, ground, shine);
        },
        firstRow, rowCount);
    return content;
}

TerrainContent terrainContent(const sf::FloatRect& area)
{
    TerrainContent content;
    forEachAreaCell(area, [&](int, int, const AreaCell& cell) { noteContent(content, cell); });
    return content;
}

void appendTerrainCell(const sf::FloatRect& area, int column, int row, sf::VertexArray& ground, sf::VertexArray& shine)
{
    appendCell(areaCell(area, column, row), column, row, ground, shine);
}

void resetTerrainCells(TerrainCells& cells, sf::Vector2u textureSize, bool drawn)
{
    cells.columns = (textureSize.x + 15) / 16;
    cells.rows = (textureSize.y + 15) / 16;
    const size_t count = static_cast<size_t>(cells.columns) * cells.rows;
    cells.drawn.assign(count, drawn ? 1 : 0);
    cells.pending = drawn ? 0 : count;
}

void moveTerrainCells(TerrainCells& cells, std::vector<uint8_t>& spare, sf::Vector2i shift)
{
    const int columns = static_cast<int>(cells.columns), rows = static_cast<int>(cells.rows);
    spare.resize(cells.drawn.size());
    cells.pending = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int oldColumn = column + shift.x, oldRow = row + shift.y;
            const bool kept = oldColumn >= 0 && oldRow >= 0 && oldColumn < columns && oldRow < rows &&
                              cells.drawn[static_cast<size_t>(oldRow) * columns + oldColumn];
            spare[static_cast<size_t>(row) * columns + column] = kept ? 1 : 0;
            cells.pending += kept ? 0 : 1;
        }
    cells.drawn.swap(spare);
}

void pickTerrainCells(TerrainCells& cells, const sf::IntRect& need, size_t budget, std::vector<uint32_t>& picked)
{
    picked.clear();
    const int columns = static_cast<int>(cells.columns), rows = static_cast<int>(cells.rows);
    size_t limit = cells.drawn.size(); // everything need holds
    const auto take = [&](int column, int row) {
        if (picked.size() >= limit)
            return;
        uint8_t& drawn = cells.drawn[static_cast<size_t>(row) * columns + column];
        if (drawn)
            return;
        drawn = 1;
        --cells.pending;
        picked.push_back(static_cast<uint32_t>(row * columns + column));
    };
    // The cells of rows top..bottom and columns left..right, clipped to the grid.
    const auto takeRect = [&](int left, int top, int right, int bottom) {
        for (int row = std::max(top, 0); row <= std::min(bottom, rows - 1); ++row)
            for (int column = std::max(left, 0); column <= std::min(right, columns - 1); ++column)
                take(column, row);
    };
    const int left = need.left, top = need.top, right = need.left + need.width - 1, bottom = need.top + need.height - 1;
    takeRect(left, top, right, bottom);
    // Then ring by ring around it, until the budget is spent or the rings leave the grid.
    limit = picked.size() + budget;
    for (int d = 1; cells.pending > 0 && picked.size() < limit; ++d) {
        const int l = left - d, t = top - d, r = right + d, b = bottom + d;
        if (l < 0 && t < 0 && r >= columns && b >= rows)
            break;
        for (int row = std::max(t, 0); row <= std::min(b, rows - 1); ++row) {
            if (row == t || row == b) {
                takeRect(l, row, r, row);
                continue;
            }
            if (l >= 0)
                take(l, row);
            if (r < columns)
                take(r, row);
        }
    }
}

float advanceConveyorOffset(float offset, float dt)
{
    offset = std::fmod(offset + dt * 30.0f * 3.0f, 16.0f);
    return offset >= 0.0f ? offset : 0.0f;
}

sf::Vector2f conveyorTextureStart(uint32_t special, float offset)
{
    switch (special) {
    case ConveyorUp: return sf::Vector2f(0, offset);
    case ConveyorDown: return sf::Vector2f(0, 16 - offset);
    case ConveyorLeft: return sf::Vector2f(offset, 0);
    case ConveyorRight: return sf::Vector2f(16 - offset, 0);
    default: return sf::Vector2f(0, 0);
    }
}

sf::Vector2f acidTextureStart(int column, int row, sf::Vector2u acidSize)
{
    if (acidSize.x == 0 || acidSize.y == 0 || column < 0 || row < 0)
        return sf::Vector2f(0, 0);
    return sf::Vector2f(static_cast<float>((static_cast<unsigned>(column) * 16u) % acidSize.x),
                        static_cast<float>((static_cast<unsigned>(row) * 16u) % acidSize.y));
}

namespace {

// glCopyImageSubData (GL 4.3, ARB_copy_image), or null where the driver has none.
using CopyImageSubData = void (*)(unsigned, unsigned, int, int, int, int, unsigned, unsigned, int, int, int, int, int,
                                  int, int);
CopyImageSubData copyImageSubData()
{
    static const CopyImageSubData copy =
        sf::Context::isExtensionAvailable("GL_ARB_copy_image")
            ? reinterpret_cast<CopyImageSubData>(sf::Context::getFunction("glCopyImageSubData"))
            : nullptr;
    return copy;
}

// Makes to hold from's pixels moved by -shift (to's (0, 0) shows from's shift), transparent
// where from has none: a copy texel for texel in the GL, no drawing. Both are render textures of
// one size, so both are stored upside down.
void copyShifted(CopyImageSubData copy, sf::RenderTexture& from, sf::RenderTexture& to, sf::Vector2i shift)
{
    constexpr unsigned glTexture2D = 0x0DE1;
    to.clear(sf::Color::Transparent);
    to.display();
    const int width = static_cast<int>(from.getSize().x), height = static_cast<int>(from.getSize().y);
    const int left = std::max(shift.x, 0), top = std::max(shift.y, 0);
    const int right = std::min(width, width + shift.x), bottom = std::min(height, height + shift.y);
    if (left < right && top < bottom)
        copy(from.getTexture().getNativeHandle(), glTexture2D, 0, left, height - bottom, 0,
             to.getTexture().getNativeHandle(), glTexture2D, 0, left - shift.x, height - bottom + shift.y, 0,
             right - left, bottom - top, 1);
}

// Whether the cache's tiles can be worn as they are drawn.
bool grimeLoaded()
{
    const kv::ShaderSlot& grime = kv::getShaderSlot(gameShaders.grimeShader);
    return grime.loaded && grime.shader;
}

} // namespace

bool TerrainCache::resize(sf::Vector2u size, float texels)
{
    const sf::Vector2u textureSize = terrainTextureSizeFor(size, texels);
    const unsigned px = textureSize.x, py = textureSize.y;
    if (!(texels >= minTerrainTexelsPerPixel && texels <= 1) || px == 0 || py == 0 ||
        !textureFits(textureSize, sf::Texture::getMaximumSize())) {
        kv::printWarning(kv::formatString("TerrainCache: refusing a %ux%u terrain cache", px, py));
        return false;
    }
    if (!ready() || colourTexture->getSize() != textureSize) {
        texturesOk = true;
        for (kv::LazyObject<sf::RenderTexture>& texture : textures_) {
            texturesOk = texture->create(px, py, sf::ContextSettings()) && texturesOk;
            texture->setSmooth(true);
            texture->clear(sf::Color::Transparent);
            texture->display();
        }
        colourTexture = &*textures_[0];
        shineTexture = &*textures_[1];
        spareTexture = &*textures_[2];
        if (!ready()) {
            kv::printError(kv::formatString("TerrainCache: cannot create the %ux%u terrain textures", px, py));
            return false;
        }
        copyImageSubData(); // its first look-up reads the driver's extension list
    }
    texelsPerPixel = texels;
    // Whole world pixels: texels is a power of two no finer than 1.
    halfSize = sf::Vector2u(static_cast<unsigned>(px / (2 * texels)), static_cast<unsigned>(py / (2 * texels)));
    const sf::View areaView(sf::FloatRect(0, 0, 2.0f * halfSize.x, 2.0f * halfSize.y));
    for (kv::LazyObject<sf::RenderTexture>& texture : textures_)
        texture->setView(areaView);
    resetTerrainCells(cells, 2u * halfSize, false);
    spareCells_.reserve(cells.drawn.size());
    pickedCells_.reserve(cells.drawn.size());
    // Grown here, at the game's start, rather than in its first frame: a draw's cells, or a band
    // of whole rows.
    const size_t areaCells = static_cast<size_t>(cells.columns + 1) * (cells.rows + 1);
    const size_t vertices = std::min(areaCells, std::max(cellsPerDraw, static_cast<size_t>(cells.columns) + 1)) * 6;
    for (sf::VertexArray* array : {&groundVertices, &shineVertices}) {
        array->resize(vertices);
        array->clear();
    }
    rebuildPending = true;
    return true;
}

bool TerrainCache::resizeFor(sf::Vector2u pixelSize, float scale)
{
    const sf::Vector2u request = terrainCacheRequest(pixelSize, scale);
    const float texels = terrainTexelsPerPixel(request, scale, sf::Texture::getMaximumSize());
    if (texels == 0) {
        kv::printWarning(kv::formatString("TerrainCache: no terrain cache fits a %ux%u view at %s", pixelSize.x,
                                          pixelSize.y, kv::floatToString(scale).c_str()));
        return false;
    }
    return resize(request, texels);
}

void TerrainCache::prepareGroundStates()
{
    groundStates = sf::RenderStates::Default;
    groundStates.texture = &*tilesetPictures.tilesetTexture;
    if (!worn)
        return;
    namespace U = kv::shaderUniforms::Grime;
    kv::CachedShader& grime = *kv::getShaderSlot(gameShaders.grimeShader).shader;
    groundStates.shader = &grime;
    shaderParams::setCurrentTexture(grime, U::texture);
    shaderParams::set(grime, U::worldSize, program.loadedMap.mapWorldSize);
    shaderParams::set(grime, U::areaOrigin, sf::Vector2f(area.left, area.top));
}

void TerrainCache::rebuild(const sf::Vector2f& centre)
{
    if (!ready())
        return;
    area = terrainAreaAround(centre, halfSize);
    worn = grimeLoaded();
    prepareGroundStates();
    colourTexture->clear(sf::Color::Transparent);
    shineTexture->clear(sf::Color::Transparent);
    const int columns = static_cast<int>(area.width / 16), rows = static_cast<int>(area.height / 16);
    const int band = std::max(1, static_cast<int>(cellsPerDraw) / (columns + 1));
    TerrainContent content;
    for (int firstRow = 0; firstRow <= rows; firstRow += band) {
        const TerrainContent part = buildTerrainVertices(area, groundVertices, shineVertices, firstRow, band);
        content.hasWater = content.hasWater || part.hasWater;
        content.hasAcid = content.hasAcid || part.hasAcid;
        content.hasConveyors = content.hasConveyors || part.hasConveyors;
        colourTexture->draw(groundVertices, groundStates);
        shineTexture->draw(shineVertices);
    }
    colourTexture->display();
    shineTexture->display();
    hasWater = content.hasWater;
    hasAcid = content.hasAcid;
    hasConveyors = content.hasConveyors;
    resetTerrainCells(cells, 2u * halfSize, true);
}

namespace {

// The program the cached ground goes through each frame: TerrainWorn where the cache holds its
// grime already, else Terrain (whose grime then stays off for a worn cache); null where neither
// is loaded, for the plain texture.
kv::CachedShader* groundProgram(const TerrainCache& cache)
{
    const kv::ShaderSlot& worn = kv::getShaderSlot(gameShaders.terrainWornShader);
    if (cache.worn && worn.loaded && worn.shader)
        return worn.shader;
    const kv::ShaderSlot& terrain = kv::getShaderSlot(gameShaders.terrainShader);
    return terrain.loaded ? terrain.shader : nullptr;
}

// The Terrain (or TerrainWorn) program's uniforms for the view at scroll: its scale is the cache's
// texels per world pixel, which turns a cache texel into its world pixel.
void setTerrainUniforms(kv::CachedShader& program, TerrainCache& cache, const sf::Vector2f& scroll,
                        const sf::Vector2f& screenSize)
{
    namespace U = kv::shaderUniforms::Terrain;
    const sf::Vector2u size = cache.colourTexture->getSize();
    const float scale = cache.texelsPerPixel;
    shaderParams::setCurrentTexture(program, U::texture);
    shaderParams::set(program, U::shineMap, cache.shineTexture->getTexture());
    shaderParams::set(program, U::textureSize, sf::Vector2f(static_cast<float>(size.x), static_cast<float>(size.y)));
    shaderParams::set(program, U::mapScroll, scroll * scale);
    shaderParams::set(program, U::screenSize, screenSize);
    shaderParams::set(program, U::screenScale, sf::Vector2f(scale, scale));
    shaderParams::set(program, U::worldSize, tvl::program.loadedMap.mapWorldSize);
    shaderParams::set(program, U::shineEnabled, 1);
    shaderParams::set(program, U::grimeEnabled, cache.worn ? 0 : 1);
    shaderParams::set(program, U::time, static_cast<float>(kv::programClockSeconds()));
    shaderParams::set(program, U::screenOffset, scroll - sf::Vector2f(cache.area.left, cache.area.top));
}

// Two triangles from position..position + size with texture coordinates uv.
void quadTriangles(sf::Vertex (&out)[6], const sf::Vector2f& position, const sf::Vector2f& size, const sf::FloatRect& uv)
{
    const sf::Vector2f a = position, b = position + size;
    const float u1 = uv.left, v1 = uv.top, u2 = uv.left + uv.width, v2 = uv.top + uv.height;
    out[0] = sf::Vertex(a, {u1, v1});
    out[1] = sf::Vertex({b.x, a.y}, {u2, v1});
    out[2] = sf::Vertex(b, {u2, v2});
    out[3] = sf::Vertex(a, {u1, v1});
    out[4] = sf::Vertex(b, {u2, v2});
    out[5] = sf::Vertex({a.x, b.y}, {u1, v2});
}

} // namespace

void TerrainCache::move(const sf::Vector2f& centre)
{
    const sf::FloatRect moved = terrainAreaAround(centre, halfSize);
    const sf::Vector2i shift(static_cast<int>(moved.left - area.left), static_cast<int>(moved.top - area.top));
    if (shift == sf::Vector2i(0, 0))
        return;
    // Whole texels: a tile is 16 x texelsPerPixel of them, and the shift whole tiles.
    const sf::Vector2i texelShift(static_cast<int>(static_cast<float>(shift.x) * texelsPerPixel),
                                  static_cast<int>(static_cast<float>(shift.y) * texelsPerPixel));
    const CopyImageSubData copy = copyImageSubData();
    if (!copy) {
        rebuild(centre);
        return;
    }
    area = moved;
    const TerrainContent content = terrainContent(area);
    hasWater = content.hasWater;
    hasAcid = content.hasAcid;
    hasConveyors = content.hasConveyors;
    for (sf::RenderTexture** texture : {&colourTexture, &shineTexture}) {
        copyShifted(copy, **texture, *spareTexture, texelShift);
        std::swap(*texture, spareTexture);
    }
    moveTerrainCells(cells, spareCells_, shift / 16);
}

void TerrainCache::drawCells(const sf::IntRect& need, size_t more)
{
    if (cells.pending == 0)
        return;
    pickTerrainCells(cells, need, more, pickedCells_);
    if (pickedCells_.empty())
        return;
    prepareGroundStates();
    for (size_t first = 0; first < pickedCells_.size(); first += cellsPerDraw) {
        groundVertices.clear();
        shineVertices.clear();
        const size_t end = std::min(pickedCells_.size(), first + cellsPerDraw);
        for (size_t i = first; i < end; ++i)
            appendTerrainCell(area, static_cast<int>(pickedCells_[i] % cells.columns),
                              static_cast<int>(pickedCells_[i] / cells.columns), groundVertices, shineVertices);
        colourTexture->draw(groundVertices, groundStates);
        shineTexture->draw(shineVertices);
    }
    colourTexture->display();
    shineTexture->display();
}

void TerrainCache::update(const sf::Vector2f& scroll, const sf::Vector2f& viewSize, float worldRenderScale)
{
    if (!ready())
        return;
    const sf::Vector2f world = viewSize / worldRenderScale;
    // A Grime program reloaded (or lost) with Ctrl+F12 wears every cell alike only after a rebuild.
    if (grimeLoaded() != worn)
        rebuildPending = true;
    const bool moving = !rebuildPending && terrainNeedsRebuild(area, scroll, world, false);
    if (rebuildPending)
        rebuild(scroll + world / 2.0f);
    else if (moving)
        move(scroll + world / 2.0f);
    rebuildPending = false;
    // The cells this frame reads, with room for the smoothing at the shown part's edges: a
    // texel at least, which is more than 4 world pixels on a cache coarser than a quarter.
    const float margin = std::max(4.0f, 1.0f / texelsPerPixel);
    const sf::Vector2f near = scroll - sf::Vector2f(area.left, area.top) - sf::Vector2f(margin, margin);
    const sf::Vector2f far = near + world + sf::Vector2f(2 * margin, 2 * margin);
    const int left = static_cast<int>(std::floor(near.x / 16)), top = static_cast<int>(std::floor(near.y / 16));
    const int right = static_cast<int>(std::floor(far.x / 16)), bottom = static_cast<int>(std::floor(far.y / 16));
    // A sixteenth of the cache a frame after a move (which leaves at most about half of it),
    // the copy's frame drawing only what it shows.
    drawCells(sf::IntRect(left, top, right - left + 1, bottom - top + 1), moving ? 0 : cells.drawn.size() / 16 + 1);
}

void TerrainCache::draw(const sf::Vector2f& scroll, const sf::Vector2f& position, const sf::Vector2f& viewSize,
                        float worldRenderScale)
{
    if (!ready())
        return;
    update(scroll, viewSize, worldRenderScale);
    const sf::Vector2f world = viewSize / worldRenderScale;

    terrainStates = sf::RenderStates::Default;
    terrainStates.texture = &colourTexture->getTexture();
    const float texels = texelsPerPixel;
    if (kv::CachedShader* shader = groundProgram(*this)) {
        terrainStates.shader = shader;
        setTerrainUniforms(*shader, *this, scroll, viewSize);
    }
    sf::Vertex quad[6];
    quadTriangles(quad, position, viewSize,
                  sf::FloatRect((scroll - sf::Vector2f(area.left, area.top)) * texels, world * texels));
    kv::getRenderLayer(kv::layerDisplay)->drawVertices(quad, 6, sf::Triangles, terrainStates);
}

namespace {

struct ConveyorBatch {
    uint32_t tile = 0;
    kv::VertexArray quads{sf::Quads};
    sf::RenderStates states;
};

float conveyorOffset = 0.0f;

// The part of the scratch (extent world pixels, texels a world pixel) the view shows (offset ..
// offset + world), widened to whole texels plus one for smoothing, within the scratch; in world
// pixels.
sf::FloatRect shownPart(const sf::Vector2f& offset, const sf::Vector2f& world, const sf::Vector2f& extent, float texels)
{
    const float w = extent.x * texels, h = extent.y * texels;
    const float left = std::clamp(std::floor(offset.x * texels) - 1, 0.0f, w);
    const float top = std::clamp(std::floor(offset.y * texels) - 1, 0.0f, h);
    const float right = std::clamp(std::ceil((offset.x + world.x) * texels) + 1, left, w);
    const float bottom = std::clamp(std::ceil((offset.y + world.y) * texels) + 1, top, h);
    return sf::FloatRect(left / texels, top / texels, (right - left) / texels, (bottom - top) / texels);
}

// Points every draw (any layer id) at target, or back at the world texture.
void redirectInto(sf::RenderTarget* target)
{
    kv::currentRenderTarget = target;
    kv::layerRedirect.target = target;
    kv::currentRenderLayer = &kv::layerRedirect;
}

} // namespace

void drawTerrain()
{
    WorldView& view = worldView;
    TerrainCache& cache = view.terrain;
    if (view.resizePending) {
        // A new render scale shows a different amount of world.
        cache.resizeFor(view.pixelSize, view.worldRenderScale);
        view.resizePending = false;
    }
    if (!cache.ready() || !view.texture.isBuilt())
        return;

    static kv::LazyObject<sf::RenderTexture> terrainScratch;
    static kv::VertexArray waterQuads(sf::Quads);
    static std::vector<ConveyorBatch> conveyorBatches;
    static sf::RenderStates scratchStates;

    const sf::Vector2u cacheSize = cache.colourTexture->getSize();
    if (terrainScratch->getSize() != cacheSize) {
        if (!terrainScratch->create(cacheSize.x, cacheSize.y, sf::ContextSettings()))
            return;
        terrainScratch->setSmooth(true);
    }
    sf::RenderTexture& scratch = *terrainScratch;
    // In world pixels from the area's origin, as the cache.
    const float texels = cache.texelsPerPixel;
    const sf::Vector2f extent(2.0f * static_cast<float>(cache.halfSize.x), 2.0f * static_cast<float>(cache.halfSize.y));
    scratch.setView(sf::View(sf::FloatRect(0, 0, extent.x, extent.y)));
    view.acidQuads.resize(0);
    waterQuads.resize(0);
    for (ConveyorBatch& batch : conveyorBatches)
        batch.quads.resize(0);

    const sf::Vector2f viewSize(static_cast<float>(view.pixelSize.x), static_cast<float>(view.pixelSize.y));
    const float scale = view.worldRenderScale;
    // The composite below covers the whole view, so the cache is only kept current here.
    cache.update(view.scroll, viewSize, scale);
    const sf::Vector2f origin(cache.area.left, cache.area.top);
    const sf::Vector2f screenOffset = view.scroll - origin;
    // Only this part of the scratch is shown; the full-size passes are limited to it.
    const sf::FloatRect shown = shownPart(screenOffset, viewSize / scale, extent, texels);
    conveyorOffset = advanceConveyorOffset(conveyorOffset, kv::frameTime);
    // Nothing outside the shown part is read, so only it is blacked out: the whole scratch is
    // several times the view, and a clear would write every pixel of it.
    sf::Vertex black[6];
    quadTriangles(black, sf::Vector2f(shown.left, shown.top), sf::Vector2f(shown.width, shown.height), shown);
    for (sf::Vertex& corner : black)
        corner.color = sf::Color::Black;
    scratch.draw(black, 6, sf::Triangles, sf::RenderStates(sf::BlendNone));

    if (cache.hasWater || cache.hasAcid || cache.hasConveyors) {
        const sf::Vector2u acidSize = gameTextures.acidTexture->getSize();
        // Water stays put in the world: a cell's first texel is its area position's.
        const sf::Vector2u waterSize = gameTextures.waterTexture->getSize();
        const sf::Vector2f waterStart(waterSize.x ? std::fmod(origin.x, static_cast<float>(waterSize.x)) : 0.0f,
                                      waterSize.y ? std::fmod(origin.y, static_cast<float>(waterSize.y)) : 0.0f);
        const int columns = static_cast<int>(cache.area.width / 16), rows = static_cast<int>(cache.area.height / 16);
        const int firstColumn = static_cast<int>(origin.x / 16), firstRow = static_cast<int>(origin.y / 16);
        // Only the cells the shown part reads, and the row and column before them, whose
        // 17-pixel acid reaches into it.
        const int left = std::max(0, static_cast<int>(shown.left / 16) - 1), top = std::max(0, static_cast<int>(shown.top / 16) - 1);
        const int right = std::min(columns, static_cast<int>((shown.left + shown.width) / 16));
        const int bottom = std::min(rows, static_cast<int>((shown.top + shown.height) / 16));
        for (int row = top; row <= bottom; ++row) {
            for (int column = left; column <= right; ++column) {
                const int mapColumn = firstColumn + column, mapRow = firstRow + row;
                const AreaCell cell = areaCell(cache.area, column, row);
                const uint32_t tile = cell.tile;
                const float x = static_cast<float>(column * 16), y = static_cast<float>(row * 16);
                // Opaque ground would hide it: the water program is the costliest pass here.
                if (cache.hasWater && !(drawsGround(cell) && tilesetPictures.tileOpaque[cell.known ? tile : 0]))
                    appendQuad(waterQuads, sf::FloatRect(x, y, 16, 16), sf::FloatRect(waterStart.x + x, waterStart.y + y, 16, 16));
                if (cache.hasAcid && (cell.kind == TileKindKeyB || cell.kind == TileKindKeyBMixed)) {
                    const sf::Vector2f uv = acidTextureStart(mapColumn, mapRow, acidSize);
                    appendQuad(view.acidQuads, sf::FloatRect(x, y, 17, 17), sf::FloatRect(uv.x, uv.y, 16, 16));
                }
                if (cache.hasConveyors && cell.conveyor) {
                    const uint32_t special = tileTable.tileSpecials[tile]; // a conveyor's tile is a known one
                    auto batch = std::find_if(conveyorBatches.begin(), conveyorBatches.end(),
                                              [&](const ConveyorBatch& b) { return b.tile == tile; });
                    if (batch == conveyorBatches.end()) {
                        conveyorBatches.emplace_back();
                        batch = conveyorBatches.end() - 1;
                        batch->tile = tile;
                    }
                    const sf::Vector2f uv = conveyorTextureStart(special, conveyorOffset);
                    appendQuad(batch->quads, sf::FloatRect(x, y, 16, 16), sf::FloatRect(uv.x, uv.y, 16, 16));
                }
            }
        }
    }

    kv::ShaderSlot& water = kv::getShaderSlot(gameShaders.waterShader);
    const auto setWaterUniforms = [&](int type) {
        if (!water.loaded)
            return;
        namespace U = kv::shaderUniforms::Water;
        kv::CachedShader& program = *water.shader;
        view.waterStates.shader = &program;
        shaderParams::setCurrentTexture(program, U::texture);
        shaderParams::set(program, U::mapScroll, view.scroll);
        shaderParams::set(program, U::screenSize, viewSize);
        shaderParams::set(program, U::screenScale, sf::Vector2f(1, 1));
        shaderParams::set(program, U::screenOffset, screenOffset);
        shaderParams::set(program, U::shineEnabled, 1);
        shaderParams::set(program, U::time, static_cast<float>(kv::programClockSeconds()));
        shaderParams::set(program, U::type, type);
    };
    if (waterQuads.getVertexCount() > 0) {
        setWaterUniforms(1);
        view.waterStates.texture = &*gameTextures.waterTexture;
        scratch.draw(waterQuads, view.waterStates);
    }
    if (view.acidQuads.getVertexCount() > 0) {
        setWaterUniforms(3);
        view.waterStates.texture = &*gameTextures.acidTexture;
        scratch.draw(view.acidQuads, view.waterStates);
        view.waterStates.texture = &*gameTextures.waterTexture;
    }
    for (ConveyorBatch& batch : conveyorBatches) {
        if (batch.quads.getVertexCount() == 0)
            continue;
        // Looked up each frame: a reloaded tile set replaces its conveyor textures.
        auto texture = tilesetPictures.conveyorTextures->find(batch.tile);
        batch.states.texture = texture != tilesetPictures.conveyorTextures->end() ? &texture->second : nullptr;
        scratch.draw(batch.quads, batch.states);
    }

    sf::RenderTarget* const world = kv::currentRenderTarget;
    const float dt = kv::frameTime;
    if (program.gameSettings.plants) {
        redirectInto(&scratch);
        drawPlants(dt, true, origin, 1.0f);
        redirectInto(world);
    }

    scratchStates = sf::RenderStates::Default;
    scratchStates.texture = &cache.colourTexture->getTexture();
    if (kv::CachedShader* shader = groundProgram(cache)) {
        scratchStates.shader = shader;
        setTerrainUniforms(*shader, cache, view.scroll, viewSize);
    }
    sf::Vertex quad[6];
    quadTriangles(quad, sf::Vector2f(shown.left, shown.top), sf::Vector2f(shown.width, shown.height),
                  sf::FloatRect(shown.left * texels, shown.top * texels, shown.width * texels, shown.height * texels));
    scratch.draw(quad, 6, sf::Triangles, scratchStates);

    if (program.gameSettings.plants) {
        redirectInto(&scratch);
        drawPlants(dt, false, origin, 1.0f);
        redirectInto(world);
    }
    kv::currentDrawScale = worldDrawScale(view.pixelSize, view.screenRect);
    scratch.display();

    // The scratch is opaque where it is read (blacked out, then only blended over), so the copy
    // needs no blending; unblended, a software rasteriser also drops the target's clear beneath.
    sf::RenderStates composite(sf::BlendNone);
    composite.texture = &scratch.getTexture();
    quadTriangles(quad, sf::Vector2f(0, 0), viewSize, sf::FloatRect(screenOffset * texels, viewSize * (texels / scale)));
    kv::getRenderLayer(kv::layerDisplay)->drawVertices(quad, 6, sf::Triangles, composite);
}

} // namespace tvl
