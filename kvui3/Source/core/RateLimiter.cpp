/*
 * Opens a period on the first event after the last one ends and passes up to limit events in it.
 * The held-back count goes to the next pass or to takeHeldBack.
 */
#include "core/RateLimiter.h"

namespace kv {

bool RateLimiter::periodOver(double now) const
{
    // A time before periodStart, as from a clock that restarted, also opens a new period.
    return !started || now < periodStart || now - periodStart >= period;
}

bool RateLimiter::pass(double now)
{
    if (periodOver(now)) {
        started = true;
        periodStart = now;
        passedInPeriod = 0;
    }
    if (passedInPeriod >= limit) {
        ++heldBack;
        return false;
    }
    ++passedInPeriod;
    leftOut = heldBack;
    heldBack = 0;
    return true;
}

uint64_t RateLimiter::takeHeldBack(double now, bool endOfEvents)
{
    if (!endOfEvents && !periodOver(now))
        return 0;
    const uint64_t taken = heldBack;
    heldBack = 0;
    return taken;
}

} // namespace kv
