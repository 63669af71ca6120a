//! name: ShaderLevel/SL_Charactor/SL_8_DiffuseAlphaTest
//! queue: 2450
#include "lit_surface"
#ifdef KV_FRAGMENT
vec3 shade(vec3 lit, vec3 albedo) { return lit; }
#endif
