// base/Maps/: each map grows from its plan, base/Maps/<name>.ini (committed under data/ and
// copied into the game folder before the tool runs): a style, a size, a seed and a few
// weights. The ground is decided per tile corner, then every tile takes the cell of the tile
// set that joins its four corners; corners that the tile set cannot join are nudged towards
// a neighbour it can. Sprites are scattered by a seeded jittered grid. Each map gets its
// preview picture beside it, painted by the game's own minimap code from the tiles.
#include "Content.h"
#include "WorldArt.h"

#include "assets/Tileset.h"
#include "core/IniFile.h"
#include "core/StringUtils.h"
#include "sim/Map.h"
#include "sim/MapWriter.h"
#include "sim/ProgramState.h"
#include "view/Minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace content {

namespace {

constexpr float kPi = 3.14159265f;

// Every field keeps its default when the plan leaves that key empty. Width and height are counted
// in tiles; the map is 16 world pixels per tile. Roads and conveyors are counts held as floats and
// cut down to whole numbers where they are used, so roads = 1.7 paints one road.
struct Plan {
    std::string name; // the plan's file name without extension; also the map's
    std::string style;
    int width = 128, height = 128; // tiles
    uint32_t seed = 1;
    float water = 0.5f, forest = 0.5f, trees = 0.5f, rocks = 0.5f, roads = 1, acid = 0.5f, conveyors = 12,
          machines = 0.5f;
};

// Reads key from whichever section the IniFile has selected. An empty value gives fallback, so a
// key written with nothing after it keeps the default.
float number(kv::IniFile& ini, const char* key, float fallback)
{
    const std::string& value = ini.getValue(key);
    return value.empty() ? fallback : kv::stringToFloat(value);
}

bool readPlan(const std::filesystem::path& path, Plan& plan)
{
    kv::IniFile ini;
    if (!ini.load(path.string())) {
        std::fprintf(stderr, "tvl_content: %s\n", ini.lastError.c_str());
        return false;
    }
    // The section must be chosen before any number() call, since those reads go through the
    // current section.
    ini.setSection("map");
    plan.name = path.stem().string();
    plan.style = ini.getValue("style");
    // Sizes are cut to 16..512 tiles: a width of 1000 becomes 512 and a width of 8 becomes 16. The
    // corner grid, the tile vector and the preview all rely on this range.
    plan.width = std::clamp(static_cast<int>(number(ini, "width", 128)), 16, 512);
    plan.height = std::clamp(static_cast<int>(number(ini, "height", 128)), 16, 512);
    plan.seed = static_cast<uint32_t>(number(ini, "seed", 1));
    plan.water = number(ini, "water", plan.water);
    plan.forest = number(ini, "forest", plan.forest);
    plan.trees = number(ini, "trees", plan.trees);
    plan.rocks = number(ini, "rocks", plan.rocks);
    plan.roads = number(ini, "roads", plan.roads);
    plan.acid = number(ini, "acid", plan.acid);
    plan.conveyors = number(ini, "conveyors", plan.conveyors);
    plan.machines = number(ini, "machines", plan.machines);
    return true;
}

// The ground at every tile corner, (width + 1) x (height + 1).
struct Corners {
    // w and h are the map size plus one. at() does not check bounds. get() clamps both coordinates
    // to the grid, so a read one past the far edge returns the border corner.
    int w = 0, h = 0; // in corners
    std::vector<Terrain> t;
    Terrain& at(int x, int y) { return t[static_cast<size_t>(y) * w + x]; }
    Terrain get(int x, int y) const
    {
        return t[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    }
};

// Dividing by scale widens the features: scale 40 changes slowly from tile to tile, while scale 8
// changes quickly. plan.seed * 7919 + salt gives each plan, and each use within a plan, its own
// field. Each salt here names one purpose: 1 is elevation, 3 is forest, and so on.
float noiseAt(const Plan& plan, float x, float y, float scale, int salt, int octaves = 4)
{
    return fractalNoise(x / scale + 1000, y / scale + 1000, plan.seed * 7919 + salt, octaves);
}

// A winding line across the map, as corner points: from one edge to the opposite one.
std::vector<Vec> windingPath(const Plan& plan, int salt, bool horizontal, float at)
{
    // Points are spaced 4 corners apart, from -4 to length + 4, so the line starts and ends
    // outside both edges and a painted road reaches the border.
    std::vector<Vec> pts;
    const float length = horizontal ? plan.width : plan.height;
    for (float s = -4; s <= length + 4; s += 4) {
        // The sideways offset is the noise's distance from 0.5, times 0.3 of the map's other side.
        // On a 128-tile height, a noise of 0.7 shifts the point by 0.2 * 128 * 0.3 = 7.68 corners.
        // Using salt * 50 as the second coordinate gives each path its own row of noise.
        float wobble = (noiseAt(plan, s, float(salt) * 50, 40, salt, 2) - 0.5f) * (horizontal ? plan.height : plan.width) * 0.3f;
        pts.push_back(horizontal ? Vec{s, at + wobble} : Vec{at + wobble, s});
    }
    return pts;
}

float distanceToPath(Vec p, const std::vector<Vec>& path)
{
    // With fewer than two points the loop does not run, and the 1e9 result lies outside any
    // half-width, so nothing gets painted.
    float best = 1e9f;
    for (size_t i = 1; i < path.size(); ++i) {
        Vec a = path[i - 1], b = path[i], ab = b - a, ap = p - a;
        // t is the projection of p onto the segment, clamped to its ends. For a = (0,0), b = (4,0)
        // and p = (2,3): t = 0.5, d = (0,3), distance 3.
        float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
        Vec d = ap - ab * t;
        best = std::min(best, std::sqrt(d.x * d.x + d.y * d.y));
    }
    return best;
}

void paintPath(Corners& c, const std::vector<Vec>& path, float halfWidth, Terrain t, bool overWater)
{
    // Each corner is tested against each segment, so the cost is corners times segments. When
    // overWater is false, Water and Acid corners are left as they are, so roads stop at lakes and
    // pools.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if ((overWater || (c.at(x, y) != Water && c.at(x, y) != Acid)) && distanceToPath({float(x), float(y)}, path) <= halfWidth)
                c.at(x, y) = t;
}

// Land by height: water below waterLevel, a beach, grass, lush grass and forest.
Terrain landAt(const Plan& plan, float e, float x, float y, float waterLevel)
{
    // The checks run in a fixed order: water, then a sand band 0.025 high above the water level,
    // then forest, lush grass and grass. The forest threshold is 1 - forest * 0.5, so forest = 0.5
    // needs noise above 0.75.
    if (e < waterLevel)
        return Water;
    if (e < waterLevel + 0.025f)
        return Sand;
    if (noiseAt(plan, x, y, 22, 3) > 1.0f - plan.forest * 0.5f)
        return Forest;
    if (noiseAt(plan, x, y, 14, 4) > 0.62f)
        return Lush;
    return Grass;
}

// A district of the works: concrete with acid pools and roads between the blocks.
void paintWorks(const Plan& plan, Corners& c, Vec centre, Vec half)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // edge is the box distance from centre, scaled so it is 0 at the centre and 1 at the
            // rectangle's border. Noise then roughens the outline by its offset from 0.5 times
            // 0.12.
            float edge = std::max(std::fabs(x - centre.x) / half.x, std::fabs(y - centre.y) / half.y);
            edge += (noiseAt(plan, x, y, 8, 20, 2) - 0.5f) * 0.12f;
            if (edge >= 1)
                continue;
            c.at(x, y) = Concrete;
            // Acid appears only inside 0.85 of the district, so concrete rims every pool. With
            // acid = 0.5 the noise threshold is 0.8 - 0.125 = 0.675.
            if (edge < 0.85f && noiseAt(plan, x, y, 12, 21) > 0.8f - plan.acid * 0.25f)
                c.at(x, y) = Acid;
        }
    // i = 1 and 2 place one vertical and one horizontal road at a third and at two thirds across,
    // cutting the district into 3 x 3 blocks. With centre 64 and half 51.2, the vertical roads run
    // at about x = 46.9 and 81.1. Acid corners are skipped.
    const int blocks = 3;
    for (int i = 1; i < blocks; ++i) {
        float fx = centre.x - half.x + 2 * half.x * i / blocks, fy = centre.y - half.y + 2 * half.y * i / blocks;
        paintPath(c, {{fx, centre.y - half.y}, {fx, centre.y + half.y}}, 1.2f, Road, false);
        paintPath(c, {{centre.x - half.x, fy}, {centre.x + half.x, fy}}, 1.2f, Road, false);
    }
}

