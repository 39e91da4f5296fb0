#pragma once
// Between the rules' colour value and SFML's, for the code that loads and draws.
#include "sim/Colour.h"
#include <SFML/Graphics/Color.hpp>

namespace tvl {

// Not constexpr: SFML 2.5's colour has no constexpr constructor.
inline sf::Color toSfColor(Colour c) { return sf::Color(c.r, c.g, c.b, c.a); }
inline Colour toColour(sf::Color c) { return Colour(c.r, c.g, c.b, c.a); }

} // namespace tvl
