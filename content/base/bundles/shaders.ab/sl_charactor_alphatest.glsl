//! name: ShaderLevel/SL_Charactor/AlphaTest
//! queue: 2450
#include "lit_surface"
#ifdef KV_FRAGMENT
// Softly lit: half the surface's own colour, half the sun's light, so that characters read well in shade.
vec3 shade(vec3 lit, vec3 albedo) { return mix(albedo, lit, 0.5); }
#endif