void shapeGround(const Plan& plan, Corners& c)
{
    const float W = plan.width, H = plan.height;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // e is the elevation field (salt 1, five octaves). Every style except meadow and
            // forest passes it to landAt.
            float e = noiseAt(plan, x, y, 40, 1, 5);
            Terrain t = Grass;
            if (plan.style == "meadow") {
                // One lake, off centre, its rim broken up by the noise.
                Vec lake = {W * 0.56f, H * 0.42f};
                float d = std::hypot((x - lake.x) / (W * 0.24f), (y - lake.y) / (H * 0.2f)) + (e - 0.5f) * 0.9f;
                // The meadow calls landAt with e = 1 and water level 0. That can never return
                // water or sand, so the lake and its 0.08-wide sand rim are the meadow's only
                // water and beach.
                t = d < 1 ? Water : d < 1.08f ? Sand : landAt(plan, 1, x, y, 0);
            } else if (plan.style == "forest") {
                float clearing = noiseAt(plan, x, y, 26, 5);
                // Noise above 0.7 is lush grass and above 0.6 is grass; everything else is forest.
                // Ponds come from a second field wherever it exceeds 0.8 - water * 0.3.
                t = clearing > 0.6f ? (clearing > 0.7f ? Lush : Grass) : Forest;
                if (noiseAt(plan, x, y, 30, 6) > 0.8f - plan.water * 0.3f)
                    t = Water;
            } else if (plan.style == "islands") {
                // Land rises in a few islands and sinks towards the edges.
                float edge = std::min({x / W, (W - x) / W, y / H, (H - y) / H});
                // edge is the fraction of the map to the nearest border. The lift min(edge * 3,
                // 0.3) reaches its full 0.3 a tenth of the way in and is 0 at the border, so the
                // coast sinks towards the edges. At x = W/20 the lift is 0.15. With water = 0.5
                // the water level is 0.53.
                t = landAt(plan, e - 0.3f + std::min(edge * 3, 0.3f), x, y, 0.43f + plan.water * 0.2f);
            } else if (plan.style == "works") {
                t = landAt(plan, e, x, y, 0.2f);
            } else { // mixed
                t = landAt(plan, e, x, y, 0.2f + plan.water * 0.2f);
            }
            c.at(x, y) = t;
        }
    // Districts are painted after the land pass, so they replace whatever ground was there. Works
    // covers 80% of each side around the centre; mixed gets a small district spanning 0.58..0.90
    // of each side.
    if (plan.style == "works")
        paintWorks(plan, c, {W * 0.5f, H * 0.5f}, {W * 0.4f, H * 0.4f});
    if (plan.style == "mixed")
        paintWorks(plan, c, {W * 0.74f, H * 0.72f}, {W * 0.16f, H * 0.16f});
    // Roads and forest paths.
    Terrain road = Road;
    // Roads alternate between horizontal and vertical, and each is placed at 0.25 + 0.5 times a
    // hash of its index across the other side. They are painted last, over districts but never
    // over water or acid.
    for (int i = 0; i < static_cast<int>(plan.roads); ++i) {
        bool horizontal = i % 2 == 0;
        float at = (horizontal ? H : W) * (0.25f + 0.5f * hashUnit(i, 7, plan.seed));
        paintPath(c, windingPath(plan, 30 + i, horizontal, at), 1.3f, road, false);
    }
}

