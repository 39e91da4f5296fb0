#pragma once
// The WCAG contrast ratio of two colours as they show: a translucent colour is first laid over
// what lies beneath it (the usual "over" blend of the renderer).
#include <SFML/Graphics/Color.hpp>

#include <algorithm>
#include <cmath>

namespace testsupport {

// top drawn over an opaque under.
inline sf::Color over(sf::Color top, sf::Color under)
{
    const float a = static_cast<float>(top.a) / 255;
    const auto mix = [a](sf::Uint8 t, sf::Uint8 u) {
        return static_cast<sf::Uint8>(std::lround(a * static_cast<float>(t) + (1 - a) * static_cast<float>(u)));
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

// Relative luminance of an opaque sRGB colour.
inline double luminance(sf::Color c)
{
    const auto linear = [](sf::Uint8 v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// 1 (the same) to 21 (black on white).
inline double contrastRatio(sf::Color a, sf::Color b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace testsupport
