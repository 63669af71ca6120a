//! name: Unlit/Transparent Cutout
//! queue: 2450
#include "lit_surface"
#ifdef KV_FRAGMENT
// Unlit: the texture as it is.
vec3 shade(vec3 lit, vec3 albedo) { return albedo; }
#endif
