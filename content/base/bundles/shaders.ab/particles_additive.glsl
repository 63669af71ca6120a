//! name: Particles/Additive
//! queue: 3000
//! blend: additive
//! zwrite: off
//! cull: off
//! property: _TintColor color 0.5 0.5 0.5 0.5
#include "effect_surface"
#ifdef KV_FRAGMENT
uniform vec4 _TintColor;
vec4 effect(vec4 t, vec4 v_color, vec2 uv) {
    return 2.0 * v_color * _TintColor * t;
}
#endif
