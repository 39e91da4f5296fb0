/*
 * Measures what lies around the centre of the view on an AmbienceMap that borrows the loaded
 * tiles, and turns those levels into wildlife top-ups, looping ambient voices and a carpet of
 * plants. initAmbience fills the sound numbers, definition ids, grass table and map, and resets
 * the levels to -1 so that no loop plays yet. Each tick, updateAmbience stores the measured levels
 * and shore point in effects.ambience, spawns missing wildlife and, after 32 pixels of movement,
 * hands each plant that plantAt picks on a 16-pixel grid to spawnPlant. playAmbientLoops reads the
 * stored levels every frame.
 */
#include "view/Ambience.h"

#include "assets/Images.h"
#include "audio/Audio.h"
#include "core/Hash.h"
#include "core/Noise.h"
#include "core/Random.h"
#include "graphics/Lights.h"
#include "sim/GameSettings.h"
#include "sim/Map.h"
#include "sim/ProgramState.h"
#include "view/Effects.h"
#include "view/WorldView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tvl {

// Indexed by channel, in the order of the channel table in ambientLoopVoices (rain, wind, meadow,
// forest, jungle, city, water, shore, underwater), so channel c always plays under name c.
const char* const ambientVoiceNames[ambientChannelCount] = {
    "AMB_RAIN_LOOP",  "AMB_WIND_LOOP",  "AMB_MEADOW_LOOP", "AMB_FOREST_LOOP",    "AMB_JUNGLE_LOOP",
    "AMB_CITY_LOOP",  "AMB_WATER_LOOP", "AMB_SHORE_LOOP",  "AMB_UNDERWATER_LOOP"};

namespace {

constexpr float boxHalf = 200.0f; // the measured box is 400 x 400 world pixels
// (2 x boxHalf) squared: tree-sprite overlap areas are divided by it to become a share of the box.
constexpr float boxArea = 160000.0f;
constexpr float pi = 3.14159265358979f;

// The three hashes are made once, on the first call; any other name gives Other.
Ground groundOfName(uint32_t hash)
{
    static const uint32_t grass = kv::hashName("Grass"), water = kv::hashName("Water"),
                          tree = kv::hashName("Tree");
    return hash == grass ? Ground::Grass : hash == water ? Ground::Water : hash == tree ? Ground::Tree : Ground::Other;
}

// The tiles of the 400 x 400 box around centre: [x0, x1) x [y0, y1). False for a centre that
// is not a finite number.
bool boxTiles(sf::Vector2f centre, int& x0, int& y0, int& x1, int& y1)
{
    // The 1e8 bound keeps the divided, floored values well inside int range before the conversion.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || std::fabs(centre.x) > 1e8f ||
        std::fabs(centre.y) > 1e8f)
        return false;
    // floor, not truncation, so a box that crosses 0 still gets its negative columns and rows; x1
    // and y1 are exclusive, so the tile holding the box's far edge is not counted.
    x0 = int(std::floor((centre.x - boxHalf) / tileSize));
    y0 = int(std::floor((centre.y - boxHalf) / tileSize));
    x1 = int(std::floor((centre.x + boxHalf) / tileSize));
    y1 = int(std::floor((centre.y + boxHalf) / tileSize));
    return true;
}

// Four octaves (or two) of value noise, each at twice the frequency and half the weight of
// the one before, normalised to 0 .. 1.
double octaveNoise(double x, double y, uint32_t seed, int octaves)
{
    // total is what sum reaches when every sample is 256, so the result stays in 0 .. 1 while
    // valueNoise2D stays within 256; with 4 octaves total is 256 x (1 + 0.5 + 0.25 + 0.125) = 480.
    double sum = 0, weight = 1, total = 0, scale = 1;
    for (int k = 0; k < octaves; ++k) {
        sum += kv::valueNoise2D(x * scale, y * scale, seed) * weight;
        total += 256.0 * weight;
        weight *= 0.5;
        scale *= 2.0;
    }
    return sum / total;
}

