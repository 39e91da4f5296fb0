#pragma once
// The map as the game loads it: the rules' map (Map.h) with its sprites' pictures from the
// image catalogue (Images.h), then the minimap painted from it.
#include "sim/Map.h"

#include <string>

namespace tvl {

// The image catalogue as the map's sprites see it: getImageNumber without the report of a
// missing name, and imageCount as it is now.
MapImageLookup catalogueImages();

// Makes "Base\Maps\" + mapFile the current map (loadMapState with catalogueImages). On false
// the previous map is as it was and mapError says why. On success the minimap is rebuilt.
// Prints nothing but the sprite errors of addMapSprite.
bool loadMap(const std::string& mapFile);

} // namespace tvl
