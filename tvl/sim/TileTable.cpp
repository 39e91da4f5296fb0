/*
 * Holds the one tile table the start-up loading fills, and turns a special's name from the tile
 * set's file into its conveyor value.
 */
#include "sim/TileTable.h"

namespace tvl {

TileTable tileTable;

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