bool joinable(Terrain a, Terrain b)
{
    bool swapped;
    // The swapped flag is discarded; only whether the tile set has a transition pair for these two
    // grounds matters. Equal grounds always join.
    return a == b || findTerrainPair(a, b, &swapped) >= 0;
}

// A ground the tile set joins to both a and b, or a itself when there is none.
Terrain bridge(Terrain a, Terrain b)
{
    // Scans grounds in enum order and takes the first that joins both a and b and differs from
    // them. Returning a when none exists makes the caller turn the corner into the dominant
    // ground.
    for (int m = 0; m < TerrainCount; ++m)
        if (joinable(a, Terrain(m)) && joinable(Terrain(m), b) && m != a && m != b)
            return Terrain(m);
    return a;
}

// Nudges the corners of every tile the tile set cannot draw: two grounds at most per tile,
// and a pair that has transition cells.
void relax(Corners& c)
{
    // Runs at most 12 passes and stops after the first pass that changes nothing. Corners are
    // shared by four tiles and are edited in place, so later tiles in the same pass see earlier
    // edits. Tiles still unjoinable after 12 passes fall back in resolveTiles.
    for (int pass = 0; pass < 12; ++pass) {
        bool changed = false;
        for (int y = 0; y + 1 < c.h; ++y)
            for (int x = 0; x + 1 < c.w; ++x) {
                Terrain* k[4] = {&c.at(x, y), &c.at(x + 1, y), &c.at(x, y + 1), &c.at(x + 1, y + 1)};
                int count[TerrainCount] = {};
                for (Terrain* t : k)
                    ++count[*t];
                // Because the comparison is strict, ties go to the earlier corner in k. With
                // Water, Water, Sand, Grass the dominant ground is Water. Sand becomes second, and
                // Grass, with the same count of one, does not replace it.
                Terrain dominant = *k[0];
                for (Terrain* t : k)
                    if (count[*t] > count[dominant])
                        dominant = *t;
                Terrain second = dominant;
                for (Terrain* t : k)
                    if (*t != dominant && (second == dominant || count[*t] > count[second]))
                        second = *t;
                for (Terrain* t : k) {
                    if (*t == dominant || (*t == second && joinable(dominant, second)))
                        continue;
                    // Continuing that example: if Water and Sand join, Grass turns into Water. If
                    // they do not join, there is no usable second ground, so both Sand and Grass
                    // are bridged from Water instead.
                    Terrain next = second == dominant || !joinable(dominant, second) ? bridge(dominant, *t) : dominant;
                    if (next != *t) {
                        *t = next;
                        changed = true;
                    }
                }
            }
        if (!changed)
            return;
    }
}