float distance(sf::Vector2f a, sf::Vector2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The plants of grid point p. The seeds wrap in 32 bits so that big maps give the same plants
// on every machine.
void plantAt(const PlantGround& g, sf::Vector2f p, PlantSink sink, void* context)
{
    const PlantIds& id = *g.ids;
    // The product of the whole coordinates seeds every random pick for this point, so a point
    // always draws the same plant; it wraps in 32 bits, negative coordinates included.
    const uint32_t xy = uint32_t(int(p.x)) * uint32_t(int(p.y));
    const double n = octaveNoise(p.x, p.y, g.noiseSeed, 4);
    // Only points where the noise is at least 0.5 grow a ground plant; it moves diagonally by 16 x
    // n, so 8 to 16 pixels, before its ground is looked up.
    if (n >= 0.5) {
        const float shift = float(16.0 * n);
        const sf::Vector2f q(p.x + shift, p.y + shift);
        const Ground ground = g.map->atWorld(q);
        if (ground == Ground::Grass) {
            // The table spreads picks over grass 0 .. 2, flowers 10 .. 16 and 20; any other value
            // (20 as built) falls to the stone branch, which rolls with its own seed.
            const int v = g.grassTable[kv::randomInt(0, int(grassPlantTableSize) - 1, true, xy)];
            if (v <= 2)
                sink(id.grass[v], q, context);
            else if (v >= 10 && v <= 16)
                sink(id.flower[v - 10], q, context);
            else
                sink(id.stone[kv::randomInt(0, 6, true, xy + 500u)], q, context);
        } else if (ground == Ground::Water) {
            // Only 0 .. 6 (water stones), 10 .. 11 (seaweed), 12 .. 13 (coral) and 14 (starfish)
            // give a plant; every other value leaves plant at 0, which the check below skips.
            const int v = kv::randomInt(0, 1000, true, xy - 20000u);
            uint32_t plant = 0;
            if (v <= 6)
                plant = id.waterStone[v];
            else if (v == 10 || v == 11)
                plant = id.seaweed[v - 10];
            else if (v == 12 || v == 13)
                plant = id.coral[v - 12];
            else if (v == 14)
                plant = id.starfish;
            if (plant)
                sink(plant, q, context);
        }
    }
    // Negated so that -1 (before the first measure) and NaN also skip the forest floor.
    if (!(g.forest > 0))
        return;
    const uint32_t s = xy * 3u;
    // The forest floor grows at a point with chance forest / 2: at forest 0.6 a roll below 0.3
    // lets it through.
    if (!(g.forest * 0.5f > kv::randomFloat(0.0f, 1.0f, true, s)))
        return;
    // A slower, two-octave noise with its own seed sets both the shift (0 to 48 pixels diagonally)
    // and, by its value, the kind of plant below.
    const double m = octaveNoise(0.2 * p.x, 0.2 * p.y, g.noiseSeed + 3000u, 2);
    const float shift = float(48.0 * m);
    const sf::Vector2f r(p.x + shift, p.y + shift);
    if (g.map->atWorld(r) != Ground::Grass)
        return;
    uint32_t plant = 0;
    // Bands by m: above 0.92 toadstools, above 0.85 mushrooms, above 0.5 leaves, above 0.45 a fir
    // cone, above 0.43 a fern, otherwise a bluebell or, when the pick is 2, nothing.
    if (m > 0.92)
        plant = id.toadstool[kv::randomInt(0, 2, true, s)];
    else if (m > 0.85)
        plant = id.mushroom[kv::randomInt(0, 2, true, s)];
    else if (m > 0.5)
        plant = id.leaf[kv::randomInt(0, 6, true, s)];
    else if (m > 0.45)
        plant = id.firCone;
    else if (m > 0.43)
        plant = id.fern;
    else {
        const int b = kv::randomInt(0, 2, true, s);
        plant = b < 2 ? id.bluebell[b] : 0;
    }
    if (plant)
        sink(plant, r, context);
}

sf::Vector2f viewCentre()
{
    const float scale = worldView.worldRenderScale;
    // scroll is the view's top-left in world pixels and pixelSize / scale its size: a view 1280
    // pixels wide at scale 2 spans 640 world pixels, so the centre is 320 right of scroll.x.
    return {worldView.scroll.x + float(worldView.pixelSize.x) * 0.5f / scale,
            worldView.scroll.y + float(worldView.pixelSize.y) * 0.5f / scale};
}

void spawnWildlifeAround(sf::Vector2f centre)
{
    const AmbienceState& ambience = effects.ambience;
    // The targets follow this tick's levels; the live counts are those the last updateWildlife
    // left in wildlifeCountById.
    const std::array<int, wildlifeKindCount> targets = wildlifeTargets(ambience.ambienceLevels, kv::ambientLightLevel);
    for (int kind = 0; kind < wildlifeKindCount; ++kind) {
        const WildlifeGroup& group = ambience.groups[size_t(kind)];
        int live = 0;
        // A kind's live count adds up all its ids, so the three butterfly ids share one target.
        for (int i = 0; i < group.idCount; ++i)
            live += wildlifeCount(group.ids[size_t(i)]);
        // Spawns only the shortfall; spawnWildlife may still drop a spawn (one in twenty, or an
        // unknown definition), which a later tick tops up again.
        for (int i = live; i < targets[size_t(kind)]; ++i) {
            const uint32_t id = group.idCount > 1 ? group.ids[size_t(kv::randomInt(1, group.idCount) - 1)] : group.ids[0];
            const float angle = kv::randomFloat(0.0f, 2.0f * pi);
            // Distance runs from the group's minDistance (750 for birds) to 1000 pixels, in a
            // random direction.
            const float d = kv::randomFloat(group.minDistance, 1000.0f);
            const sf::Vector2f position(centre.x + std::cos(angle) * d, centre.y + std::sin(angle) * d);
            spawnWildlife(position, id);
        }
    }
}

void spawnPlantSink(uint32_t definitionId, sf::Vector2f position, void*) { spawnPlant(position, definitionId); }

void updatePlantPlacement(sf::Vector2f centre)
{
    AmbienceState& ambience = effects.ambience;
    std::list<PlantParticle>& plants = effects.plantParticles;
    // A replant fades every plant out and forgets the last placement, so plantingDue is true below
    // and the whole circle is planted again.
    if (ambience.replantRequested) {
        ambience.replantRequested = false;
        for (PlantParticle& plant : plants)
            plant.fadingOut = true;
        ambience.placement.plantsPlaced = false;
    }
    if (!plantingDue(ambience.placement, centre))
        return;
    const float radius = plantRadius(worldView.pixelSize, worldView.worldRenderScale);
    // Before the new ground is planted: a new plant lies up to 16 pixels beyond its grid point,
    // so one beyond the radius would be marked and, at fade 0, erased at once, and its grid
    // point is never planted again.
    for (auto it = plants.begin(); it != plants.end();) {
        if (!it->fadingOut && distance(it->position, centre) > radius)
            it->fadingOut = true;
        // A marked plant stays in the list until updatePlants has faded it to 0, so it is erased
        // on a later placement, since this loop runs only when planting is due.
        if (it->fadingOut && it->fade <= 0.0f)
            it = plants.erase(it);
        else
            ++it;
    }
    // The forest level is the one measured earlier this tick, so the forest floor follows the
    // current tree cover.
    const PlantGround ground{&ambience.ambienceMap, &ambience.ids, ambience.grassPlantTable.data(),
                             program.loadedMap.mapNoiseSeed, ambience.ambienceLevels.forest};
    placePlants(ground, ambience.placement, centre, radius, spawnPlantSink, nullptr);
}

} // namespace

