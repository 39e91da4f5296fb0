/*
 * Builds an asset in memory: magic, version and scramble flag, the extension padded with zeros,
 * then the payload; scrambling covers all after the header.
 */
#include "audio/AssetWriter.h"

#include "core/LittleEndian.h"

#include <cstring>

namespace kv {

bool writeAsset(AssetKind kind, const std::string& extension, const void* data, size_t size,
                bool scrambled, std::vector<uint8_t>& out)
{
    out.clear();
    if (extension.size() > kAssetExtensionBytes)
        return false;
    out.reserve(kAssetHeaderBytes + kAssetExtensionBytes + size);
    const char* magic = kind == AssetKind::Sound ? "KSND" : "KMUS";
    out.insert(out.end(), magic, magic + 4);
    appendU16(out, 1); // version
    out.push_back(scrambled ? 1 : 0);
    out.insert(out.end(), extension.begin(), extension.end());
    // The zero fill gives the extension field a fixed size, so the payload starts at the same
    // offset whatever the extension's length.
    out.resize(kAssetHeaderBytes + kAssetExtensionBytes, 0);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
    if (scrambled)
        scrambleAsset(out.data() + kAssetHeaderBytes, out.size() - kAssetHeaderBytes);
    return true;
}

} // namespace kv
