// The cached ground's pass over the view: grime varies it across the map, shiny materials catch
// a travelling glint. The ground's alpha is kept, so water, acid and conveyors show through where
// it is clear. With GROUND_WORN defined the cache holds its grime already (the Grime program) and
// the program leaves it out: a uniform switch alone would still cost every pixel on a software
// rasteriser.
#include "World.glsl"

uniform sampler2D texture;
uniform sampler2D shineMap;  // red = shine 0..1, laid out like texture
uniform vec2 textureSize;    // the cache, pixels
uniform vec2 mapScroll;      // scroll x screenScale
uniform vec2 screenSize;     // the view, pixels
uniform vec2 screenScale;    // cache pixels per world pixel
uniform int shineEnabled;
uniform float time;
uniform vec2 screenOffset;   // scroll - the cache's world origin
#ifndef GROUND_WORN
uniform vec2 worldSize;      // the map, world pixels
uniform int grimeEnabled;
#endif

varying vec2 texelPos; // cache pixels from the cache's origin

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 ground = texture2D(texture, uv) * gl_Color;
    // Clear ground blends to nothing; a discard lets the software rasteriser skip the rest.
    if (ground.a <= 0.0)
        discard;
    vec2 scroll = mapScroll / screenScale;
    vec2 cachePixel = clamp(texelPos, vec2(0.0), textureSize);
    vec2 world = scroll - screenOffset + cachePixel / screenScale;
    vec3 colour = ground.rgb;

#ifndef GROUND_WORN
    if (grimeEnabled != 0)
        colour *= groundGrime(world, worldSize);
#endif
    float shine = shineEnabled != 0 ? texture2D(shineMap, uv).r : 0.0;
    if (shine > 0.0) {
        vec2 screen = (world - scroll) * screenScale / screenSize;
        float sweep = glint((screen.x + screen.y) * 3.0 - time * 0.8, 6.0);
        float sparkle = glint(dot(world, vec2(0.31, 0.17)) + time * 3.0, 24.0) *
                        smoothstep(0.55, 0.85, valueNoise(world / 7.0 + time * 0.3));
        colour += shine * (0.18 * sweep + 0.25 * sparkle);
    }
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), ground.a);
}