Ground AmbienceMap::atTile(int tx, int ty) const
{
    // A null tile pointer or a coordinate outside the map reads as the outside ground.
    if (!tiles || tx < 0 || ty < 0 || tx >= width || ty >= height)
        return outside;
    // Read as int16_t, indices of 32768 and above turn negative, so they, like indices at or past
    // tileCount, give the outside ground.
    const int16_t index = int16_t(tiles[size_t(ty) * size_t(width) + size_t(tx)]);
    return index < 0 || index >= tileCount ? outside : groundByTile[size_t(index)];
}

Ground AmbienceMap::atWorld(sf::Vector2f position) const
{
    const float tx = position.x / tileSize, ty = position.y / tileSize;
    // Checked as floats first: NaN and huge values must not reach the integer conversion.
    if (!(tx > -1.0f && tx < float(width) && ty > -1.0f && ty < float(height)))
        return outside;
    // int() truncates toward zero, so a tile coordinate between -1 and 0 reads row or column 0.
    return atTile(int(tx), int(ty));
}

void fillGroundFromMaterials(AmbienceMap& map)
{
    for (int t = 0; t < tileCount; ++t)
        map.groundByTile[size_t(t)] = groundOfName(tileTable.tileMaterials[tileTable.tileMaterialIndex[t]].name.hash);
    map.outside = groundOfName(tileTable.tileMaterials[0].name.hash);
}

