#pragma once
// A colour as the rules keep it (players' colours, debris, settings): 8 bits a channel, alpha
// 255 opaque. A plain value, so that the game's state needs no graphics header; the drawing
// side turns it into its own colour type where it draws.
#include <cstdint>

namespace tvl {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Colour() = default;
    constexpr Colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

} // namespace tvl
