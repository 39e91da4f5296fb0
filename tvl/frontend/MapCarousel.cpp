/*
 * Stateless helpers for the map selection carousel: stepping through the list with wrap-around,
 * sizing a preview to the free room, finding a map's preview picture, building the info and skill
 * texts, reading the wheel's direction and pulsing a highlight level. The caller passes in
 * everything they use, such as the list's size, the view's size, and the level and its direction.
 */
#include "frontend/MapCarousel.h"

#include "core/Paths.h"
#include "sim/Map.h"

#include <algorithm>

namespace tvl {

int prevMap(int index, int count)
{
    if (count <= 0)
        return 0;
    // Steps back with wrap-around. With count 5, index 3 gives 2 and index 0 gives 4. An index
    // outside 0 to count-1 also lands on the last map.
    return index <= 0 || index >= count ? count - 1 : index - 1;
}

int nextMap(int index, int count)
{
    if (count <= 0)
        return 0;
    // Steps forward with wrap-around. With count 5, index 4 gives 0, and a negative or too-large
    // index starts again at 0.
    return index < 0 || index >= count - 1 ? 0 : index + 1;
}

sf::Vector2f fitPreview(sf::Vector2u imageSize, sf::Vector2f viewSize)
{
    if (imageSize.x == 0 || imageSize.y == 0)
        return {0, 0};
    // Leaves 350 units across and 320 down for the rest of the screen. A 1280 by 720 view leaves
    // 930 by 400 of room.
    const float roomX = std::max(viewSize.x - 350.0f, 0.0f);
    const float roomY = std::max(viewSize.y - 320.0f, 0.0f);
    const sf::Vector2f size(static_cast<float>(imageSize.x), static_cast<float>(imageSize.y));
    if (size.x <= roomX && size.y <= roomY)
        return size;
    // Scales by the tighter axis, which keeps the shape. A 1200 by 800 image in 930 by 400 of room
    // scales by min(0.775, 0.5) = 0.5, giving 600 by 400. An image that already fits is never
    // enlarged.
    const float scale = std::min(roomX / size.x, roomY / size.y);
    return {size.x * scale, size.y * scale};
}

std::string previewPath(const std::string& mapFilename)
{
    return kv::changeExtension(mapFolder + mapFilename, ".png");
}

std::string mapInfoLine(unsigned width, unsigned height, const std::string& musicFilename,
                        const std::string& defaultMusic)
{
    std::string music = musicFilename.empty() ? defaultMusic : musicFilename;
    // Cuts the name from its last dot, so Theme.ogg shows as Theme. A name without a dot stays
    // whole.
    const size_t dot = music.rfind('.');
    if (dot != std::string::npos)
        music.erase(dot);
    return "Size: " + std::to_string(width) + " by " + std::to_string(height) + " | Music: " + music;
}

std::string skillName(int skillLevel)
{
    switch (skillLevel) {
    case 0: return "Easy";
    case 1: return "Normal";
    case 2: return "Hard";
    default: return "Unknown";
    }
}

int wheelStep(float wheelDelta)
{
    // Wheel up, a positive delta, steps back a map; wheel down steps forward.
    if (wheelDelta > 0)
        return -1;
    if (wheelDelta < 0)
        return 1;
    return 0;
}

void stepHighlight(float& level, bool& rising, float dt)
{
    // Moves 1.5 a second, so a sweep from 0 to 1 takes about two thirds of a second. The level is
    // clamped at either end, where the direction turns.
    level += (rising ? 1.5f : -1.5f) * dt;
    if (level >= 1.0f) {
        level = 1.0f;
        rising = false;
    } else if (level <= 0.0f) {
        level = 0.0f;
        rising = true;
    }
}

} // namespace tvl