void readLoadedAmbienceMap(AmbienceMap& map)
{
    const LoadedMap& loaded = program.loadedMap;
    map.width = loaded.mapWidth;
    map.height = loaded.mapHeight;
    // The map keeps a pointer into loadedMap.mapTiles, so it is read again whenever that vector
    // changes.
    map.tiles = loaded.mapTiles.empty() ? nullptr : loaded.mapTiles.data();
    fillGroundFromMaterials(map);
    map.trees.clear();
    if (loaded.mapSprites.empty() || imageCatalogue.imageCount <= 0)
        return;
    // Sprite positions are centres, so each tree rectangle starts half its image up and left;
    // sprites whose image index lies outside the catalogue are skipped.
    for (const MapSprite& sprite : loaded.mapSprites) {
        if (sprite.imageIndex < 0 || sprite.imageIndex >= imageCatalogue.imageCount)
            continue;
        const ImageRecord& image = (*imageCatalogue.images)[size_t(sprite.imageIndex)];
        if (image.isTree)
            map.trees.emplace_back(sprite.x - image.width * 0.5f, sprite.y - image.height * 0.5f,
                                   float(image.width), float(image.height));
    }
}

float groundShare(const AmbienceMap& map, sf::Vector2f centre, Ground ground)
{
    int x0, y0, x1, y1;
    // A centre that boxTiles rejects gives 0 for every ground.
    if (!boxTiles(centre, x0, y0, x1, y1))
        return 0;
    int matching = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            matching += map.atTile(x, y) == ground;
    // max(1, ...) keeps the division defined for an empty box; 12 matching tiles in a 12 x 12 box
    // give 12 / 144 = 0.083.
    return float(matching) / float(std::max(1, (x1 - x0) * (y1 - y0)));
}

float treeCover(const AmbienceMap& map, sf::Vector2f centre)
{
    float cover = groundShare(map, centre, Ground::Tree);
    // Sprites are added only while the tile share is below 1, each overlap on its own, so
    // overlapping trees can pass 1 before the clamp; a 100 x 100 sprite wholly inside the box adds
    // 10000 / 160000 = 0.0625.
    if (cover < 1.0f && std::isfinite(centre.x) && std::isfinite(centre.y)) {
        const sf::FloatRect box(centre.x - boxHalf, centre.y - boxHalf, 2 * boxHalf, 2 * boxHalf);
        sf::FloatRect overlap;
        for (const sf::FloatRect& tree : map.trees)
            if (box.intersects(tree, overlap))
                cover += overlap.width * overlap.height / boxArea;
    }
    return std::clamp(cover, 0.0f, 1.0f);
}

float shoreProximity(const AmbienceMap& map, sf::Vector2f centre, sf::Vector2f* shorePoint)
{
    constexpr float step = 40.0f;
    constexpr int maxSteps = 10;
    // The shore is where water-ness changes from the centre's, so the search works from land or
    // from water.
    const bool wet = map.atWorld(centre) == Ground::Water;
    float best = -1;
    sf::Vector2f found(0, 0);
    // Directions are 45 degrees apart; the search stops once an edge is found at distance 0, which
    // nothing can beat.
    for (int direction = 0; direction < 8 && best != 0.0f; ++direction) {
        const float angle = float(direction) * pi / 4.0f;
        const sf::Vector2f unit(std::cos(angle), std::sin(angle));
        for (int taken = 0; taken < maxSteps; ++taken) {
            const float d = step * float(taken);
            if (best >= 0 && d >= best)
                break; // no nearer edge along this direction
            // The walker sits one step beyond d: the first sample is 40 pixels out yet records d =
            // 0.
            const sf::Vector2f walker(centre.x + unit.x * (d + step), centre.y + unit.y * (d + step));
            if ((map.atWorld(walker) == Ground::Water) != wet) {
                best = d;
                found = walker;
                break;
            }
        }
    }
    *shorePoint = found;
    // An edge at the third sample (walker 120 pixels out) gives best 80 and 1 - 80 / 400 = 0.8;
    // the farthest find, best 360, gives 0.1.
    return best < 0 ? 0.0f : std::clamp(1.0f - best / 400.0f, 0.0f, 1.0f);
}

