#version 120
// The cached ground, grimed and shining each frame.
#include "Terrain.glsl"
