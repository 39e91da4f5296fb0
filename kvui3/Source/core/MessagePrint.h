#pragma once
// The message list's plain, warning and error lines, for code that draws nothing and so must not
// see the list's SFML types (the list itself is Messages.h).
#include <string>

namespace kv {

// The text in the default (white) colour; printMessage in Messages.h takes a colour.
void printMessage(const std::string& text);

// The text alone in the theme's warning / error colour, and "Warning: " / "Error: " + text in
// the log (also while no window is open).
void printWarning(const std::string& text);
void printError(const std::string& text);

} // namespace kv
