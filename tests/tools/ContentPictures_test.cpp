// The menu's picture, as the content tool writes it into the runtime tree: a whole, valid PNG
// whose pixels are stored uncompressed (it is what the first menu frame waits for), read back as
// the game reads it.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t bigEndian(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

TEST(ContentPictures, TheMenuPictureIsAWholePngWithItsPixelsStored)
{
    const std::filesystem::path path = std::filesystem::path(TVL_GAME_DIR) / "base/Textures/menuback.png";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 8u);

    std::vector<std::string> chunks;
    std::vector<uint8_t> idat;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = bigEndian(&file[at]);
        ASSERT_LE(at + 12 + length, file.size());
        const uint8_t* typeAndData = &file[at + 4];
        EXPECT_EQ(crc32(0, typeAndData, 4 + length), bigEndian(typeAndData + 4 + length));
        chunks.emplace_back(reinterpret_cast<const char*>(typeAndData), 4);
        if (chunks.back() == "IDAT")
            idat.insert(idat.end(), typeAndData + 4, typeAndData + 4 + length);
        at += 12 + length;
    }
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_GT(idat.size(), 3u);
    EXPECT_EQ((idat[2] >> 1) & 3, 0) << "the first deflate block is a stored one";

    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(path.string()));
    EXPECT_EQ(picture.getSize(), sf::Vector2u(1024, 768));
    EXPECT_EQ(picture.getPixel(512, 384).a, 255);
}

} // namespace