std::vector<uint16_t> resolveTiles(const Plan& plan, const Corners& c)
{
    std::vector<uint16_t> tiles(static_cast<size_t>(plan.width) * plan.height);
    for (int y = 0; y < plan.height; ++y)
        for (int x = 0; x < plan.width; ++x) {
            Terrain k[4] = {c.get(x, y), c.get(x + 1, y), c.get(x, y + 1), c.get(x + 1, y + 1)};
            // The pure-tile variant is hashed from the position and seed, so plain ground varies
            // across the map but stays the same for the same plan.
            int variant = static_cast<int>(hash2(x, y, plan.seed) % kPureVariants);
            // other is the last corner that differs from the first one. When three grounds meet,
            // the clean check below catches it.
            Terrain other = k[0];
            for (Terrain t : k)
                if (t != k[0])
                    other = t;
            int tile = pureTile(k[0], variant);
            if (other != k[0]) {
                bool swapped = false;
                int pair = findTerrainPair(k[0], other, &swapped);
                Terrain overlay = pair >= 0 ? kTerrainPairs[pair].overlay : k[0];
                int mask = 0;
                // Bit i is set when corner i (top-left, top-right, bottom-left, bottom-right) is
                // the pair's overlay ground. For Grass, Grass, Water, Water with Water as the
                // overlay, the mask is 0b1100 = 12.
                for (int i = 0; i < 4; ++i)
                    mask |= (k[i] == overlay) << i;
                // A tile the relaxing could not mend takes its first corner's ground.
                bool clean = pair >= 0;
                for (Terrain t : k)
                    clean = clean && (t == k[0] || t == other);
                tile = clean ? transitionTile(pair, mask) : pureTile(k[0], variant);
            }
            tiles[static_cast<size_t>(y) * plan.width + x] = static_cast<uint16_t>(tile);
        }
    return tiles;
}

bool isPure(const std::vector<uint16_t>& tiles, const Plan& plan, int x, int y, Terrain t)
{
    // Positions outside the map count as not pure, which keeps belts and their margin off the
    // border. Only the pure variants of t match; transition tiles never do.
    if (x < 0 || y < 0 || x >= plan.width || y >= plan.height)
        return false;
    int tile = tiles[static_cast<size_t>(y) * plan.width + x];
    for (int v = 0; v < kPureVariants; ++v)
        if (tile == pureTile(t, v))
            return true;
    return false;
}

