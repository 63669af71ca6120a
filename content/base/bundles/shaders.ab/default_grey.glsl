//! name: ShaderLevel/Default_GREY
//! queue: 3000
//! blend: alpha
//! zwrite: off
//! cull: off
//! property: _Color color 1 1 1 1
#include "effect_surface"
#ifdef KV_FRAGMENT
uniform vec4 _Color;
vec4 effect(vec4 t, vec4 v_color, vec2 uv) {
    vec4 c = t * v_color * _Color;
    return vec4(vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114))), c.a);
}
#endif
