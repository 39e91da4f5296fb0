#include "sim/GameState.h"

namespace tvl {

GameState game;

} // namespace tvl
