//! include: effect_surface
//! property: _MainTex texture white
// The body of unlit pictures, particles and interface images: the main texture with the vertex colour, as
// the shader that includes it combines them in effect(texel, vertex colour, texture coordinates).
#ifdef KV_VERTEX
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = kv_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = kv_Color;
    gl_Position = kv_MatrixVP * kv_WorldPosition();
}
#endif
#ifdef KV_FRAGMENT
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
vec4 effect(vec4 texel, vec4 color, vec2 uv);
void main() { kv_FragColor = effect(texture(_MainTex, v_uv), v_color, v_uv); }
#endif
