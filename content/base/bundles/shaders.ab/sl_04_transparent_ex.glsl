//! name: ShaderLevel/SL_04_TransparentEx
//! queue: 3000
//! blend: alpha
//! property: _MainTex texture white
//! property: _Color color 1 1 1 1
//! property: _AlphaValue float 1
//! property: _AddValue float 0
// The fade of characters: lit like them, with the whole body's opacity in _AlphaValue.
#ifdef KV_VERTEX
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec3 v_normal;
out vec3 v_world;
void main() {
    vec4 world = kv_WorldPosition();
    v_world = world.xyz;
    v_normal = kv_WorldNormal();
    v_uv = kv_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = kv_MatrixVP * world;
}
#endif
#ifdef KV_FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _AlphaValue;
uniform float _AddValue;
in vec2 v_uv;
in vec3 v_normal;
in vec3 v_world;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color;
    vec3 lit = kv_Light(albedo.rgb, v_normal, v_world, vec2(0.0)) + vec3(_AddValue);
    kv_FragColor = vec4(kv_ApplyFog(lit, v_world), albedo.a * clamp(_AlphaValue, 0.0, 1.0));
}
#endif
