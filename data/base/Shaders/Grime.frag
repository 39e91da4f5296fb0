#version 120
// The ground's grime worn into the terrain cache as its tiles are drawn there: the same shade
// the Terrain program would give each frame, paid once per cached pixel.
#include "World.glsl"

uniform sampler2D texture;
uniform vec2 worldSize;  // the map, world pixels
uniform vec2 areaOrigin; // the world pixel at the target's (0, 0)

varying vec2 targetPos;

void main()
{
    vec4 ground = texture2D(texture, gl_TexCoord[0].xy) * gl_Color;
    gl_FragColor = vec4(ground.rgb * groundGrime(areaOrigin + targetPos, worldSize), ground.a);
}
