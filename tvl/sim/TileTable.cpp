#include "sim/TileTable.h"

namespace tvl {

uint8_t tileKinds[tileCount];
uint32_t tileMaterialIndex[tileCount];
uint32_t tileSpecials[tileCount];
TileMaterial tileMaterials[maxTileMaterials];
int32_t tileMaterialCount = 0;

TileSpecial tileSpecialFromName(const std::string& name)
{
    if (name == "ConveyorUp")
        return ConveyorUp;
    if (name == "ConveyorDown")
        return ConveyorDown;
    if (name == "ConveyorLeft")
        return ConveyorLeft;
    if (name == "ConveyorRight")
        return ConveyorRight;
    return TileSpecialNone;
}

} // namespace tvl
