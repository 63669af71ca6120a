//! include: world_vertex
// The vertex stage of the surfaces that the sun lights: the world position and normal for the light, the shadow
// and the fog, the main texture's coordinates (scaled and offset by _MainTex_ST; a material without a main
// texture keeps them as the mesh has them) and the lightmap's.
#ifdef KV_VERTEX
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec2 v_lightmapUV;
out vec3 v_normal;
out vec3 v_world;
void main() {
    vec4 world = kv_WorldPosition();
    v_world = world.xyz;
    v_normal = kv_WorldNormal();
    v_uv = kv_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_lightmapUV = kv_LightmapUV();
    gl_Position = kv_MatrixVP * world;
}
#endif
#ifdef KV_FRAGMENT
in vec2 v_uv;
in vec2 v_lightmapUV;
in vec3 v_normal;
in vec3 v_world;
#endif
