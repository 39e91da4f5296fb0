/*
 * Writes UTC-timestamped lines to stderr, plus rate-limited variants that ask a RateLimiter
 * whether each line may pass and report how many it held back.
 */
#include "core/Log.h"

#include "core/RateLimiter.h"
#include "platform/Clock.h"

#include <cstdio>

namespace kv {

void writeLog(const std::string& text)
{
    UtcTime now = utcNow();
    std::fprintf(stderr, "%02d:%02d:%02d: %s\n", now.hour, now.minute, now.second, text.c_str());
}

void writeLogLimited(RateLimiter& limiter, double now, const std::string& text)
{
    // A refused line is dropped here; its count is reported before the next line that passes, or
    // by writeLogLeftOut.
    if (!limiter.pass(now))
        return;
    if (limiter.heldBackBefore() > 0)
        writeLog("(" + std::to_string(limiter.heldBackBefore()) + " lines like the next left out)");
    writeLog(text);
}

void writeLogLeftOut(RateLimiter& limiter, double now, bool endOfEvents)
{
    if (const uint64_t leftOut = limiter.takeHeldBack(now, endOfEvents))
        writeLog("(" + std::to_string(leftOut) + " lines like the last left out)");
}

} // namespace kv
