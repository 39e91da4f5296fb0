#include "sim/ProgramState.h"

namespace tvl {

ProgramState program;

} // namespace tvl
