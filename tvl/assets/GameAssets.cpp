/*
 * Loads every start-up asset in a fixed order: sounds first, then the steps that need a GL context
 * (handed to a runner so they can be swapped out), then particle and item definitions, the
 * well-known image numbers, projectile assets, the game textures, the shaders and the map list.
 * The results go into the globals mapList, assetNumbers, gameTextures and gameShaders, and the
 * loaders also fill imageCatalogue. deferGameAssets only sets a flag. The next advanceGameAssets
 * or finishGameAssets then runs the whole load with texture uploads queued. Later
 * advanceGameAssets calls drain that queue a time slice at a time, and finishGameAssets drains all
 * of it at once.
 */
#include "assets/GameAssets.h"

#include "assets/Images.h"
#include "assets/ItemAssets.h"
#include "assets/Particles.h"
#include "assets/ProjectileAssets.h"
#include "assets/Tileset.h"
#include "core/Angle.h"
#include "core/DirectoryScanner.h"
#include "core/IniFile.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/StringUtils.h"
#include "graphics/ShaderUniforms.h"
#include "graphics/Textures.h"
#include "platform/FileSystem.h"
#include "sim/Map.h"
#include "sim/ProgramState.h"

#include <SFML/Graphics/Image.hpp>

#include <iterator>
#include <memory>
#include <utility>

