//! name: ShaderLevel/Moblie/DiffuseColor
//! queue: 2000
//! property: _Cutoff float 0
#include "lit_surface"
#ifdef KV_FRAGMENT
vec3 shade(vec3 lit, vec3 albedo) { return lit; }
#endif
