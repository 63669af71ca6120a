//! include: lit_surface
//! property: _MainTex texture white
//! property: _Color color 1 1 1 1
//! property: _Cutoff float 0.5
//! property: _AddValue float 0
// The body of lit surfaces: the main texture tinted by _Color, cut where its alpha falls below _Cutoff, lit by
// the sun or the lightmap, brightened by _AddValue (the hit flash) and fogged. The shader that includes it
// gives the last touch in shade(lit colour, unlit colour).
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
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
uniform float _AddValue;
in vec2 v_uv;
in vec2 v_lightmapUV;
in vec3 v_normal;
in vec3 v_world;
vec3 shade(vec3 lit, vec3 albedo);
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color;
    if (albedo.a < _Cutoff) discard;
    vec3 lit = shade(kv_Light(albedo.rgb, v_normal, v_world, v_lightmapUV), albedo.rgb) + vec3(_AddValue);
    kv_FragColor = vec4(kv_ApplyFog(lit, v_world), 1.0);
}
#endif