// Straight belts on open concrete, laid in pairs running opposite ways.
void layConveyors(const Plan& plan, std::vector<uint16_t>& tiles)
{
    int laid = 0;
    // Gives up after 400 attempts even if fewer belts than plan.conveyors were laid. All draws use
    // plan.seed + 99 with salts 1 to 4, so layouts repeat for a plan.
    for (int attempt = 0; attempt < 400 && laid < static_cast<int>(plan.conveyors); ++attempt) {
        bool horizontal = hashUnit(attempt, 1, plan.seed + 99) < 0.6f;
        // Lengths run from 8 to 23 tiles.
        int length = 8 + static_cast<int>(hashUnit(attempt, 2, plan.seed + 99) * 16);
        int x0 = static_cast<int>(hashUnit(attempt, 3, plan.seed + 99) * plan.width);
        int y0 = static_cast<int>(hashUnit(attempt, 4, plan.seed + 99) * plan.height);
        bool fits = true;
        // The checked area is one tile wider than the belt on every side: (length + 2) x 4 tiles.
        // For length 10 that is 48 tiles checked for 20 laid. Belts are not pure concrete, so a
        // new belt can never touch or overlap an earlier one.
        for (int i = -1; i <= length && fits; ++i)
            for (int lane = -1; lane <= 2 && fits; ++lane) {
                int x = horizontal ? x0 + i : x0 + lane, y = horizontal ? y0 + lane : y0 + i;
                fits = isPure(tiles, plan, x, y, Concrete);
            }
        if (!fits)
            continue;
        for (int i = 0; i < length; ++i)
            for (int lane = 0; lane < 2; ++lane) {
                int x = horizontal ? x0 + i : x0 + lane, y = horizontal ? y0 + lane : y0 + i;
                // Lane 0 runs right or down and lane 1 runs left or up, giving the opposed pair.
                int tile = horizontal ? (lane ? kConveyorLeft : kConveyorRight) : (lane ? kConveyorUp : kConveyorDown);
                tiles[static_cast<size_t>(y) * plan.width + x] = static_cast<uint16_t>(tile);
            }
        ++laid;
    }
}

struct SpriteRule {
    Terrain ground;
    // density is compared with a hash per cell, so 0.9 selects roughly nine cells in ten. Weights
    // above 1/density select every cell.
    float density;  // chance per grid cell
    float spacing;  // grid cell size in world pixels
    std::vector<const char*> kinds;
};

void scatter(const Plan& plan, const Corners& c, const std::vector<uint16_t>& tiles, const SpriteRule& rule, int salt,
             std::vector<tvl::MapFileSprite>& sprites)
{
    const float worldW = plan.width * 16.0f, worldH = plan.height * 16.0f;
    int cells = 0;
    // Each cell is spacing world pixels wide. A selected cell puts one point at a hashed offset
    // inside it; the seeds 31, 37 and 41 give the choice, x and y separate hashes.
    for (float gy = 0; gy < worldH; gy += rule.spacing)
        for (float gx = 0; gx < worldW; gx += rule.spacing, ++cells) {
            int ix = static_cast<int>(gx / rule.spacing), iy = static_cast<int>(gy / rule.spacing);
            if (hashUnit(ix, iy, plan.seed * 31 + salt) >= rule.density)
                continue;
            float x = gx + hashUnit(ix, iy, plan.seed * 37 + salt) * rule.spacing;
            float y = gy + hashUnit(ix, iy, plan.seed * 41 + salt) * rule.spacing;
            // Stand on the ground asked for, away from other grounds and from belts.
            bool ok = x > 24 && y > 24 && x < worldW - 24 && y < worldH - 24;
            for (int dy = -1; dy <= 1 && ok; ++dy)
                for (int dx = -1; dx <= 1 && ok; ++dx) {
                    int cx = static_cast<int>(std::lround(x / 16)) + dx, cy = static_cast<int>(std::lround(y / 16)) + dy;
                    ok = c.get(cx, cy) == rule.ground;
                    int tx = std::clamp(static_cast<int>(x / 16) + dx, 0, plan.width - 1);
                    int ty = std::clamp(static_cast<int>(y / 16) + dy, 0, plan.height - 1);
                    int tile = tiles[static_cast<size_t>(ty) * plan.width + tx];
                    ok = ok && (tile < kConveyorUp || tile > kConveyorRight);
                }
            if (!ok)
                continue;
            // Names can repeat in kinds, which weights the pick: Tree03 fills three of the six
            // forest entries, so it is chosen about half the time.
            const char* kind = rule.kinds[hash2(ix, iy, plan.seed + salt) % rule.kinds.size()];
            float angle = 0;
            // Only these machines are turned; trees and rocks keep angle 0. The angle hash uses
            // salt alone, without plan.seed.
            if (std::string(kind) == "Crane" || std::string(kind) == "Radar" || std::string(kind) == "Fan")
                angle = hashUnit(ix, iy, salt + 5) * 360;
            sprites.push_back({kind, x, y, angle});
        }
}

