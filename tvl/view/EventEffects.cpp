/*
 * Walks the event list from index from to its end, turning each Smoke event into a smoke puff at
 * the event's position and each DebrisBurst event into a debris burst; other event types are
 * passed over.
 */
#include "view/EventEffects.h"

#include "assets/SfColour.h"
#include "view/Effects.h"

namespace tvl {

void spawnEventEffects(const GameEventList& events, size_t from)
{
    for (size_t i = from; i < events.size(); ++i) {
        const GameEvent& e = events[i];
        if (e.type == GameEventType::Smoke) {
            const SmokeFields& s = e.smoke;
            // Only the colour is converted, to an SFML colour; the other smoke fields pass as they
            // are.
            spawnSmoke({e.x, e.y}, {.velocity = s.velocity,
                                    .size = s.size,
                                    .colour = toSfColor(s.colour),
                                    .growth = s.growth,
                                    .fade = s.fade,
                                    .alphaScale = s.alphaScale});
        } else if (e.type == GameEventType::DebrisBurst) {
            spawnDebris(e.debris);
        }
    }
}

} // namespace tvl
