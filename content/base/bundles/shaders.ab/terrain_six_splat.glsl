//! name: ShaderLevel/Terrain/TerrainSixSplat
#include "terrain_surface"
#ifdef KV_FRAGMENT
// The plain version: sunlight without shadows, and the lightmap when there is one.
vec3 finish(vec3 albedo) {
    vec3 lit = kv_LightmapOn > 0.5 ? albedo * texture(kv_Lightmap, v_lightmapUV).rgb
                                   : albedo * (kv_Ambient + kv_LightColor * max(dot(normalize(v_normal), kv_LightDir), 0.0));
    return lit;
}
#endif