std::vector<tvl::MapFileSprite> placeSprites(const Plan& plan, const Corners& c, const std::vector<uint16_t>& tiles)
{
    std::vector<tvl::MapFileSprite> sprites;
    const float t = plan.trees, r = plan.rocks, m = plan.machines;
    // Weights scale each rule's density. Several rules can cover the same ground, and sprites from
    // different rules are not checked against one another.
    const SpriteRule rules[] = {
        {Forest, 0.9f * t, 22, {"Tree03", "Tree03", "Tree04", "Tree01", "Tree03", "Tree04"}},
        {Grass, 0.05f * t, 40, {"Tree01", "Tree02", "Tree02", "Tree05"}},
        {Lush, 0.12f * t, 36, {"Tree01", "Tree02", "Tree04"}},
        {Sand, 0.06f * r, 40, {"Rock01", "Rock02", "Rock03"}},
        {Grass, 0.015f * r, 48, {"Rock01", "Rock02", "Rock03"}},
        {Forest, 0.05f * r, 48, {"Rock02", "Rock03"}},
        {Concrete, 0.10f * m, 40, {"Fan", "Fan", "Fan", "Radar"}},
        {Concrete, 0.012f * m, 96, {"Crane"}},
    };
    int salt = 0;
    for (const SpriteRule& rule : rules)
        scatter(plan, c, tiles, rule, 100 + 17 * salt++, sprites);
    return sprites;
}

// The menu's preview: the game's minimap picture of the map, enlarged to about 512 pixels.
sf::Image preview(const Plan& plan, const std::vector<uint16_t>& tiles)
{
    // The game's minimap reads the global loaded map, so the plan is written there first and
    // unloadMap clears it afterwards. small refers to the global minimapImage, so the copy into
    // big must finish before unloadMap.
    tvl::program.loadedMap.mapWidth = plan.width;
    tvl::program.loadedMap.mapHeight = plan.height;
    tvl::program.loadedMap.mapWorldSize = sf::Vector2f(plan.width * 16.0f, plan.height * 16.0f);
    tvl::program.loadedMap.mapTiles = tiles;
    tvl::buildMinimap();
    const sf::Image& small = tvl::minimapImage;
    // The enlargement uses a whole-number scale: a 128-pixel minimap is scaled by 4 to 512.
    // Anything wider than 256 stays at scale 1.
    const unsigned scale = std::max(1u, 512u / std::max(small.getSize().x, small.getSize().y));
    sf::Image big;
    big.create(small.getSize().x * scale, small.getSize().y * scale);
    for (unsigned y = 0; y < big.getSize().y; ++y)
        for (unsigned x = 0; x < big.getSize().x; ++x)
            big.setPixel(x, y, small.getPixel(x / scale, y / scale));
    tvl::unloadMap();
    return big;
}

void blendPixel(sf::Image& image, int x, int y, sf::Color c, float alpha)
{
    // Pixels outside the image and zero alpha are ignored. The colour moves from the old pixel
    // towards c by alpha, so 100 towards 200 at 0.25 gives 125. The result is always opaque.
    if (x < 0 || y < 0 || x >= static_cast<int>(image.getSize().x) || y >= static_cast<int>(image.getSize().y) || alpha <= 0)
        return;
    sf::Color d = image.getPixel(x, y);
    auto lerp = [alpha](sf::Uint8 a, sf::Uint8 b) { return static_cast<sf::Uint8>(a + (b - a) * alpha); };
    image.setPixel(x, y, sf::Color(lerp(d.r, c.r), lerp(d.g, c.g), lerp(d.b, c.b), 255));
}

