//! include: terrain_surface
//! property: _Control texture black
//! property: _Control2 texture black
//! property: _Splat0 texture gray
//! property: _Splat1 texture gray
//! property: _Splat2 texture gray
//! property: _Splat3 texture gray
//! property: _Splat4 texture gray
//! property: _Splat5 texture gray
// The body of terrains: six ground layers blended by two control maps (red, green, blue and alpha of the
// first; red and green of the second), each layer tiled by its own scale; the shader that includes it lights
// the blend in finish(albedo), and fog is added after.
#include "world_vertex"
#ifdef KV_FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Control2;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform sampler2D _Splat4;
uniform sampler2D _Splat5;
uniform vec4 _Splat0_ST;
uniform vec4 _Splat1_ST;
uniform vec4 _Splat2_ST;
uniform vec4 _Splat3_ST;
uniform vec4 _Splat4_ST;
uniform vec4 _Splat5_ST;
vec3 layer(sampler2D splat, vec4 st) { return texture(splat, v_uv * st.xy + st.zw).rgb; }
vec3 finish(vec3 albedo);
void main() {
    vec4 a = texture(_Control, v_uv);
    vec2 b = texture(_Control2, v_uv).rg;
    float rest = max(1.0 - (a.r + a.g + a.b + a.a + b.r + b.g), 0.0);
    vec3 albedo = layer(_Splat0, _Splat0_ST) * (a.r + rest) + layer(_Splat1, _Splat1_ST) * a.g +
                  layer(_Splat2, _Splat2_ST) * a.b + layer(_Splat3, _Splat3_ST) * a.a +
                  layer(_Splat4, _Splat4_ST) * b.r + layer(_Splat5, _Splat5_ST) * b.g;
    kv_FragColor = vec4(kv_ApplyFog(finish(albedo), v_world), 1.0);
}
#endif