AmbienceLevels measureAmbience(const AmbienceMap& map, sf::Vector2f centre, float windSpeed,
                               sf::Vector2f* shorePoint)
{
    AmbienceLevels levels;
    levels.meadow = groundShare(map, centre, Ground::Grass);
    levels.forest = treeCover(map, centre);
    levels.jungle = levels.city = levels.underwater = levels.rain = 0;
    levels.water = groundShare(map, centre, Ground::Water);
    levels.shore = shoreProximity(map, centre, shorePoint);
    // The positive test also turns NaN and negative speeds into 0; a speed of 16.5 gives 0.5.
    const float wind = windSpeed / 33.0f;
    levels.wind = wind > 0 ? std::min(wind, 1.0f) : 0.0f;
    return levels;
}

std::array<int, wildlifeKindCount> wildlifeTargets(const AmbienceLevels& l, float light)
{
    const bool day = light > 0.02f;
    const float green = std::max(l.meadow, l.forest);
    std::array<int, wildlifeKindCount> t{};
    // By day with meadow 0.5 and nothing else: flies int(40 x 0.5) = 20, bees 5, butterflies
    // int(1.5) = 1, birds 1.
    t[Fly] = int(10 * l.city + 40 * std::max(green, l.jungle));
    t[Bee] = day ? int(10 * l.meadow) : 0;
    t[Butterfly] = day ? int(3 * l.meadow) : 0;
    t[Firefly] = day ? 0 : int(10 * l.jungle + 5 * green);
    t[Fish] = int(30 * l.water);
    t[Crab] = int(1 * l.water);
    t[Bird] = int(2 * green);
    // Levels of -1 before the first measure would give negative targets (fish -30), so each is
    // raised to 0.
    for (int& n : t)
        n = std::max(n, 0);
    return t;
}

std::array<WildlifeGroup, wildlifeKindCount> wildlifeGroups()
{
    // ids holds three entries, so a group lists at most three names.
    auto group = [](std::initializer_list<const char*> names, float minDistance) {
        WildlifeGroup g;
        for (const char* name : names)
            g.ids[size_t(g.idCount++)] = kv::hashName(std::string("Wildlife_") + name + ".ini");
        g.minDistance = minDistance;
        return g;
    };
    std::array<WildlifeGroup, wildlifeKindCount> g;
    g[Fly] = group({"Fly01"}, 0);
    g[Bee] = group({"Bee01"}, 0);
    g[Butterfly] = group({"Butterfly01", "Butterfly02", "Butterfly03"}, 0);
    g[Firefly] = group({"Firefly01"}, 0);
    g[Fish] = group({"Fish01", "Fish02"}, 0);
    g[Crab] = group({"Crab01"}, 0);
    g[Bird] = group({"Bird01"}, 750);
    return g;
}

PlantIds plantIds()
{
    auto fill = [](uint32_t* out, int count, const char* name) {
        for (int i = 0; i < count; ++i) {
            char file[48];
            // Numbers start at 01 and are padded to two digits, "Plant_Leaf01.ini" to
            // "Plant_Leaf07.ini".
            std::snprintf(file, sizeof file, "Plant_%s%02d.ini", name, i + 1);
            out[i] = kv::hashName(file);
        }
    };
    PlantIds p{};
    fill(p.grass, 3, "Grass");
    fill(p.flower, 7, "Flower");
    fill(p.stone, 7, "Stone");
    fill(p.waterStone, 7, "WaterStone");
    fill(p.seaweed, 2, "WaterSeaweed");
    fill(p.coral, 2, "WaterCoral");
    fill(&p.starfish, 1, "WaterStarfish");
    fill(p.bluebell, 2, "Bluebell");
    fill(&p.fern, 1, "Fern");
    fill(&p.firCone, 1, "FirCone");
    fill(p.leaf, 7, "Leaf");
    fill(p.mushroom, 3, "Mushroom");
    fill(p.toadstool, 3, "Toadstool");
    return p;
}

