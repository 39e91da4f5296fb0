/*
 * Holds the console's command runner, null until something sets it.
 */
#include "frontend/ConsoleCommands.h"

namespace tvl {

int (*consoleCommandRunner)(const std::string& line) = nullptr;

} // namespace tvl
