//! name: ShaderLevel/Terrain/TerrainSixSplatEx
#include "terrain_surface"
#ifdef KV_FRAGMENT
// The high-quality version also receives the sun's shadows.
vec3 finish(vec3 albedo) {
    return kv_Light(albedo, v_normal, v_world, v_lightmapUV);
}
#endif
