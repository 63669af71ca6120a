//! include: rim_light
// A rim of light, _RimColor to the power _RimPower, where the surface turns away from the camera; the last
// touch of lit surfaces.
#ifdef KV_FRAGMENT
uniform vec4 _RimColor;
uniform float _RimPower;
vec3 shade(vec3 lit, vec3 albedo) {
    float rim = 1.0 - max(dot(normalize(v_normal), normalize(kv_CameraPos - v_world)), 0.0);
    return lit + _RimColor.rgb * pow(rim, _RimPower) * _RimColor.a;
}
#endif