namespace tvl {

MapList mapList;
AssetNumbers assetNumbers;
GameTextures gameTextures;
GameShaders gameShaders;

namespace {

// Side in pixels of the square that stands in for a texture whose file would not load.
constexpr unsigned fallbackTextureSide = 512;

// The picture is read here, so a missing one is reported here; the texture is made now or on a
// later frame (kv::TextureUploads).
bool loadTexture(sf::Texture& texture, const std::string& path, bool mipmap)
{
    // The && stops early, so a picture that cannot be read is never passed to upload. The result
    // is false whether the read or the upload failed.
    auto image = std::make_unique<sf::Image>();
    return image->loadFromFile(kv::resolvePath(path)) && kv::TextureUploads::upload(texture, std::move(image), mipmap);
}

// Texture::create leaves the pixels undefined; a fallback must draw as nothing.
void makeEmptyTexture(sf::Texture& texture, bool mipmap)
{
    auto image = std::make_unique<sf::Image>();
    image->create(fallbackTextureSide, fallbackTextureSide, sf::Color::Transparent);
    kv::TextureUploads::upload(texture, std::move(image), mipmap);
}

// The result of the load is ignored: a missing effect picture prints nothing and gets no fallback.
// The texture still gets smoothing and repeat, and it is mipmapped.
void loadEffectTexture(sf::Texture& texture, const std::string& path)
{
    loadTexture(texture, path, true);
    texture.setSmooth(true);
    texture.setRepeated(true);
}

// Surfaces are not mipmapped. On failure the caller's message is printed and a transparent square
// takes the texture's place. Repeat and smoothing are set in either case.
void loadSurfaceTexture(sf::Texture& texture, const std::string& path, const char* failure)
{
    if (!loadTexture(texture, path, false)) {
        kv::printError(failure);
        makeEmptyTexture(texture, false);
    }
    texture.setRepeated(true);
    texture.setSmooth(true);
}

// Sheets are mipmapped, and the error names the path. A failed sheet becomes a transparent 512 x
// 512 square, so every sprite cut from it still has a texture.
void loadSheetTexture(sf::Texture& texture, const std::string& path)
{
    if (!loadTexture(texture, path, true)) {
        kv::printError("Unable to load texture from " + path);
        makeEmptyTexture(texture, true);
    }
    texture.setSmooth(true);
}

void cutSprite(kv::sfSprite& sprite, const sf::Texture& texture, const sf::IntRect& rect)
{
    sprite.setTexture(texture);
    sprite.setTextureRect(rect);
    // The origin is the rectangle's centre, so a sprite is drawn centred on its position. For
    // example, a 300 x 100 rectangle gets its origin at (150, 50).
    sprite.setOrigin(rect.width / 2.0f, rect.height / 2.0f);
}

// Must run after shipImageNumber has been looked up. If either the image index or its texture
// index is out of range, it returns without doing anything. Both the colour texture and its mask
// lose smoothing.
void disableShipSmoothing()
{
    if (assetNumbers.shipImageNumber < 0 || assetNumbers.shipImageNumber >= imageCatalogue.imageCount)
        return;
    const int textureIndex = (*imageCatalogue.images)[assetNumbers.shipImageNumber].textureIndex;
    if (textureIndex < 0 || textureIndex >= imageCatalogue.textureCount)
        return;
    (*imageCatalogue.textures)[textureIndex].texture.setSmooth(false);
    (*imageCatalogue.textures)[textureIndex].mask.setSmooth(false);
}

float readFloat(kv::IniFile& ini, const char* key, float defaultValue)
{
    const std::string& value = ini.getValue(key);
    // An absent key and a key with an empty value both give the default. This differs from
    // readString, which keeps a value that is present but empty.
    return value.empty() ? defaultValue : kv::stringToFloat(value);
}

// Absent keys give the default; a present empty value is kept.
std::string readString(kv::IniFile& ini, const char* key, const std::string& defaultValue)
{
    bool found = false;
    const std::string& value = ini.getValue(key, &found);
    return found ? value : defaultValue;
}

// Reads from whatever section the ini currently has selected; loadMapList selects map<N> first.
MapListEntry readMapListEntry(kv::IniFile& ini)
{
    MapListEntry entry;
    entry.title = readString(ini, "mapTitle", "");
    entry.mapFilename = readString(ini, "mapFilename", "");
    entry.musicFilename = readString(ini, "musicFilename", "");
    entry.lightLevel = readFloat(ini, "lightLevel", 1.0f);
    entry.lightColour = ini.getColour("lightColour", sf::Color(255, 255, 255, 255));
    entry.fogDensity = readFloat(ini, "fogDensity", 0.0f);
    entry.fogColour = ini.getColour("fogColour", sf::Color(255, 255, 255, 255));
    entry.windSpeed = readFloat(ini, "windSpeed", 3.0f);
    // The file gives degrees. The default of 200 becomes 200 × degreesToRadians, about 3.49
    // radians.
    entry.windDir = readFloat(ini, "windDir", 200.0f) * kv::degreesToRadians;
    // The width and height come from readMapSize on the map's file name, not from the list file.
    const sf::Vector2u size = readMapSize(entry.mapFilename);
    entry.width = size.x;
    entry.height = size.y;
    return entry;
}

} // namespace

// Has one case for each of the six steps and no default case.
void runGraphicsStep(GraphicsStep step)
{
    switch (step) {
    case GraphicsStep::tileset:
        loadTileset("base\\Tiles\\Tileset.png");
        break;
    case GraphicsStep::defaultImage:
        Images::createDefault();
        break;
    case GraphicsStep::imagesFolder:
        loadImagesFolder();
        break;
    case GraphicsStep::effectTextures:
        loadEffectTextures();
        break;
    case GraphicsStep::shipTexture:
        disableShipSmoothing();
        break;
    case GraphicsStep::textures:
        loadGameTextures();
        break;
    }
}

void loadGameAssets()
{
    // Passes runGraphicsStep, so every GL step runs at once, in line with the rest.
    loadGameAssets(runGraphicsStep);
}

namespace {

// Set by deferGameAssets and cleared as soon as the load starts.
bool gameAssetsDue = false;

void loadDueGameAssets()
{
    if (!gameAssetsDue)
        return;
    // The flag is cleared before the load, so each deferGameAssets leads to one load at most.
    gameAssetsDue = false;
    // While deferring is on, the textures this load uploads are queued instead of made. It is
    // switched back off once loadGameAssets returns.
    kv::TextureUploads::setDeferring(true);
    loadGameAssets();
    kv::TextureUploads::setDeferring(false);
}

} // namespace

void deferGameAssets()
{
    gameAssetsDue = true;
}

void advanceGameAssets()
{
    // A frame that runs the due load does no upload slice. Each later call makes queued textures
    // for about assetSliceSeconds.
    if (gameAssetsDue)
        loadDueGameAssets();
    else
        kv::TextureUploads::uploadSome(assetSliceSeconds);
}

void finishGameAssets()
{
    // Returns at once when nothing is due. uploadAll then makes every texture still queued,
    // whether from this call or an earlier deferred load.
    loadDueGameAssets();
    kv::TextureUploads::uploadAll();
}

// The order is required. createDefault resets the image tables and puts the placeholder at index
// 0, so it must come before imagesFolder. The image lookups need the folder loaded, and the
// shipTexture step needs shipImageNumber.
void loadGameAssets(const GraphicsStepRunner& runner)
{
    using namespace kv::Audio;
    // A missing pack leaves its sounds to the loose files; a damaged one is worth saying.
    const std::pair<const char*, bool> packs[] = {{"base\\sound.pak", true}, {"base\\music.pak", false}};
    // The bool is addSounds: the entries of sound.pak are added as sounds, and those of music.pak
    // are not.
    for (const auto& [pack, addSounds] : packs)
        if (!loadSoundsFromPack(pack, addSounds) && !audioLastError.empty())
            kv::printError(audioLastError);
    addSoundsFromFolder("base\\sound");
    // Passing true means a missing sound is reported.
    program.upSound = getSoundNumber("up", true);
    assetNumbers.nitroBoostSound = getSoundNumber("Vehicles\\NitroBoost", true);
    assetNumbers.laserHitSound = getSoundNumber("Contact\\LaserHit", true);
    assetNumbers.missileHitSound = getSoundNumber("Contact\\MissileHit", true);
    program.bombHitSound = getSoundNumber("Contact\\BombHit", true);
    kv::writeLog("Loaded sounds");

    runner(GraphicsStep::tileset);
    runner(GraphicsStep::defaultImage);
    runner(GraphicsStep::imagesFolder);
    runner(GraphicsStep::effectTextures);
    loadParticlesFolder();
    loadItemAssets();

    // Passing false means a missing picture is not reported and gives 0, the placeholder.
    assetNumbers.shipImageNumber = getImageNumber("Ship03.png", false);
    assetNumbers.tokenImageNumber = getImageNumber("Token.png", false);
    assetNumbers.energyPulseImageNumber = getImageNumber("EnergyPulse.png", false);
    assetNumbers.dronePulseImageNumber = getImageNumber("DronePulse.png", false);
    assetNumbers.missileImageNumber = getImageNumber("Missile.png", false);
    loadProjectileAssets();
    runner(GraphicsStep::shipTexture);

    runner(GraphicsStep::textures);
    loadGameShaders();
    loadMapList(mapListPath);
}

void loadEffectTextures()
{
    // Unlike loadEffectTexture, these two textures are not mipmapped. A failed load is neither
    // reported nor replaced.
    for (auto [texture, path] : {std::pair{&*gameTextures.wildlifeTexture, "base\\Effects\\Wildlife.png"},
                                 std::pair{&*gameTextures.plantsTexture, "base\\Effects\\Plants.png"}}) {
        loadTexture(*texture, path, false);
        texture->setSmooth(true);
        texture->setRepeated(true);
    }
}

void loadGameTextures()
{
    loadEffectTexture(*gameTextures.smokeTexture, "base\\Effects\\Smoke.png");
    loadEffectTexture(*gameTextures.fireTexture, "base\\Effects\\Fire.png");
    loadEffectTexture(*gameTextures.pulseTexture, "base\\Effects\\Pulse.png");
    loadSurfaceTexture(*gameTextures.waterTexture, "base\\Textures\\Water.png", "Unable to load water texture");
    loadSurfaceTexture(*gameTextures.acidTexture, "base\\Textures\\Acid.png", "Unable to load acid texture");

    loadSheetTexture(*gameTextures.uiTexture, "base\\Textures\\UI.png");
    cutSprite(*gameTextures.uiSprite0, *gameTextures.uiTexture, sf::IntRect(0, 0, 300, 100));
    cutSprite(*gameTextures.uiSprite1, *gameTextures.uiTexture, sf::IntRect(0, 128, 64, 64));
    cutSprite(*gameTextures.uiSprite2, *gameTextures.uiTexture, sf::IntRect(0, 196, 32, 32));
    cutSprite(*gameTextures.uiSprite3, *gameTextures.uiTexture, sf::IntRect(128, 128, 256, 256));
    cutSprite(*gameTextures.uiSprite4, *gameTextures.uiTexture, sf::IntRect(0, 256, 65, 65));

    loadSheetTexture(*gameTextures.sparksTexture, "base\\Effects\\Sparks.png");
    std::vector<kv::sfSprite>& sparks = *gameTextures.sparkSprites;
    // The cells form a 3-wide grid: frame i sits at column i % 3, row i / 3. Frame 4, for example,
    // starts at (128, 128).
    sparks.resize(sparkFrameCount);
    for (int i = 0; i < sparkFrameCount; ++i)
        cutSprite(sparks[i], *gameTextures.sparksTexture, sf::IntRect((i % 3) * 128, (i / 3) * 128, 128, 128));
}

// The limit is checked before each file, against both kinds of definition together. So the message
// appears at most once, and no file after it is read.
int loadParticlesFolder()
{
    kv::DirectoryScanner scanner;
    scanner.addExtension("ini");
    scanner.scan(particlesFolder, 1, true);
    int loaded = 0;
    // A reference to the global, so the sizes checked in the loop include the definitions added on
    // earlier passes.
    const ParticleDefinitions& definitions = particleDefinitions;
    for (const kv::DirectoryEntry& entry : scanner.entries) {
        if (definitions.wildlifeDefinitions.size() + definitions.plantDefinitions.size() >= maxParticleDefinitions) {
            kv::printError(kv::formatString("Cannot load more than %d particles", maxParticleDefinitions));
            break;
        }
        if (loadParticleDefinition(entry.path, entry.relativePath))
            ++loaded;
    }
    kv::writeLog(kv::formatString("Loaded %d particle(s) from %s", loaded, particlesFolder));
    return loaded;
}

kv::ShaderId loadGameShader(const std::string& vertexFile, const std::string& fragmentFile)
{
    const std::string folder = "base\\Shaders\\";
    // An empty name stays empty, so a program can leave out a stage. For example, "Water.vert"
    // becomes "base\\Shaders\\Water.vert".
    return kv::Shaders::addShader(vertexFile.empty() ? vertexFile : folder + vertexFile,
                                  fragmentFile.empty() ? fragmentFile : folder + fragmentFile);
}

void loadGameShaders()
{
    // In the order of the program table, whose entries name the files.
    GameShaders& s = gameShaders;
    const auto& programs = kv::shaderUniforms::gamePrograms;
    // Must list the fields in the same order as the entries of gamePrograms. The static_assert
    // catches a difference in length, but not a difference in order.
    kv::ShaderId* const inOrder[] = {&s.waterShader,  &s.terrainShader, &s.spriteShader,
                                     &s.fogShader,    &s.grimeShader,   &s.terrainWornShader};
    static_assert(std::size(inOrder) == std::size(programs));
    for (size_t i = 0; i < std::size(programs); ++i)
        *inOrder[i] = loadGameShader(programs[i].vertexFile, programs[i].fragmentFile);
}

size_t loadMapList(const std::string& path)
{
    // Cleared before anything is read, so every failure below returns with an empty list.
    clearMapList();
    kv::IniFile ini;
    if (!ini.load(path)) {
        kv::printError("Failed to load MapList.ini");
        return 0;
    }
    if (!ini.checkHeader(mapListId)) {
        kv::printError("MapList.ini: " + ini.lastError);
        return 0;
    }
    ini.setSection("mapList");
    // An absent or non-numeric count gives a number that is not above zero (see the header), and
    // then the loop reads no maps.
    int mapCount = kv::stringToInt(ini.getValue("mapCount"));
    // Read only once the header is accepted, so an early failure keeps the previous default.
    mapList.defaultMusicFilename = readString(ini, "defaultMusicFilename", defaultMapMusic);
    if (mapCount > maxMapListEntries) {
        kv::printWarning(kv::formatString("MapList.ini: mapCount %d is more than %d; reading %d maps", mapCount,
                                          maxMapListEntries, maxMapListEntries));
        mapCount = maxMapListEntries;
    }
    // Reads sections map0 up to map<mapCount - 1>, in that order.
    for (int n = 0; n < mapCount; ++n) {
        ini.setSection("map" + std::to_string(n));
        mapList.mapListEntries.push_back(readMapListEntry(ini));
    }
    // The list was emptied first, so this is exactly the number of entries read here.
    return mapList.mapListEntries.size();
}

void clearMapList()
{
    mapList.mapListEntries.clear();
}

std::string itemsDensityName(int value)
{
    // The index is the density value: 0 to 4.
    static const char* const names[] = {"None", "Low", "Medium", "High", "Ultra"};
    if (value < 0 || value >= static_cast<int>(std::size(names)))
        return "Unknown";
    return names[value];
}

} // namespace tvl
