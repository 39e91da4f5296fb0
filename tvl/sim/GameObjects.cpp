// The token, the pickups (where they go and how many a map holds) and the ID counters.
#include "sim/GameRules.h"

#include "core/Random.h"
#include "sim/Map.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"

#include <algorithm>

namespace tvl {

namespace {

constexpr uint16_t maxPlayerId = 999;

} // namespace

sf::Vector2f randomMapPosition(float margin)
{
    // An axis shorter than two margins has no inside; its middle is the best there is.
    auto axis = [margin](float size) {
        // If size - margin < margin, the axis gets its middle. Example: an axis 80 pixels long
        // with margin 50 has 30 < 50, so the coordinate is 40. Otherwise it is uniform in margin
        // .. size - margin.
        return size - margin < margin ? size * 0.5f : kv::randomFloat(game.random, margin, size - margin);
    };
    // x is drawn in its own statement before y, so the two rolls from game.random keep a fixed
    // order across runs with one seed.
    const float x = axis(program.loadedMap.mapWorldSize.x);
    return {x, axis(program.loadedMap.mapWorldSize.y)};
}

void placeToken(sf::Vector2f position)
{
    game.token.x = position.x;
    game.token.y = position.y;
    game.token.angle = 0.0f;
    game.token.present = true;
}

int32_t nextPickupId()
{
    int32_t& counter = program.idCounters.pickupIdCounter;
    // Past maxPickupId the counter restarts at 0, so the ID after 999999 is 0, and IDs can come
    // round again in a long run.
    counter = counter >= maxPickupId ? 0 : counter + 1;
    return counter;
}

uint16_t nextPlayerId()
{
    uint16_t& counter = program.idCounters.playerIdCounter;
    counter = counter >= maxPlayerId ? 0 : static_cast<uint16_t>(counter + 1);
    return counter;
}

void addPickup(const sf::Vector2f& position, ItemType type, int id)
{
    Pickup pickup;
    pickup.x = position.x;
    pickup.y = position.y;
    pickup.type = type;
    // Only a pickup numbered here reports PickupAdded. A pickup handed an id, such as a client
    // taking the server's, reports nothing.
    if (id == -1) {
        pickup.id = nextPickupId();
        GameEvent added;
        added.type = GameEventType::PickupAdded;
        added.pickupId = pickup.id;
        added.item = pickup.type;
        added.x = pickup.x;
        added.y = pickup.y;
        reportEvent(added);
    } else {
        pickup.id = id;
    }
    game.pickups.push_back(pickup);
}

void spawnRandomPickup()
{
    if (!simulatesGame())
        return;
    const sf::Vector2f position = randomMapPosition(50.0f);
    addPickup(position, static_cast<ItemType>(kv::randomInt(game.random, 0, itemTypeCount - 1)), -1);
}

void removePickup(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= game.pickups.size())
        return;
    GameEvent removed;
    removed.type = GameEventType::PickupRemoved;
    // The ID is read into the event before the erase. After the erase, index would name the next
    // pickup or lie past the end.
    removed.pickupId = game.pickups[static_cast<size_t>(index)].id;
    reportEvent(removed);
    game.pickups.erase(game.pickups.begin() + index);
}

int pickupTargetFor(int itemsDensity, int64_t widthTiles, int64_t heightTiles)
{
    if (itemsDensity == 0)
        return 0;
    static constexpr int64_t perTenThousandTiles[] = {1, 3, 6, 32};
    // Densities outside 1 .. 4 get factor 0 and end at the lower clamp, 1. Density 0 returned
    // earlier.
    const int64_t factor = itemsDensity >= 1 && itemsDensity <= 4 ? perTenThousandTiles[itemsDensity - 1] : 0;
    const int64_t tiles = std::max<int64_t>(widthTiles, 0) * std::max<int64_t>(heightTiles, 0);
    // Only whole ten-thousands of tiles count. A 200 x 100 map at density 2 gives 20000 / 10000 *
    // 3 = 6. A 50 x 50 map gives 0 * 3, clamped up to 1.
    return static_cast<int>(std::clamp<int64_t>(tiles / 10000 * factor, 1, maxPickupCount));
}

int pickupTarget()
{
    return pickupTargetFor(game.roundSettings.itemsDensity, program.loadedMap.mapWidth, program.loadedMap.mapHeight);
}

void topUpPickups()
{
    if (!simulatesGame())
        return;
    const size_t target = static_cast<size_t>(pickupTarget());
    // The simulatesGame check above matters: elsewhere spawnRandomPickup adds nothing, and this
    // loop would never end.
    while (game.pickups.size() < target)
        spawnRandomPickup();
}

} // namespace tvl
