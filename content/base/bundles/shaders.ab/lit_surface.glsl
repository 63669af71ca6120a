//! include: lit_surface
//! property: _MainTex texture white
//! property: _Color color 1 1 1 1
//! property: _Cutoff float 0.5
//! property: _AddValue float 0
// The body of lit surfaces: the main texture tinted by _Color, cut where its alpha falls below _Cutoff, lit by
// the sun or the lightmap, brightened by _AddValue (the hit flash) and fogged. The shader that includes it
// gives the last touch in shade(lit colour, unlit colour).
#include "world_vertex"
#ifdef KV_FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
uniform float _AddValue;
vec3 shade(vec3 lit, vec3 albedo);
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color;
    if (albedo.a < _Cutoff) discard;
    vec3 lit = shade(kv_Light(albedo.rgb, v_normal, v_world, v_lightmapUV), albedo.rgb) + vec3(_AddValue);
    kv_FragColor = vec4(kv_ApplyFog(lit, v_world), 1.0);
}
#endif
