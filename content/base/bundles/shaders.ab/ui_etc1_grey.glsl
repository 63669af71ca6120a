//! name: ShaderLevel/UI/ETC1Alpha/UIGrey
//! queue: 3000
//! blend: alpha
//! zwrite: off
//! cull: off
//! property: _AlphaTex texture white
#include "effect_surface"
#ifdef KV_FRAGMENT
uniform sampler2D _AlphaTex;
vec4 effect(vec4 t, vec4 v_color, vec2 uv) {
    t.a *= texture(_AlphaTex, uv).r;
    vec4 c = t * v_color;
    return vec4(vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114))), c.a);
}
#endif
