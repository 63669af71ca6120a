//! name: ShaderLevel/UI/UIModel
//! queue: 2450
//! property: _MainTex texture white
//! property: _Color color 1 1 1 1
//! property: _Cutoff float 0.5
// A model shown in the interface: lit from the front of its camera, without fog or shadows.
#ifdef KV_VERTEX
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec3 v_normal;
void main() {
    v_normal = kv_WorldNormal();
    v_uv = kv_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = kv_MatrixVP * kv_WorldPosition();
}
#endif
#ifdef KV_FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;
in vec2 v_uv;
in vec3 v_normal;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color;
    if (albedo.a < _Cutoff) discard;
    vec3 toViewer = -normalize(vec3(kv_MatrixV[0][2], kv_MatrixV[1][2], kv_MatrixV[2][2]));
    float light = 0.55 + 0.45 * max(dot(normalize(v_normal), toViewer), 0.0);
    kv_FragColor = vec4(albedo.rgb * light, 1.0);
}
#endif
