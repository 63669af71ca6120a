//! name: ShaderLevel/SL_04_TransparentEx
//! queue: 3000
//! blend: alpha
//! property: _MainTex texture white
//! property: _Color color 1 1 1 1
//! property: _AlphaValue float 1
//! property: _AddValue float 0
// The fade of characters: lit like them, with the whole body's opacity in _AlphaValue.
#include "world_vertex"
#ifdef KV_FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _AlphaValue;
uniform float _AddValue;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color;
    vec3 lit = kv_Light(albedo.rgb, v_normal, v_world, v_lightmapUV) + vec3(_AddValue);
    kv_FragColor = vec4(kv_ApplyFog(lit, v_world), albedo.a * clamp(_AlphaValue, 0.0, 1.0));
}
#endif