std::array<uint8_t, grassPlantTableSize> makeGrassPlantTable()
{
    std::array<uint8_t, grassPlantTableSize> table{};
    size_t i = 0;
    // 3 x 42 grass entries plus the 13 listed values fill exactly grassPlantTableSize (126 + 13 =
    // 139): each grass kind 42 times in 139, flower 10 three times.
    for (uint8_t grass = 0; grass < 3; ++grass)
        for (int n = 0; n < 42; ++n)
            table[i++] = grass;
    for (uint8_t v : {10, 10, 10, 11, 11, 11, 12, 13, 14, 15, 15, 16, 20})
        table[i++] = v;
    return table;
}

bool plantingDue(const PlantPlacementState& state, sf::Vector2f centre)
{
    // Written as !(d < 32) so that a NaN distance also counts as due; placePlants then rejects the
    // non-finite centre.
    return !state.plantsPlaced || !(distance(centre, state.lastPlantCentre) < 32.0f);
}

bool placePlants(const PlantGround& ground, PlantPlacementState& state, sf::Vector2f centre,
                 float radius, PlantSink sink, void* context)
{
    if (!plantingDue(state, centre))
        return false;
    // The negated radius test also rejects NaN; a rejected call leaves the state as it was.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !(radius >= 0) || radius > 1000.0f)
        return false;
    const float left = centre.x - radius, top = centre.y - radius;
    // Snaps the grid to multiples of 16 so every placement visits the same points: left 100 gives
    // fmod 4 and x0 96.
    const float x0 = left - std::fmod(left, 16.0f), y0 = top - std::fmod(top, 16.0f);
    const int columns = int((centre.x + radius - x0) / 16.0f), rows = int((centre.y + radius - y0) / 16.0f);
    // The loops include the last column and row so grid points near centre + radius are visited;
    // only points strictly inside the circle are planted.
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) {
            const sf::Vector2f p(x0 + 16.0f * float(column), y0 + 16.0f * float(row));
            if (!(distance(p, centre) < radius))
                continue;
            // The grid is fixed and plantAt depends only on the point, so skipping what the
            // previous circle held avoids duplicates while new ground gets the plants it would
            // always get.
            if (state.plantsPlaced && distance(p, state.lastPlantCentre) < radius)
                continue; // already planted
            plantAt(ground, p, sink, context);
        }
    state.lastPlantCentre = centre;
    state.plantsPlaced = true;
    return true;
}

float plantRadius(sf::Vector2u pixelSize, float renderScale)
{
    // A 1280 x 720 view at scale 1 has a diagonal of about 1468.6, and 0.6 of it floors to 881; at
    // scale 0.5 the 1762 it would give is capped at 1000.
    const float diagonal = std::hypot(float(pixelSize.x), float(pixelSize.y)) / renderScale;
    return std::min(std::floor(diagonal * 0.6f), 1000.0f);
}

int ambientLoopVoices(const AmbienceLevels& l, const AmbienceSounds& s, float gain,
                      std::array<AmbientVoice, ambientChannelCount>& out)
{
    // Five bands of 0.2: wind 0.5 picks index 2, Wind_C.
    const int windIndex = l.wind < 0.2f ? 0 : l.wind < 0.4f ? 1 : l.wind < 0.6f ? 2 : l.wind < 0.8f ? 3 : 4;
    const struct {
        float level;
        int32_t sound;
    } channels[ambientChannelCount] = {{l.rain, s.rain},   {l.wind, s.wind[size_t(windIndex)]},
                                       {l.meadow, s.meadow}, {l.forest, s.forest},
                                       {l.jungle, s.jungle}, {l.city, s.city},
                                       {l.water, s.water},   {l.shore, s.shore},
                                       {l.underwater, s.underwater}};
    constexpr int shoreChannel = 7;
    int count = 0;
    for (int c = 0; c < ambientChannelCount; ++c) {
        // Levels of -1 or 0 and missing sounds are skipped, and the voices fill out densely from
        // index 0.
        if (!(channels[c].level > 0) || channels[c].sound < 0)
            continue;
        const bool shore = c == shoreChannel;
        out[size_t(count++)] = {c, channels[c].sound, shore ? l.shore * l.water : channels[c].level * gain, shore};
    }
    return count;
}

