#version 120
// The cached ground where the cache holds its grime already: only the shine is left to do.
#define GROUND_WORN
#include "Terrain.glsl"
