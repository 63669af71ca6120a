//! name: UI/Default
//! queue: 3000
//! blend: alpha
//! zwrite: off
//! cull: off
//! property: _Color color 1 1 1 1
#include "effect_surface"
#ifdef KV_FRAGMENT
uniform vec4 _Color;
vec4 effect(vec4 t, vec4 v_color, vec2 uv) {
    return t * v_color * _Color;
}
#endif
