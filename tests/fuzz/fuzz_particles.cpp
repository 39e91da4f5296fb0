// Particle definition files: any text is read or refused, never a crash, and whatever is kept
// holds its ranges in order.
#include "assets/Particles.h"
#include "core/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Both bounds must be non-negative and in order. A NaN fails, since every comparison with it is
// false.
bool ordered(float lo, float hi) { return 0 <= lo && lo <= hi; }

template <typename Definition>
void checkFrames(const Definition& d)
{
    // A definition needs 1 to maxParticleFrames frames and a scale range that is ordered and at
    // most 100.
    if (d.frames.empty() || d.frames.size() > tvl::maxParticleFrames || !ordered(d.minScale, d.maxScale) ||
        d.maxScale > 100)
        std::abort();
    for (const tvl::ParticleFrame& frame : d.frames)
        if (!(frame.duration >= -1 && frame.duration <= 3600))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kv::IniFile ini;
    ini.loadFromText(std::string(reinterpret_cast<const char*>(data), size));
    // Clearing first stops definitions from an earlier input from being checked again.
    tvl::clearParticleDefinitions();
    tvl::readParticleDefinition(ini, "Fuzz.ini");
    for (const tvl::WildlifeDefinition& d : tvl::particleDefinitions.wildlifeDefinitions) {
        checkFrames(d);
        // Wildlife also needs the light count capped, ordered speed and lifetime ranges, speed at
        // most 2000, and both chances in [0, 1].
        if (d.lights.size() > tvl::maxParticleLights || !ordered(d.minSpeed, d.maxSpeed) || d.maxSpeed > 2000 ||
            !ordered(d.minLifetime, d.maxLifetime) || !(d.randomAngleChance >= 0 && d.randomAngleChance <= 1) ||
            !(d.windInfluence >= 0 && d.windInfluence <= 1))
            std::abort();
    }
    for (const tvl::PlantDefinition& d : tvl::particleDefinitions.plantDefinitions)
        checkFrames(d);
    return 0;
}
