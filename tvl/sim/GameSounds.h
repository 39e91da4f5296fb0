#pragma once
// The well-known sounds the rules report by number ("up", "Contact\BombHit"): the assets fill
// them when the sounds load (loadGameAssets); -1 until then, and when the sound is missing.
#include "sim/SoundNumber.h"

namespace tvl {

inline SoundNumber upSound = -1, bombHitSound = -1;

} // namespace tvl