// The map as the game shows it, at one texel a world pixel: tiles, with the water and acid
// surfaces where the key colours are, then the sprites turned about their centres.
sf::Image renderArea(const std::string& gameDir, const tvl::MapFileData& map, int left, int top, int width, int height)
{
    // If Water.png or Acid.png fails to load, its size stays 0 and the key colour is left in the
    // output.
    sf::Image tileset = makeTilesetImage(), water, acid;
    water.loadFromFile(gameDir + "/base/Textures/Water.png");
    acid.loadFromFile(gameDir + "/base/Textures/Acid.png");
    const sf::Color keyA(115, 113, 255, 255), keyB(131, 255, 131, 255);
    sf::Image out;
    out.create(width, height, sf::Color::Black);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int wx = left + x, wy = top + y;
            // Pixels beyond the map repeat the edge tile. The tile set holds 32 tiles of 16 pixels
            // per row, so tile 70 is read from column 6, row 2.
            int tx = std::clamp(wx / 16, 0, map.width - 1), ty = std::clamp(wy / 16, 0, map.height - 1);
            int tile = map.tiles[static_cast<size_t>(ty) * map.width + tx];
            sf::Color c = tileset.getPixel((tile % 32) * 16 + wx % 16, (tile / 32) * 16 + wy % 16);
            if (c == keyA && water.getSize().x)
                c = water.getPixel(wx % water.getSize().x, wy % water.getSize().y);
            else if (c == keyB && acid.getSize().x)
                c = acid.getPixel(wx % acid.getSize().x, wy % acid.getSize().y);
            out.setPixel(x, y, c);
        }
    std::map<std::string, sf::Image> pictures;
    for (const tvl::MapFileSprite& s : map.sprites) {
        // Pictures are loaded once per type name. A picture that failed to load stays empty, so
        // the load is tried again for every sprite of that type and the sprite is skipped each
        // time.
        sf::Image& picture = pictures[s.typeName];
        if (picture.getSize().x == 0 && !picture.loadFromFile(gameDir + "/base/images/" + s.typeName + ".png"))
            continue;
        // reach is half the picture's diagonal, which bounds the picture at any angle; sprites
        // further than that outside the area are skipped.
        const float pw = picture.getSize().x, ph = picture.getSize().y, reach = std::hypot(pw, ph) / 2;
        const float sx = s.x - left, sy = s.y - top;
        if (sx < -reach || sy < -reach || sx > width + reach || sy > height + reach)
            continue;
        const float a = s.angleDegrees * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        for (int y = static_cast<int>(sy - reach); y <= static_cast<int>(sy + reach); ++y)
            for (int x = static_cast<int>(sx - reach); x <= static_cast<int>(sx + reach); ++x) {
                float dx = x + 0.5f - sx, dy = y + 0.5f - sy;
                // Each output pixel centre is turned back by the angle into picture coordinates,
                // and the nearest texel is taken. Points outside the picture leave the pixel
                // alone.
                float u = dx * ca + dy * sa + pw / 2, v = -dx * sa + dy * ca + ph / 2;
                if (u < 0 || v < 0 || u >= pw || v >= ph)
                    continue;
                sf::Color c = picture.getPixel(static_cast<unsigned>(u), static_cast<unsigned>(v));
                blendPixel(out, x, y, c, c.a / 255.0f);
            }
    }
    return out;
}

