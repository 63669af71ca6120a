#pragma once

#include <string>
#include <string_view>

namespace kv::engine {

/// What the engine puts before every shader source: the version line, the stage's define and the shared
/// uniforms, vertex inputs and lighting, shadow, lightmap and fog functions (documented in shader_prelude.cpp).
std::string ShaderStageSource(std::string_view source, bool vertexStage);

/// The engine's own shaders: the error shader, the shadow caster and the full-screen passes of bloom.
std::string_view ErrorShaderSource();
std::string_view ShadowCasterSource();
std::string BloomBrightSource();
std::string BloomBlurSource();
std::string BloomCombineSource();

}  // namespace kv::engine
