//! name: ShaderLevel/SL_More/SL_02_Ghost
//! queue: 3000
//! blend: alpha
//! zwrite: off
//! property: _Color color 1 1 1 0.3
// An after-image: the main colour, brighter at the outline where the body turns away.
#include "world_vertex"
#ifdef KV_FRAGMENT
uniform vec4 _Color;
void main() {
    float facing = abs(dot(normalize(v_normal), normalize(kv_CameraPos - v_world)));
    float edge = 0.5 + 0.5 * (1.0 - facing);
    kv_FragColor = vec4(_Color.rgb * (0.6 + edge), _Color.a * edge);
}
#endif