// The menu's background: a stretch of the largest map by night, lit here and there.
sf::Image menuBackground(const std::string& gameDir, const tvl::MapFileData& map)
{
    const int width = 1024, height = 768;
    // The 1024 x 768 view is centred 88% across and 70% down, then clamped to the map. For a
    // 256-tile map, 4096 * 88 / 100 - 512 = 3092, which is clamped to 3072. A map smaller than the
    // view starts at 0, and renderArea repeats the edge tiles.
    const int left = std::clamp(map.width * 16 * 88 / 100 - width / 2, 0, std::max(0, map.width * 16 - width));
    const int top = std::clamp(map.height * 16 * 70 / 100 - height / 2, 0, std::max(0, map.height * 16 - height));
    sf::Image image = renderArea(gameDir, map, left, top, width, height);
    // Pools of warm light, as if from lamps, in a cold dark night.
    const Vec lamps[] = {{300, 260}, {720, 420}, {520, 640}, {880, 160}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Light starts at 0.28, and each lamp adds 0.55 on a Gaussian falloff of 210 pixels.
            // Next to a lamp with no other lamp near, the total is about 0.83.
            float light = 0.28f;
            for (Vec l : lamps) {
                float d = std::hypot(x - l.x, y - l.y) / 210;
                light += 0.55f * std::exp(-d * d);
            }
            float vx = (x - width / 2.0f) / (width / 2.0f), vy = (y - height / 2.0f) / (height / 2.0f);
            // The vignette reaches its full halving where vx² + vy² reaches 2, which is at the
            // image corners.
            light *= 1 - 0.5f * std::min(1.0f, 0.5f * (vx * vx + vy * vy));
            float fog = fractalNoise(x / 160.0f, y / 160.0f, 808, 3);
            sf::Color c = image.getPixel(x, y);
            // Fog adds a little to each channel, most to blue. Where light passes 0.35, warm adds
            // red and green for the lamp glow. Channels are capped at 255.
            float r = c.r * light * 0.8f + 40 * fog * 0.3f, g = c.g * light * 0.85f + 50 * fog * 0.3f,
                  b = c.b * light + 80 * fog * 0.35f;
            float warm = std::clamp(light - 0.35f, 0.0f, 1.0f);
            r += warm * 40;
            g += warm * 22;
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(std::min(255.0f, r)), static_cast<sf::Uint8>(std::min(255.0f, g)),
                                           static_cast<sf::Uint8>(std::min(255.0f, b)), 255));
        }
    return image;
}

bool generateMap(const std::string& gameDir, const Plan& plan, tvl::MapFileData& map)
{
    Corners c;
    c.w = plan.width + 1;
    c.h = plan.height + 1;
    // Every corner starts as Grass, so any style not matched in shapeGround still yields a valid
    // grid.
    c.t.assign(static_cast<size_t>(c.w) * c.h, Grass);
    // The order matters: corners are shaped and relaxed before tiles are chosen, belts need the
    // tiles, and sprites need both the corners and the belts to keep off them.
    shapeGround(plan, c);
    relax(c);
    map.width = static_cast<uint16_t>(plan.width);
    map.height = static_cast<uint16_t>(plan.height);
    map.tiles = resolveTiles(plan, c);
    layConveyors(plan, map.tiles);
    map.sprites = placeSprites(plan, c, map.tiles);
    std::string error;
    const std::string path = gameDir + "/base/Maps/" + plan.name + ".map";
    // The map file is written before its preview; a write failure stops this map and the whole
    // build.
    if (!tvl::writeMapFile(path, map, &error)) {
        std::fprintf(stderr, "tvl_content: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("tvl_content: %s.map %dx%d, %zu sprites\n", plan.name.c_str(), plan.width, plan.height, map.sprites.size());
    return writeImage(preview(plan, map.tiles), gameDir, "base/Maps/" + plan.name + ".png");
}

} // namespace

bool generateMaps(const std::string& gameDir)
{
    // The minimap colours come from the tile set exactly as the game analyses it.
    sf::Image tileset = makeTilesetImage();
    // The tile set must be analysed before any preview is painted, because the minimap takes its
    // colours from that analysis.
    if (!tvl::analyseTilesetImage(tileset))
        return false;
    std::vector<std::filesystem::path> plans;
    std::error_code error;
    // With an error_code the iterator does not throw; a missing folder simply yields no entries
    // and is reported as having no plans.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(gameDir) / "base/Maps", error))
        if (entry.is_regular_file() && kv::equalsIgnoreCase(entry.path().extension().string(), ".ini"))
            plans.push_back(entry.path());
    // Sorting fixes the build order. Because the size test below is strict, the first of several
    // equally large maps in that order becomes the background.
    std::sort(plans.begin(), plans.end());
    if (plans.empty()) {
        std::fprintf(stderr, "tvl_content: no map plans in %s/base/Maps\n", gameDir.c_str());
        return false;
    }
    tvl::MapFileData largest;
    for (const auto& path : plans) {
        Plan plan;
        tvl::MapFileData map;
        if (!readPlan(path, plan) || !generateMap(gameDir, plan, map))
            return false;
        // Largest means the most tiles, width times height.
        if (map.tiles.size() > largest.tiles.size())
            largest = std::move(map);
    }
    // The background is saved uncompressed because the first menu frame waits for it.
    return writeStoredImage(menuBackground(gameDir, largest), gameDir, "base/Textures/menuback.png");
}

} // namespace content
