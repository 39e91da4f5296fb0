// tvl_content <game folder>: fills the runtime tree with the binary content the game loads.
#include "Content.h"
#include "WorldArt.h"

#include "platform/FileSystem.h"

#include <SFML/Graphics/Image.hpp>

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace content {

bool writeImage(const sf::Image& image, const std::string& gameDir, const std::string& relativePath)
{
    // Joins the game folder and the relative path, and creates any missing parent folders first.
    std::filesystem::path path = std::filesystem::path(gameDir) / relativePath;
    std::error_code error;
    // The error-code overload reports failures instead of throwing, and folders that already exist
    // are not an error.
    std::filesystem::create_directories(path.parent_path(), error);
    // SFML picks the file format from the path's extension. The system error text is appended only
    // when creating the folder failed.
    if (error || !image.saveToFile(path.string())) {
        std::fprintf(stderr, "tvl_content: cannot write %s%s%s\n", path.string().c_str(),
                     error ? ": " : "", error ? error.message().c_str() : "");
        return false;
    }
    return true;
}

namespace {

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    // Writes the most significant byte first. For example, 300 becomes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// The type is taken as a five-character array so a string literal with its terminator fits, and
// only the four letters are written.
void appendChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t size)
{
    appendBigEndian(out, static_cast<uint32_t>(size));
    // The CRC covers the type and data but not the length, so the start is recorded after the
    // length is appended.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

bool writeStoredImage(const sf::Image& image, const std::string& gameDir, const std::string& relativePath)
{
    const sf::Vector2u size = image.getSize();
    // A PNG header cannot describe a zero width or height, so empty pictures are refused.
    if (size.x == 0 || size.y == 0) {
        std::fprintf(stderr, "tvl_content: cannot write an empty picture as %s\n", relativePath.c_str());
        return false;
    }
    // Each row holds 4 bytes per RGBA pixel. A 4 x 2 image, for example, has 16-byte rows, or 34
    // bytes with their filter bytes.
    const size_t row = static_cast<size_t>(size.x) * 4;
    // Each row behind its filter byte, 0: none.
    std::vector<uint8_t> rows;
    rows.reserve((row + 1) * size.y);
    const uint8_t* pixels = image.getPixelsPtr();
    for (unsigned y = 0; y < size.y; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), pixels + row * y, pixels + row * (y + 1));
    }
    // compressBound gives the worst-case output size, and packedSize is passed in as the capacity
    // and comes back as the actual length.
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    // compress2 yields a zlib stream, which is what IDAT holds. Level Z_NO_COMPRESSION stores the
    // rows in uncompressed blocks.
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_NO_COMPRESSION) != Z_OK) {
        std::fprintf(stderr, "tvl_content: cannot pack %s\n", relativePath.c_str());
        return false;
    }
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> file(signature, signature + 8);
    std::vector<uint8_t> header;
    appendBigEndian(header, size.x);
    appendBigEndian(header, size.y);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, filters of type 0, not interlaced
    appendChunk(file, "IHDR", header.data(), header.size());
    appendChunk(file, "IDAT", packed.data(), packedSize);
    // IEND carries no data, so a null pointer with size 0 inserts nothing and only the CRC of the
    // type is written.
    appendChunk(file, "IEND", nullptr, 0);
    return writeBytes(file, gameDir, relativePath);
}

bool writeBytes(const std::vector<uint8_t>& bytes, const std::string& gameDir,
                const std::string& relativePath)
{
    std::filesystem::path path = std::filesystem::path(gameDir) / relativePath;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The whole-file writer also notices a write that fails only when the file is closed.
    if (error || !kv::writeWholeFile(path.string(), bytes.data(), bytes.size())) {
        std::fprintf(stderr, "tvl_content: cannot write %s%s%s\n", path.string().c_str(),
                     error ? ": " : "", error ? error.message().c_str() : "");
        return false;
    }
    return true;
}

} // namespace content

int main(int argc, char** argv)
{
    // Listening mode is a separate two-argument form and skips all the generators.
    if (argc == 3 && std::string(argv[1]) == "--listen")
        return content::writeListeningCopies(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tvl_content <game folder>\n"
                             "       tvl_content --listen <folder>  (plain WAV and MOD copies)\n");
        // Exit code 2 means bad usage, 1 means a failed step, and 0 means success.
        return 2;
    }
    const std::string gameDir = argv[1];
    struct Generator {
        const char* name;
        bool (*run)(const std::string&);
    };
    // Generators run in the listed order, and the first one that returns false stops the program
    // with exit code 1.
    const Generator generators[] = {
        {"icons", content::generateIcons},
        {"internal textures", content::generateInternalTextures},
        {"game images", content::generateGameImages},
        {"tile set", content::generateTileset},
        {"map sprites", content::generateMapSprites},
        {"effect textures", content::generateEffectTextures},
        {"wildlife and plants", content::generateParticles},
        {"maps", content::generateMaps},
        {"sounds", content::generateSounds},
        {"music", content::generateMusic},
    };
    // steady_clock is used so changes to the wall clock cannot distort the timings.
    const auto start = std::chrono::steady_clock::now();
    for (const Generator& generator : generators) {
        const auto begun = std::chrono::steady_clock::now();
        if (!generator.run(gameDir)) {
            std::fprintf(stderr, "tvl_content: generating the %s failed\n", generator.name);
            return 1;
        }
        // Each step's duration is printed in seconds after it succeeds, and the total time follows
        // at the end.
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
        std::printf("tvl_content: %s in %.2f s\n", generator.name, took.count());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("tvl_content: content generated in %.2f s\n", elapsed.count());
    return 0;
}
