//! include: etc1_particle
//! property: _MainTex texture white
//! property: _AlphaTex texture white
//! property: _TintColor color 0.5 0.5 0.5 0.5
// Particles whose texture keeps its alpha in a second texture's red channel (_AlphaTex), tinted twice
// _TintColor.
#include "effect_surface"
#ifdef KV_FRAGMENT
uniform vec4 _TintColor;
uniform sampler2D _AlphaTex;
vec4 effect(vec4 t, vec4 v_color, vec2 uv) {
    t.a *= texture(_AlphaTex, uv).r;
    return 2.0 * v_color * _TintColor * t;
}
#endif
