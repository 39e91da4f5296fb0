/*
 * Loads a map with its sprites' pictures looked up in the image catalogue, then repaints the
 * minimap; a failed load leaves the minimap as it was.
 */
#include "view/MapLoader.h"

#include "assets/Images.h"
#include "view/Minimap.h"

namespace tvl {

MapImageLookup catalogueImages()
{
    MapImageLookup lookup;
    // false turns off the report of a missing name.
    lookup.imageNumber = [](const std::string& name) { return getImageNumber(name, false); };
    lookup.imageCount = imageCatalogue.imageCount;
    return lookup;
}

bool loadMap(const std::string& mapFile)
{
    if (!loadMapState(mapFile, catalogueImages()))
        return false;
    buildMinimap();
    return true;
}

} // namespace tvl
