/*
 * Supplies the GLSL text the engine puts before shaders and the sources of its built-in ones.
 * ShaderStageSource builds the complete text of one stage; the remaining functions return sources
 * in the usual header format, which still need that step before they can compile. The bloom passes
 * share one opening that holds the vertex stage and leaves the fragment block open, and each pass
 * supplies the rest and closes it.
 */
#include "engine/render/shader_prelude.h"

namespace kv::engine {
namespace {

// The shared part of every shader. Vertex stage: kv_Position, kv_Normal, kv_UV, kv_UV2 (the lightmap's
// coordinates, the first set when a mesh has none) and kv_Color; kv_WorldPosition(), kv_WorldNormal(),
// kv_LightmapUV(). Fragment stage: kv_FragColor; kv_Shadow(world position) from 0 (shadowed) to 1;
// kv_Light(albedo, world normal, world position, lightmap uv) lights a surface by the sun, the ambient light and
// its shadow, or by its lightmap; kv_ApplyFog(colour, world position) mixes in the linear fog.
constexpr std::string_view kCommon = R"(
precision highp float;
precision highp int;
uniform mat4 kv_ObjectToWorld;
uniform mat3 kv_NormalToWorld;
uniform mat4 kv_MatrixVP;
uniform mat4 kv_MatrixV;
uniform vec3 kv_CameraPos;
uniform vec4 kv_Time;
uniform vec3 kv_LightDir;
uniform vec3 kv_LightColor;
uniform vec3 kv_Ambient;
uniform vec4 kv_Fog;
uniform vec3 kv_FogColor;
uniform mat4 kv_WorldToShadow;
uniform vec4 kv_ShadowParams;
uniform vec4 kv_LightmapST;
uniform float kv_LightmapOn;
#ifdef KV_VERTEX
layout(location = 0) in vec3 kv_Position;
layout(location = 1) in vec3 kv_Normal;
layout(location = 2) in vec2 kv_UV;
layout(location = 3) in vec2 kv_UV2;
layout(location = 4) in vec4 kv_Color;
vec4 kv_WorldPosition() { return kv_ObjectToWorld * vec4(kv_Position, 1.0); }
vec3 kv_WorldNormal() { return normalize(kv_NormalToWorld * kv_Normal); }
vec2 kv_LightmapUV() { return kv_UV2 * kv_LightmapST.xy + kv_LightmapST.zw; }
#endif
#ifdef KV_FRAGMENT
uniform highp sampler2DShadow kv_ShadowMap;
uniform sampler2D kv_Lightmap;
layout(location = 0) out vec4 kv_FragColor;
float kv_Shadow(vec3 worldPos) {
    if (kv_ShadowParams.x < 0.5) return 1.0;
    vec4 s = kv_WorldToShadow * vec4(worldPos, 1.0);
    vec3 p = s.xyz / s.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    if (kv_ShadowParams.w > 0.5) {
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(kv_ShadowMap, vec3(p.xy + vec2(float(x), float(y)) * kv_ShadowParams.z, p.z));
        lit /= 9.0;
    } else {
        lit = texture(kv_ShadowMap, p);
    }
    return mix(1.0, lit, kv_ShadowParams.y);
}
vec3 kv_Light(vec3 albedo, vec3 normal, vec3 worldPos, vec2 lightmapUV) {
    float shadow = kv_Shadow(worldPos);
    if (kv_LightmapOn > 0.5) {
        vec3 baked = texture(kv_Lightmap, lightmapUV).rgb;
        return albedo * baked * mix(0.4, 1.0, shadow);
    }
    float diffuse = max(dot(normalize(normal), kv_LightDir), 0.0);
    return albedo * (kv_Ambient + kv_LightColor * diffuse * shadow);
}
vec3 kv_ApplyFog(vec3 color, vec3 worldPos) {
    if (kv_Fog.z < 0.5) return color;
    float d = distance(worldPos, kv_CameraPos);
    float f = clamp((kv_Fog.y - d) / max(kv_Fog.y - kv_Fog.x, 0.0001), 0.0, 1.0);
    return mix(kv_FogColor, color, f);
}
#endif
)";

// Paints flat magenta from the mesh position alone. It reads no property, texture or light, so it
// needs nothing from the material it stands in for.
constexpr std::string_view kError = R"(//! name: Hidden/Error
#ifdef KV_VERTEX
void main() { gl_Position = kv_MatrixVP * kv_WorldPosition(); }
#endif
#ifdef KV_FRAGMENT
void main() { kv_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

// Culling is off, so triangles facing either way are drawn. No texture is sampled and nothing is
// discarded, so a surface with transparent areas is drawn as whole triangles.
constexpr std::string_view kShadowCaster = R"(//! name: Hidden/ShadowCaster
//! cull: off
#ifdef KV_VERTEX
void main() { gl_Position = kv_MatrixVP * kv_WorldPosition(); }
#endif
#ifdef KV_FRAGMENT
void main() { kv_FragColor = vec4(1.0); }
#endif
)";

// Full-screen passes draw a square from -1 to 1 whose kv_UV runs from 0 to 1; each adds its fragment stage.
constexpr std::string_view kFullScreen = R"(//! cull: off
//! zwrite: off
#ifdef KV_VERTEX
out vec2 v_uv;
void main() { v_uv = kv_UV; gl_Position = vec4(kv_Position.xy, 0.0, 1.0); }
#endif
#ifdef KV_FRAGMENT
uniform sampler2D _MainTex;
in vec2 v_uv;
)";

