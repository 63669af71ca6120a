#include "script/engine/render_bindings.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/terrain.h"
#include "script/state.h"

namespace kv::engine {
namespace {

using script::Module;
using script::State;

RenderSystem& Picture() { return RenderSystem::Get(); }

void BindAssets(Module engine) {
    engine.Class<Ray>("Ray")
        .StaticMethod("New",
                      [](Vector3 origin, Vector3 direction) {
                          return Ray{origin, glm::normalize(direction)};
                      })
        .Field("origin", &Ray::origin)
        .Field("direction", &Ray::direction)
        .Method("GetPoint", &Ray::GetPoint);
    engine.Class<Shader>("Shader")
        .StaticMethod("Find", [](std::string_view name) { return Shader::Find(name); })
        .Property("name", [](const Shader& shader) { return shader.name(); })
        .Property("renderQueue", &Shader::renderQueue);
    engine.Class<Texture>("Texture")
        .Property("name", [](const Texture& texture) { return texture.name(); })
        .Property("width", &Texture::width)
        .Property("height", &Texture::height);
    engine.Class<Texture2D, Texture>("Texture2D")
        .StaticMethod("New",
                      [](int width, int height) { return std::make_shared<Texture2D>("Texture2D", width, height); })
        .Method("GetPixel", &Texture2D::GetPixel)
        .Method("SetPixel", &Texture2D::SetPixel)
        .Method("Apply", &Texture2D::Apply)
        .Method("ReadPixels", [](Texture2D& texture, float x, float y, float width, float height, int toX, int toY) {
            texture.ReadPixels({x, y, width, height}, toX, toY);
        });
    engine.Class<RenderTexture, Texture>("RenderTexture")
        .StaticMethod("New",
                      [](int width, int height, std::optional<int> depth) {
                          return std::make_shared<RenderTexture>(width, height, depth.value_or(24));
                      })
        .StaticProperty(
            "active", []() -> RenderTexturePtr { return Picture().activeRenderTexture(); },
            [](RenderTexturePtr texture) { Picture().SetActiveRenderTexture(std::move(texture)); });
    engine.Class<Material>("Material")
        .StaticMethod("New", [](ShaderPtr shader) { return std::make_shared<Material>(std::move(shader)); })
        .StaticMethod("New", [](const Material& source) { return std::make_shared<Material>(source, source.name()); })
        .Property("name", [](const Material& material) { return material.name(); })
        .Property("shader", &Material::shader, &Material::SetShader)
        .Property("renderQueue", &Material::renderQueue, &Material::SetRenderQueue)
        .Property(
            "color", [](const Material& m) { return m.color(); }, [](Material& m, Color c) { m.SetColor(c); })
        .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture)
        .Property(
            "mainTextureScale", [](const Material& m) { return m.GetTextureScale("_MainTex"); },
            [](Material& m, Vector2 scale) { m.SetTextureScale("_MainTex", scale); })
        .Property(
            "mainTextureOffset", [](const Material& m) { return m.GetTextureOffset("_MainTex"); },
            [](Material& m, Vector2 offset) { m.SetTextureOffset("_MainTex", offset); })
        .Method("HasProperty", &Material::HasProperty)
        .Method("GetFloat", &Material::GetFloat)
        .Method("SetFloat", &Material::SetFloat)
        .Method("GetColor", [](const Material& m, std::string_view name) { return m.GetColor(name); })
        .Method("SetColor", [](Material& m, std::string_view name, Color c) { m.SetColor(name, c); })
        .Method("GetVector", &Material::GetVector)
        .Method("SetVector", &Material::SetVector)
        .Method("GetTexture", &Material::GetTexture)
        .Method("SetTexture", &Material::SetTexture)
        .Method("GetTextureScale", &Material::GetTextureScale)
        .Method("SetTextureScale", &Material::SetTextureScale)
        .Method("GetTextureOffset", &Material::GetTextureOffset)
        .Method("SetTextureOffset", &Material::SetTextureOffset);
}

void BindCamera(Module engine) {
    engine.Class<Camera, Component>("Camera")
        .StaticProperty("main", [] { return Camera::main(); })
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("allowMSAA", &Camera::allowMSAA)
        .Property(
            "cullingMask", [](const Camera& c) { return static_cast<int64_t>(static_cast<int32_t>(c.cullingMask)); },
            [](Camera& c, int64_t mask) { c.cullingMask = static_cast<uint32_t>(mask); })
        .Property(
            "clearFlags", [](const Camera& c) { return static_cast<int>(c.clearFlags); },
            [](Camera& c, int flags) { c.clearFlags = static_cast<CameraClearFlags>(std::clamp(flags, 1, 4)); })
        .Property("targetTexture", &Camera::targetTexture, &Camera::SetTargetTexture)
        .Property("pixelWidth", &Camera::pixelWidth)
        .Property("pixelHeight", &Camera::pixelHeight)
        .Property("aspect", &Camera::aspect)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay)
        .Method("Render", &Camera::Render);
    engine.Class<Light, Component>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadowStrength", &Light::shadowStrength)
        .Property(
            "shadows", [](const Light& l) { return static_cast<int>(l.shadows); },
            [](Light& l, int shadows) { l.shadows = static_cast<LightShadows>(std::clamp(shadows, 0, 2)); });
    engine.Class<Bloom, Component>("Bloom")
        .Field("threshold", &Bloom::threshold)
        .Field("intensity", &Bloom::intensity)
        .Field("blurSize", &Bloom::blurSize);
}

