/*
 * Keeps two tables: one of textures (picture files, each with an optional "_mask" twin) and one of
 * images (rectangles cut from those textures, with turn, rotate and tree settings). Each table has
 * a hash index from a name without its extension. createDefault must run first: it empties both
 * tables and puts a placeholder at index 0 of each, which every failed lookup returns.
 * addTextureFile reads a picture's optional ini file, loads the texture once through
 * loadImageTexture, then adds one image for each definition. loadImagesFolder calls it for each
 * picture under imagesFolder, and resetImageTables drops the GL textures and empties the tables.
 */
#include "assets/Images.h"

#include "core/DirectoryScanner.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/Paths.h"
#include "core/StringUtils.h"
#include "graphics/Textures.h"
#include "platform/FileSystem.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <memory>

namespace tvl {

ImageCatalogue imageCatalogue;

namespace {

// The placeholder is a plain 64 x 64 square in this colour.
const sf::Color placeholderColour(128, 10, 10, 255);
constexpr unsigned placeholderSide = 64;

// The extension is removed before hashing, so "Ship03.png" and "Ship03" give the same key.
uint32_t nameKey(const std::string& name)
{
    return kv::hashName(kv::removeExtension(name));
}

bool readBool(const std::string& value)
{
    // "true" and "yes" in any case, and "1", count as true. Anything else, including an empty
    // value, is false.
    return kv::equalsIgnoreCase(value, "true") || kv::equalsIgnoreCase(value, "yes") || value == "1";
}

// Expects "x,y,width,height". Anything other than exactly four parts gives no rectangle, and the
// caller then uses the whole texture.
std::optional<sf::IntRect> readRect(const std::string& value)
{
    if (value.empty())
        return std::nullopt;
    std::vector<std::string> parts;
    kv::splitString(value, ',', parts, true);
    if (parts.size() != 4)
        return std::nullopt;
    return sf::IntRect(kv::stringToInt(parts[0]), kv::stringToInt(parts[1]), kv::stringToInt(parts[2]),
                       kv::stringToInt(parts[3]));
}

void printLimit(const char* origin)
{
    kv::printError(kv::formatString("%sCannot load more than %d images", origin, maxImages));
}

// Resets only the counts and the indexes. The records keep their contents until they are
// overwritten.
void clearTables()
{
    imageCatalogue.textureCount = 0;
    imageCatalogue.imageCount = 0;
    imageCatalogue.textureIndexByName.clear();
    imageCatalogue.imageIndexByName.clear();
}

} // namespace

ImageDefinitions readImageDefinitions(kv::IniFile& ini, const std::string& defaultName, int maxToRead)
{
    ImageDefinitions out;
    ini.setSection("info");
    const std::string& count = ini.getValue("imagesCount");
    if (!count.empty())
        out.imagesCount = kv::stringToInt(count);
    // A negative maxToRead reads nothing. out.imagesCount keeps the number the file asked for, so
    // the caller can see the shortfall. For example, a count of 5 with room for 3 reads image0 to
    // image2, and imagesCount stays 5.
    const int toRead = std::min(out.imagesCount, std::max(maxToRead, 0));
    for (int n = 0; n < toRead; ++n) {
        ini.setSection("image" + std::to_string(n));
        ImageDefinition definition;
        bool found = false;
        const std::string& name = ini.getValue("imageName", &found);
        // When imageName is absent, the image takes defaultName; loadImagesFolder passes the
        // picture's relative path here.
        definition.imageName = found ? name : defaultName;
        definition.rect = readRect(ini.getValue("rect"));
        definition.turnSpeed = kv::stringToFloat(ini.getValue("turnSpeed"));
        definition.randomTurn = readBool(ini.getValue("randomTurn"));
        definition.rotateSpeed = kv::stringToFloat(ini.getValue("rotateSpeed"));
        definition.isTree = readBool(ini.getValue("isTree"));
        out.images.push_back(std::move(definition));
    }
    return out;
}

std::string imageDefinitionPath(const std::string& picturePath)
{
    return kv::changeExtension(picturePath, "ini");
}

std::string imageMaskPath(const std::string& picturePath)
{
    const std::string stem = kv::removeExtension(picturePath);
    // "Ships\\Ship.png" becomes "Ships\\Ship_mask.png": the suffix goes between the stem and the
    // extension.
    return stem + "_mask" + picturePath.substr(stem.size());
}

namespace Images {

void createDefault()
{
    // Anything loaded before is dropped, so the placeholder always ends up at index 0 of both
    // tables.
    if (imageCatalogue.imageCount > 0 || imageCatalogue.textureCount > 0)
        clearTables();

    sf::Image picture;
    picture.create(placeholderSide, placeholderSide, placeholderColour);
    if (picture.getSize().x == 0 || picture.getSize().y == 0) {
        kv::printError("Images::createDefault: Unable to create default image image");
        return;
    }
    // Texture slot 0 is reserved for the placeholder.
    TextureRecord& texture = (*imageCatalogue.textures)[0];
    if (!texture.texture.loadFromImage(picture) || texture.texture.getSize().x == 0 ||
        texture.texture.getSize().y == 0) {
        kv::printError("Images::createDefault: Unable to create default image texture");
        return;
    }
    kv::HashedName::set(texture.path, "");
    kv::HashedName::set(texture.name, "");
    texture.hasMask = false;

    ImageRecord& image = (*imageCatalogue.images)[0];
    // The image record is reset to its defaults before its fields are filled in.
    image = ImageRecord();
    image.sprite = kv::sfSprite(texture.texture);
    // The origin is the centre of the 64 x 64 square: (32, 32).
    image.sprite.setOrigin(placeholderSide / 2.0f, placeholderSide / 2.0f);
    image.width = image.height = placeholderSide;
    kv::HashedName::set(image.fileName, defaultImageName);
    kv::HashedName::set(image.name, defaultImageName);

    imageCatalogue.textureIndexByName[texture.name.hash] = 0;
    imageCatalogue.imageIndexByName[image.name.hash] = 0;
    imageCatalogue.textureCount = 1;
    imageCatalogue.imageCount = 1;
}

bool addTextureFile(const std::string& path, const std::string& defaultName)
{
    // The ini load below may fail, since a picture need not have a definition file. maxImages -
    // imageCount limits how many definitions are read, so the image table cannot overflow.
    if (imageCatalogue.imageCount >= maxImages) {
        printLimit("Images::addTextureFile: ");
        return false;
    }

    kv::IniFile ini;
    ini.load(imageDefinitionPath(path)); // a picture need not have one
    const ImageDefinitions definitions = readImageDefinitions(ini, defaultName, maxImages - imageCatalogue.imageCount);

    int t = findTextureFile(path);
    // 0 means the picture is not loaded yet. Slot 0 is the placeholder, which a file is never
    // matched to.
    if (t == 0) {
        if (imageCatalogue.textureCount >= maxTextures) {
            kv::printError(kv::formatString("Images::addTextureFile: Cannot load more than %d textures",
                                            maxTextures));
            return false;
        }
        TextureRecord& record = (*imageCatalogue.textures)[imageCatalogue.textureCount];
        kv::HashedName::set(record.path, path);
        kv::HashedName::set(record.name, kv::removeExtension(path));
        record.hasMask = false;
        // The count goes up before loadImageTexture because that function rejects an index not
        // below textureCount. It goes back down on failure, so the slot is used again by the next
        // file.
        ++imageCatalogue.textureCount;
        if (!loadImageTexture(imageCatalogue.textureCount - 1)) {
            --imageCatalogue.textureCount;
            return false;
        }
        t = imageCatalogue.textureCount - 1;
        imageCatalogue.textureIndexByName[record.name.hash] = t;
    }

    const sf::Texture& texture = (*imageCatalogue.textures)[t].texture;
    // Its upload may still wait (kv::TextureUploads): the picture's size is known already.
    const sf::Vector2u size = kv::TextureUploads::sizeOf(texture);
    const sf::IntRect whole(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    for (const ImageDefinition& definition : definitions.images) {
        ImageRecord& image = (*imageCatalogue.images)[imageCatalogue.imageCount];
        image.sprite = kv::sfSprite(texture, definition.rect.value_or(whole));
        const sf::FloatRect bounds = image.sprite.getLocalBounds();
        image.sprite.setOrigin(bounds.width / 2.0f, bounds.height / 2.0f);
        // The width and height are the float bounds truncated to integers.
        image.width = static_cast<int32_t>(bounds.width);
        image.height = static_cast<int32_t>(bounds.height);
        kv::HashedName::set(image.fileName, definition.imageName);
        kv::HashedName::set(image.name, kv::removeExtension(definition.imageName));
        image.textureIndex = t;
        image.turnSpeed = definition.turnSpeed;
        image.randomTurn = definition.randomTurn;
        image.rotateSpeed = definition.rotateSpeed;
        image.isTree = definition.isTree;
        // An image with the same name as an earlier one takes over the index entry, so lookups
        // find the later one.
        imageCatalogue.imageIndexByName[image.name.hash] = imageCatalogue.imageCount;
        ++imageCatalogue.imageCount;
    }
    // The images that fit have been added, so a shortfall is reported but the call still succeeds.
    if (definitions.imagesCount > static_cast<int>(definitions.images.size()))
        printLimit("Images::addTextureFile: ");
    return true;
}

} // namespace Images

// Only the picture is required. The mask is read only if its file exists, and any failure with it
// just leaves hasMask false, without a message.
bool loadImageTexture(int textureIndex)
{
    if (textureIndex < 0 || textureIndex >= imageCatalogue.textureCount)
        return false;
    TextureRecord& record = (*imageCatalogue.textures)[textureIndex];
    const std::string& path = record.path.name;
    // The pictures are read here, so a bad one is reported here; the textures are made now or
    // on a later frame (kv::TextureUploads).
    auto picture = std::make_unique<sf::Image>();
    if (!picture->loadFromFile(kv::resolvePath(path)) ||
        !kv::TextureUploads::upload(record.texture, std::move(picture), true)) {
        kv::printError("Error Loading image from " + path);
        return false;
    }
    record.texture.setSmooth(true);

    record.hasMask = false;
    const std::string maskPath = imageMaskPath(path);
    auto mask = std::make_unique<sf::Image>();
    // The mask is uploaded without mipmaps, unlike the picture.
    if (kv::fileExists(maskPath) && mask->loadFromFile(kv::resolvePath(maskPath)) &&
        kv::TextureUploads::upload(record.mask, std::move(mask), false)) {
        record.hasMask = true;
        record.mask.setSmooth(true);
    }
    return true;
}

int findTextureFile(const std::string& path)
{
    // Both an empty path and an unknown path give 0, which callers read as "not loaded".
    if (path.empty())
        return 0;
    const auto found = imageCatalogue.textureIndexByName.find(nameKey(path));
    return found == imageCatalogue.textureIndexByName.end() ? 0 : found->second;
}

// Both an empty name and an unknown name give 0, the placeholder. The error, when reportMissing
// asks for it, shows the name without its extension.
int getImageNumber(const std::string& name, bool reportMissing)
{
    if (name.empty())
        return 0;
    const auto found = imageCatalogue.imageIndexByName.find(nameKey(name));
    if (found != imageCatalogue.imageIndexByName.end())
        return found->second;
    if (reportMissing)
        kv::printError("getImageNumber: Unable to find image " + kv::removeExtension(name));
    return 0;
}

sf::Vector2f imageSize(int image)
{
    // An index out of range gives a size of 0 x 0.
    if (image < 0 || image >= imageCatalogue.imageCount)
        return {0.0f, 0.0f};
    const ImageRecord& record = (*imageCatalogue.images)[static_cast<size_t>(image)];
    return {static_cast<float>(record.width), static_cast<float>(record.height)};
}

int loadImagesFolder()
{
    // Pictures only: definition files (and anything else) are read with their pictures.
    kv::DirectoryScanner scanner;
    scanner.addImageExtensions();
    scanner.scan(imagesFolder, 1, true);
    int added = 0;
    for (const kv::DirectoryEntry& entry : scanner.entries) {
        // Checked before each picture, so the limit message appears once and no picture after it
        // is read. Only pictures that were added successfully are counted.
        if (imageCatalogue.imageCount >= maxImages) {
            printLimit("");
            break;
        }
        if (Images::addTextureFile(entry.path, entry.relativePath))
            ++added;
    }
    kv::writeLog(kv::formatString("Loaded %d image texture(s) from %s", added, imagesFolder));
    return added;
}

// The isBuilt check means the texture table is never created just to be reset.
void resetImageTables()
{
    // The records stay where they are (sprites may point at them); only their GL textures go.
    if (imageCatalogue.textures.isBuilt())
        for (int i = 0; i < imageCatalogue.textureCount; ++i) {
            (*imageCatalogue.textures)[i].texture = sf::Texture();
            (*imageCatalogue.textures)[i].mask = sf::Texture();
            (*imageCatalogue.textures)[i].hasMask = false;
        }
    // The counts and indexes go too, so createDefault must run before the catalogue is used again.
    clearTables();
}

} // namespace tvl