// Scales the colour by how far its largest channel exceeds the threshold, which keeps the hue.
// With a threshold of 0.8, the colour (1, 0.5, 0) has brightness 1 and keep 0.2, giving (0.2, 0.1,
// 0). The floor of 0.0001 avoids dividing by zero on black. The closing #endif matches the #ifdef
// KV_FRAGMENT left open by kFullScreen.
constexpr std::string_view kBloomBright = R"(//! name: Hidden/BloomBright
uniform float _Threshold;
void main() {
    vec3 c = texture(_MainTex, v_uv).rgb;
    float bright = max(c.r, max(c.g, c.b));
    float keep = max(bright - _Threshold, 0.0) / max(bright, 0.0001);
    kv_FragColor = vec4(c * keep, 1.0);
}
#endif
)";

// Blurs along the one direction given by _Step, so blurring both ways takes two passes. at() adds
// the samples on both sides, so the weights total 0.227 + 2 * 0.316 + 2 * 0.070, about 1, and the
// overall brightness is kept. If _Step is one texel, the fractional offsets fall between texels
// and linear filtering blends two in each fetch.
constexpr std::string_view kBloomBlur = R"(//! name: Hidden/BloomBlur
uniform vec2 _Step;
vec3 at(float offset) { return texture(_MainTex, v_uv + _Step * offset).rgb + texture(_MainTex, v_uv - _Step * offset).rgb; }
void main() {
    vec3 sum = texture(_MainTex, v_uv).rgb * 0.2270270 + at(1.3846154) * 0.3162162 + at(3.2307692) * 0.0702703;
    kv_FragColor = vec4(sum, 1.0);
}
#endif
)";

// Adds the bloom on top of the scene without clamping and keeps the scene's alpha.
constexpr std::string_view kBloomCombine = R"(//! name: Hidden/BloomCombine
uniform sampler2D _BloomTex;
uniform float _Intensity;
void main() {
    vec4 scene = texture(_MainTex, v_uv);
    kv_FragColor = vec4(scene.rgb + texture(_BloomTex, v_uv).rgb * _Intensity, scene.a);
}
#endif
)";

// The shared opening must come first: it declares _MainTex and v_uv, which the fragment text uses.
std::string FullScreenPass(std::string_view fragment) {
    std::string source(kFullScreen);
    source += fragment;
    return source;
}

}  // namespace

// The #version line has to open the text, and the stage's define must precede kCommon, whose
// #ifdef blocks depend on it. In kCommon, kv_ShadowParams holds the shadow switch, strength,
// filter step and 3 by 3 filter switch in x, y, z and w; kv_Fog holds the start, end and switch in
// x, y and z. With fog from 10 to 50, a point 30 away keeps half its own colour.
std::string ShaderStageSource(std::string_view source, bool vertexStage) {
    std::string out = "#version 300 es\n";
    out += vertexStage ? "#define KV_VERTEX 1\n" : "#define KV_FRAGMENT 1\n";
    out += kCommon;
    // Restarts the line count, so compile messages number the lines of the given source and not
    // those of the prelude.
    out += "#line 1\n";
    out += source;
    return out;
}

// These two return views of constants that live as long as the program; the bloom functions build
// a new string on each call.
std::string_view ErrorShaderSource() { return kError; }
std::string_view ShadowCasterSource() { return kShadowCaster; }
std::string BloomBrightSource() { return FullScreenPass(kBloomBright); }
std::string BloomBlurSource() { return FullScreenPass(kBloomBlur); }
std::string BloomCombineSource() { return FullScreenPass(kBloomCombine); }

}  // namespace kv::engine