void BindRenderers(Module engine) {
    engine.Class<Renderer, Component>("Renderer")
        .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial)
        .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
        .Property("material", &Renderer::material)
        .Property("materials", &Renderer::materials)
        .Property("isVisible", &Renderer::isVisible)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Property(
            "shadowCastingMode", [](const Renderer& r) { return static_cast<int>(r.shadowCastingMode); },
            [](Renderer& r, int mode) { r.shadowCastingMode = static_cast<ShadowCastingMode>(std::clamp(mode, 0, 3)); })
        .Field("lightmapIndex", &Renderer::lightmapIndex)
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset);
    engine.Class<MeshRenderer, Renderer>("MeshRenderer");
    engine.Class<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .Property(
            "quality", [](const SkinnedMeshRenderer& r) { return static_cast<int>(r.quality); },
            [](SkinnedMeshRenderer& r, int bones) {
                r.quality = static_cast<SkinQuality>(bones == 1 || bones == 2 || bones == 4 ? bones : 0);
            });
    engine.Class<SpriteRenderer, Renderer>("SpriteRenderer")
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
    engine.Class<LineRenderer, Renderer>("LineRenderer")
        .Property(
            "positionCount", [](const LineRenderer& l) { return static_cast<int>(l.positionCount()); },
            [](LineRenderer& l, int count) { l.SetPositionCount(static_cast<size_t>(std::clamp(count, 0, 100000))); })
        .Method("SetPosition",
                [](LineRenderer& l, int index, Vector3 p) {
                    if (index >= 0) l.SetPosition(size_t(index), p);
                })
        .Method("GetPosition",
                [](const LineRenderer& l, int index) { return index < 0 ? Vector3(0) : l.GetPosition(size_t(index)); })
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
    engine.Class<TrailRenderer, Renderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("emitting", &TrailRenderer::emitting)
        .Method("Clear", &TrailRenderer::Clear);
    engine.Class<ParticleSystem, Renderer>("ParticleSystem")
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("IsAlive", &ParticleSystem::IsAlive)
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("isEmitting", &ParticleSystem::isEmitting)
        .Property("particleCount", [](const ParticleSystem& p) { return static_cast<int>(p.particleCount()); })
        .Field("loop", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration);
    engine.Class<Terrain, Renderer>("Terrain")
        .StaticProperty("activeTerrain", [] { return Terrain::activeTerrain(); })
        .Method("SampleHeight", &Terrain::SampleHeight);
}

void BindSettings(State& state) {
    auto settings = []() -> RenderSettings& { return Picture().settings(); };
    state.ModuleAt("Engine")
        .Class<RenderSettings>("RenderSettings")
        .StaticProperty(
            "fog", [settings] { return settings().fog; }, [settings](bool on) { settings().fog = on; })
        .StaticProperty(
            "fogColor", [settings] { return settings().fogColor; }, [settings](Color c) { settings().fogColor = c; })
        .StaticProperty(
            "fogStartDistance", [settings] { return settings().fogStartDistance; },
            [settings](float d) { settings().fogStartDistance = d; })
        .StaticProperty(
            "fogEndDistance", [settings] { return settings().fogEndDistance; },
            [settings](float d) { settings().fogEndDistance = d; })
        .StaticProperty(
            "ambientLight", [settings] { return settings().ambientLight; },
            [settings](Color c) { settings().ambientLight = c; });
    auto quality = []() -> QualitySettings& { return Picture().quality(); };
    state.ModuleAt("Engine")
        .Class<QualitySettings>("QualitySettings")
        .StaticMethod("GetQualityLevel", [quality] { return quality().level(); })
        .StaticMethod("SetQualityLevel",
                      [quality](int level, std::optional<bool>) { quality().SetQualityLevel(level); })
        .StaticProperty("names",
                        [quality] {
                            std::vector<std::string> names;
                            for (auto& row : quality().levels()) names.push_back(row.name);
                            return names;
                        })
        .StaticProperty(
            "skinWeights", [quality] { return static_cast<int>(quality().skinWeights); },
            [quality](int bones) {
                quality().skinWeights = bones >= 4 ? SkinWeights::FourBones : SkinWeights::TwoBones;
            })
        .StaticProperty(
            "shadowDistance", [quality] { return quality().shadowDistance; },
            [quality](float d) { quality().shadowDistance = d; });
    state.ModuleAt("Engine")
        .Class<RenderSystem>("Screen")
        .StaticProperty("width", [] { return Picture().screenWidth(); })
        .StaticProperty("height", [] { return Picture().screenHeight(); })
        .StaticProperty("fullScreen", [] { return Picture().fullScreen(); })
        .StaticMethod("SetResolution", [](int width, int height, bool fullScreen) {
            Picture().SetResolution(width, height, fullScreen);
        });
}

}  // namespace

void BindRender(State& state) {
    BindAssets(state.ModuleAt("Engine"));
    BindCamera(state.ModuleAt("Engine"));
    BindRenderers(state.ModuleAt("Engine"));
    BindSettings(state);
}

}  // namespace kv::engine
