#pragma once
// Printing to the message list, for code that draws nothing: it sees the colour value and none of
// the list's drawing types (the list itself is Messages.h).
#include <SFML/Graphics/Color.hpp>

#include <string>

namespace kv {

extern const sf::Color messageDefaultColour;

// Adds the text split at line breaks, one entry a line (empty pieces add nothing); at most 11
// entries stay. Nothing is shown while the window is closed.
void printMessage(const std::string& text, const sf::Color& colour = messageDefaultColour,
                  bool singleLine = false);

// The text alone in the theme's warning / error colour, and "Warning: " / "Error: " + text in
// the log (also while no window is open).
void printWarning(const std::string& text);
void printError(const std::string& text);

// appName + " v" + appVersion, as the console's title and the version lines show it.
std::string getAppNameAndVersion();

} // namespace kv