void initAmbience()
{
    auto sound = [](const char* name) { return kv::Audio::getSoundNumber(std::string("ambience\\") + name, false); };
    AmbienceState& ambience = effects.ambience;
    AmbienceSounds& sounds = ambience.sounds;
    sounds.meadow = sound("Meadow_A");
    sounds.forest = sound("Forest_A");
    sounds.jungle = sound("Jungle_C");
    sounds.city = sound("City_B");
    sounds.water = sound("Water_A");
    sounds.underwater = sound("Underwater_A");
    sounds.shore = sound("Shore_A");
    sounds.rain = sound("Rain_B");
    const char* winds[5] = {"Wind_A", "Wind_B", "Wind_C", "Wind_D", "Wind_E"};
    for (size_t i = 0; i < 5; ++i)
        sounds.wind[i] = sound(winds[i]);
    ambience.groups = wildlifeGroups();
    ambience.ids = plantIds();
    ambience.grassPlantTable = makeGrassPlantTable();
    // Only these four loops' buffers are loaded ahead, and only those that exist.
    for (int32_t loop : {sounds.meadow, sounds.forest, sounds.water, sounds.shore})
        if (loop >= 0)
            kv::Audio::loadSoundBuffers(loop, -1);
    // The map is read again for this round's tiles and trees; levels, shore point and placement
    // are then reset so that no loop plays and the first update plants the whole circle.
    readLoadedAmbienceMap(ambience.ambienceMap);
    ambience.ambienceLevels = AmbienceLevels{};
    ambience.shorePoint = sf::Vector2f(0, 0);
    ambience.placement = PlantPlacementState{};
}

void playAmbientLoops()
{
    // Built once: a voice name is longer than a short string, and this runs every frame.
    static const std::array<std::string, ambientChannelCount> names = [] {
        std::array<std::string, ambientChannelCount> n;
        for (int c = 0; c < ambientChannelCount; ++c)
            n[size_t(c)] = ambientVoiceNames[c];
        return n;
    }();
    const AmbienceState& ambience = effects.ambience;
    std::array<AmbientVoice, ambientChannelCount> voices;
    // Every frame each audible channel goes to playSound again, under its channel's voice name and
    // at its current volume.
    const int count =
        ambientLoopVoices(ambience.ambienceLevels, ambience.sounds, program.gameSettings.ambientSoundsGain, voices);
    for (int i = 0; i < count; ++i) {
        const AmbientVoice& v = voices[size_t(i)];
        // Only the shore voice is placed in the world, at the shore point of the last measure; the
        // others sit at the listener.
        kv::Audio::playSound(v.sound, v.positional ? ambience.shorePoint : kv::Audio::listenerPosition,
                             {.loop = true, .voiceName = names[size_t(v.channel)], .positional = v.positional,
                              .volume = v.volume});
    }
}

void updateAmbience()
{
    // With the ambient setting off nothing is measured, spawned or planted, and the stored levels
    // keep their last values.
    if (!program.gameSettings.ambient)
        return;
    const sf::Vector2f centre = viewCentre();
    AmbienceState& ambience = effects.ambience;
    // Levels come first: the wildlife targets and the plants' forest level below read them.
    ambience.ambienceLevels =
        measureAmbience(ambience.ambienceMap, centre, program.loadedMap.windSpeed, &ambience.shorePoint);
    if (program.gameSettings.wildlife)
        spawnWildlifeAround(centre);
    if (program.gameSettings.plants)
        updatePlantPlacement(centre);
}

} // namespace tvl
