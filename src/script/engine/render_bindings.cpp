/*
 * Makes the drawing side of the engine usable from scripts by registering its classes in the
 * `Engine` module: assets first, then cameras and lights, renderers, and the global settings. Most
 * members map straight to a C++ field or method; a lambda stands in where a script value needs
 * converting, clamping or a default. Enums cross as plain integers, and each setter forces the
 * number into the enum's range before casting it. Settings, quality, screen and the active render
 * target have no object of their own in scripts: their static members reach the one RenderSystem
 * at the moment of use.
 */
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

// Looks the render system up at each call instead of keeping a reference. The accessors below live
// on in the script state after registration, so they must not hold anything that belongs to the
// registering function.
RenderSystem& Picture() { return RenderSystem::Get(); }

// Registers what the later binders hand out: Camera returns rays and takes render textures, and
// Renderer takes and returns materials. Texture comes before Texture2D and RenderTexture because
// both name it as their base. A Ray is created as a plain value, while textures and materials are
// created with make_shared, so a script and a renderer can hold the same one.
void BindAssets(Module engine) {
    engine.Class<Ray>("Ray")
        .Doc("A ray: an origin and a direction.")
        .StaticMethod("New",
                      [](Vector3 origin, Vector3 direction) {
                          // Normalising here makes the argument of GetPoint a true distance: a
                          // direction of (0, 0, 5) is stored as (0, 0, 1), so GetPoint(2) lies 2
                          // units from the origin, not 10. The direction needs a length above
                          // zero, since normalising divides by it.
                          return Ray{origin, glm::normalize(direction)};
                      })
        .Doc("A ray from an origin along a direction, which it normalises.")
        .Field("origin", &Ray::origin)
        .Doc("Where it starts.")
        .Field("direction", &Ray::direction)
        .Doc("Where it points, normalised.")
        .Method("GetPoint", &Ray::GetPoint)
        .Doc("The point at a distance along the ray.");
    // There is no New here: a script gets a shader through Find and passes it to Material.New.
    // Find can give nil for an unknown name, so check the result before making a material of it.
    engine.Class<Shader>("Shader")
        .Doc("A shader of the engine's library, found by name.")
        .StaticMethod("Find", [](std::string_view name) { return Shader::Find(name); })
        .Doc("The shader of a name (its `//! name:` line), or nil.")
        .Property("name", [](const Shader& shader) { return shader.name(); })
        .Doc("Its name.")
        .Property("renderQueue", &Shader::renderQueue)
        .Doc("Its drawing order: lower first.");
    // The common base holds only what any texture can answer, and all of it is read-only. Scripts
    // create one of the two derived classes instead.
    engine.Class<Texture>("Texture")
        .Doc("An image on the graphics device.")
        .Property("name", [](const Texture& texture) { return texture.name(); })
        .Doc("Its name.")
        .Property("width", &Texture::width)
        .Doc("Its width in pixels.")
        .Property("height", &Texture::height)
        .Doc("Its height in pixels.");
    // Pixel edits work in two stages: SetPixel may be called many times, and one Apply then sends
    // the result to the device, so call Apply once after the last edit and not after each pixel.
    // Textures made by New all carry the name "Texture2D", so the name does not tell them apart.
    engine.Class<Texture2D, Texture>("Texture2D")
        .Doc("A texture made from an image.")
        .StaticMethod("New",
                      [](int width, int height) { return std::make_shared<Texture2D>("Texture2D", width, height); })
        .Doc("An empty texture of a width and a height.")
        .Method("GetPixel", &Texture2D::GetPixel)
        .Doc("The colour of a pixel, from the bottom left.")
        .Method("SetPixel", &Texture2D::SetPixel)
        .Doc("Sets the colour of a pixel; Apply sends it to the device.")
        .Method("Apply", &Texture2D::Apply)
        .Doc("Sends the pixels set to the graphics device.")
        .Method("ReadPixels",
                [](Texture2D& texture, float x, float y, float width, float height, int toX, int toY) {
                    // The first four numbers are gathered into the source rectangle, and toX and
                    // toY give the place in this texture. The source is whatever
                    // RenderTexture.active names at the time of the call, so set that first.
                    texture.ReadPixels({x, y, width, height}, toX, toY);
                })
        .Doc("Copies a rectangle of the active render target into the texture at a place.");
    // `active` is a single state of the render system, not of one texture, which is why it is a
    // static property. Setting it redirects later reads and draws until it is set again; a script
    // that borrows it should keep the old value and put it back, where nil stands for the screen.
    engine.Class<RenderTexture, Texture>("RenderTexture")
        .Doc("A texture that a camera draws into.")
        .StaticMethod("New",
                      [](int width, int height, std::optional<int> depth) {
                          // Only a missing depth becomes 24; a depth of 0 that the script passes
                          // is kept as 0.
                          return std::make_shared<RenderTexture>(width, height, depth.value_or(24));
                      })
        .Doc("A render target of a width and a height, with a depth buffer of so many bits (24).")
        .StaticProperty(
            "active", []() -> RenderTexturePtr { return Picture().activeRenderTexture(); },
            [](RenderTexturePtr texture) { Picture().SetActiveRenderTexture(std::move(texture)); })
        .Doc("The render target that reads and draws go to; nil for the screen.");
    // New is registered twice, and the argument decides which one runs: a shader gives a fresh
    // material, while a material gives a copy that also takes over the source's name. SetColor
    // exists in C++ both with and without a property name, so lambdas choose the form where a bare
    // member pointer would be ambiguous. The mainTexture scale and offset properties are
    // shorthands for the calls by name with "_MainTex", so a change made through one is seen
    // through the other.
    engine.Class<Material>("Material")
        .Doc("A shader with its property values.")
        .StaticMethod("New", [](ShaderPtr shader) { return std::make_shared<Material>(std::move(shader)); })
        .Doc("A material of a shader, or a copy of another material.")
        .StaticMethod("New", [](const Material& source) { return std::make_shared<Material>(source, source.name()); })
        .Property("name", [](const Material& material) { return material.name(); })
        .Doc("Its name.")
        .Property("shader", &Material::shader, &Material::SetShader)
        .Doc("The shader it draws with.")
        .Property("renderQueue", &Material::renderQueue, &Material::SetRenderQueue)
        .Doc("Its drawing order, lower first: its own, or the shader's when set to -1.")
        .Property(
            "color", [](const Material& m) { return m.color(); }, [](Material& m, Color c) { m.SetColor(c); })
        .Doc("The colour property \"_Color\".")
        .Property("mainTexture", &Material::mainTexture, &Material::SetMainTexture)
        .Doc("The texture property \"_MainTex\".")
        .Property(
            "mainTextureScale", [](const Material& m) { return m.GetTextureScale("_MainTex"); },
            [](Material& m, Vector2 scale) { m.SetTextureScale("_MainTex", scale); })
        .Doc("The tiling of \"_MainTex\".")
        .Property(
            "mainTextureOffset", [](const Material& m) { return m.GetTextureOffset("_MainTex"); },
            [](Material& m, Vector2 offset) { m.SetTextureOffset("_MainTex", offset); })
        .Doc("The offset of \"_MainTex\".")
        .Method("HasProperty", &Material::HasProperty)
        .Doc("Whether its shader has a property of that name.")
        .Method("GetFloat", &Material::GetFloat)
        .Doc("A number property by name.")
        .Method("SetFloat", &Material::SetFloat)
        .Doc("Sets a number property by name.")
        .Method("GetColor", [](const Material& m, std::string_view name) { return m.GetColor(name); })
        .Doc("A colour property by name.")
        .Method("SetColor", [](Material& m, std::string_view name, Color c) { m.SetColor(name, c); })
        .Doc("Sets a colour property by name.")
        .Method("GetVector", &Material::GetVector)
        .Doc("A vector property by name.")
        .Method("SetVector", &Material::SetVector)
        .Doc("Sets a vector property by name.")
        .Method("GetTexture", &Material::GetTexture)
        .Doc("A texture property by name, or nil.")
        .Method("SetTexture", &Material::SetTexture)
        .Doc("Sets a texture property by name.")
        .Method("GetTextureScale", &Material::GetTextureScale)
        .Doc("The tiling of a texture property.")
        .Method("SetTextureScale", &Material::SetTextureScale)
        .Doc("Sets the tiling of a texture property.")
        .Method("GetTextureOffset", &Material::GetTextureOffset)
        .Doc("The offset of a texture property.")
        .Method("SetTextureOffset", &Material::SetTextureOffset)
        .Doc("Sets the offset of a texture property.");
}

// Registers the camera, the light and the bloom effect, each a Component. Plain fields are written
// into the object as the script gives them; members that are enums or bit masks go through a
// lambda that converts them.
void BindCamera(Module engine) {
    // The culling mask is stored unsigned but read as signed, so a mask with every layer set reads
    // as -1 and not 4294967295; writing either number stores the same 32 bits. Clear flags are
    // clamped to 1 to 4 before the cast, so 0 becomes 1 (sky) and 9 becomes 4 (nothing). The
    // targetTexture setter calls SetTargetTexture instead of writing a field. ScreenPointToRay
    // returns the Ray registered in BindAssets, whose origin and direction are the first two
    // arguments of a ray cast.
    engine.Class<Camera, Component>("Camera")
        .Doc("Draws the scene from its object's place, with the layers its culling mask selects.")
        .StaticProperty("main", [] { return Camera::main(); })
        .Doc("The first enabled camera tagged \"MainCamera\", or nil.")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Doc("The vertical view angle, in degrees.")
        .Field("orthographic", &Camera::orthographic)
        .Doc("Whether it draws without perspective.")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Doc("Half the view's height while orthographic.")
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Doc("The nearest distance it draws.")
        .Field("farClipPlane", &Camera::farClipPlane)
        .Doc("The farthest distance it draws.")
        .Field("depth", &Camera::depth)
        .Doc("Its drawing order: lower first.")
        .Field("backgroundColor", &Camera::backgroundColor)
        .Doc("The colour it clears to.")
        .Field("allowMSAA", &Camera::allowMSAA)
        .Doc("Whether it draws with multisampling.")
        .Property(
            "cullingMask", [](const Camera& c) { return static_cast<int64_t>(static_cast<int32_t>(c.cullingMask)); },
            [](Camera& c, int64_t mask) { c.cullingMask = static_cast<uint32_t>(mask); })
        .Doc("The layers it draws, one bit each.")
        .Property(
            "clearFlags", [](const Camera& c) { return static_cast<int>(c.clearFlags); },
            [](Camera& c, int flags) { c.clearFlags = static_cast<CameraClearFlags>(std::clamp(flags, 1, 4)); })
        .Doc("What it clears first: 1 the sky, 2 a solid colour, 3 depth only, 4 nothing.")
        .Property("targetTexture", &Camera::targetTexture, &Camera::SetTargetTexture)
        .Doc("The render texture it draws into; nil for the screen.")
        .Property("pixelWidth", &Camera::pixelWidth)
        .Doc("The width of what it draws, in pixels.")
        .Property("pixelHeight", &Camera::pixelHeight)
        .Doc("The height of what it draws, in pixels.")
        .Property("aspect", &Camera::aspect)
        .Doc("The view's width over its height.")
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Doc("A world point in pixels from the bottom left, with z its depth in front of the camera.")
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Doc("A point in pixels, with z a depth in front of the camera, in the world.")
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Doc("A world point in the view from 0 to 1, with z its depth in front of the camera.")
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Doc("A view point from 0 to 1, with z a depth in front of the camera, in the world.")
        .Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint)
        .Doc("A point in pixels as a view point from 0 to 1.")
        .Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint)
        .Doc("A view point from 0 to 1 in pixels.")
        .Method("ScreenPointToRay", &Camera::ScreenPointToRay)
        .Doc("The ray from the camera through a screen point, for Engine.Physics.Raycast.")
        .Method("ViewportPointToRay", &Camera::ViewportPointToRay)
        .Doc("The ray from the camera through a view point.")
        .Method("Render", &Camera::Render)
        .Doc("Draws its view now.");
    // The shadow mode crosses as a number and is clamped before the cast, so -1 turns shadows off
    // and 5 becomes 2 (soft). If LightShadows gains a value, the upper bound here must grow with
    // it, or scripts cannot select the new one.
    engine.Class<Light, Component>("Light")
        .Doc("A directional, point or spot light; the first enabled directional light is the sun and casts shadows.")
        .Field("color", &Light::color)
        .Doc("Its colour.")
        .Field("intensity", &Light::intensity)
        .Doc("Its brightness.")
        .Field("shadowStrength", &Light::shadowStrength)
        .Doc("How dark its shadows are, 0 to 1.")
        .Property(
            "shadows", [](const Light& l) { return static_cast<int>(l.shadows); },
            [](Light& l, int shadows) { l.shadows = static_cast<LightShadows>(std::clamp(shadows, 0, 2)); })
        .Doc("0 none, 1 hard, 2 soft.");
    engine.Class<Bloom, Component>("Bloom")
        .Doc("Makes its camera draw through the bloom passes.")
        .Field("threshold", &Bloom::threshold)
        .Doc("The brightness above which a pixel blooms.")
        .Field("intensity", &Bloom::intensity)
        .Doc("How strongly the bloom adds.")
        .Field("blurSize", &Bloom::blurSize)
        .Doc("How far the bloom spreads.");
}

// Renderer is registered first because each class after it names it as base; that is how they all
// get materials, sorting and shadow settings without registering them again. A new kind of
// renderer belongs after it for the same reason.
void BindRenderers(Module engine) {
    // The shared properties can be replaced, while `material` and `materials` have no setter: a
    // script changes the copy it receives, and swaps a material through sharedMaterial. Reading
    // `material` is not free of effects, since the first read makes the copy; use sharedMaterial
    // just to look. The shadow mode is clamped to 0 to 3, so 7 becomes 3 (shadows only).
    engine.Class<Renderer, Component>("Renderer")
        .Doc("What every drawn component is: its materials, visibility and shadows.")
        .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial)
        .Doc("Its first material, shared with every renderer that draws with it.")
        .Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials)
        .Doc("Its materials, shared.")
        .Property("material", &Renderer::material)
        .Doc("Its own copy of its first material, made when first asked for; changing it changes no other renderer.")
        .Property("materials", &Renderer::materials)
        .Doc("Own copies of every material, made as needed.")
        .Property("isVisible", &Renderer::isVisible)
        .Doc("Whether an enabled camera whose culling mask holds its layer sees its box.")
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Doc("Its order among transparent renderers: higher on top.")
        .Property("sortingLayerName", &Renderer::sortingLayerName, &Renderer::SetSortingLayerName)
        .Doc("The sorting layer it is drawn in.")
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Doc("Whether shadows fall on it.")
        .Property(
            "shadowCastingMode", [](const Renderer& r) { return static_cast<int>(r.shadowCastingMode); },
            [](Renderer& r, int mode) { r.shadowCastingMode = static_cast<ShadowCastingMode>(std::clamp(mode, 0, 3)); })
        .Doc("0 off, 1 on, 2 two-sided, 3 shadows only.")
        .Field("lightmapIndex", &Renderer::lightmapIndex)
        .Doc("Its lightmap among the scene's; -1 for none.")
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset)
        .Doc("Where its part of the lightmap lies: scale x, y and offset x, y.");
    // Adds no members of its own; the class exists so that scripts can name the type, and what it
    // offers comes from Renderer.
    engine.Class<MeshRenderer, Renderer>("MeshRenderer").Doc("Draws its object's mesh.");
    engine.Class<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .Doc("Draws a mesh posed by bones.")
        .Property(
            "quality", [](const SkinnedMeshRenderer& r) { return static_cast<int>(r.quality); },
            [](SkinnedMeshRenderer& r, int bones) {
                // A clamp would not do here, because the valid numbers have a gap: 3 lies inside
                // the range but names no quality. Anything other than 1, 2 or 4 becomes 0, so 3
                // and 8 both fall back to the quality settings.
                r.quality = static_cast<SkinQuality>(bones == 1 || bones == 2 || bones == 4 ? bones : 0);
            })
        .Doc("The bones a vertex follows: 0 as the quality settings say, 1, 2 or 4.");
    engine.Class<SpriteRenderer, Renderer>("SpriteRenderer")
        .Doc("Draws a sprite in the world.")
        .Field("color", &SpriteRenderer::color)
        .Doc("Its tint.")
        .Field("flipX", &SpriteRenderer::flipX)
        .Doc("Whether it is mirrored across.")
        .Field("flipY", &SpriteRenderer::flipY)
        .Doc("Whether it is mirrored up and down.");
    // The count is clamped while it is still signed. Cast first, -1 would turn into the largest
    // size_t and ask for an enormous line; this way it becomes 0. The top is 100000, so a request
    // for 250000 points gives 100000, and a script should read positionCount back before it relies
    // on a large count.
    engine.Class<LineRenderer, Renderer>("LineRenderer")
        .Doc("Draws a line through points.")
        .Property(
            "positionCount", [](const LineRenderer& l) { return static_cast<int>(l.positionCount()); },
            [](LineRenderer& l, int count) { l.SetPositionCount(static_cast<size_t>(std::clamp(count, 0, 100000))); })
        .Doc("The number of its points.")
        .Method("SetPosition",
                [](LineRenderer& l, int index, Vector3 p) {
                    // A negative index is ignored, because the cast to size_t would turn -1 into a
                    // huge index. GetPosition makes the same check and answers (0, 0, 0) instead.
                    // Indexes from 0 upwards are passed on as they are.
                    if (index >= 0) l.SetPosition(size_t(index), p);
                })
        .Doc("Sets a point of the line by 0-based index.")
        .Method("GetPosition",
                [](const LineRenderer& l, int index) { return index < 0 ? Vector3(0) : l.GetPosition(size_t(index)); })
        .Doc("A point of the line by 0-based index.")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Doc("Whether its points are in the world rather than its object's space.")
        .Field("startWidth", &LineRenderer::startWidth)
        .Doc("The width at the first point.")
        .Field("endWidth", &LineRenderer::endWidth)
        .Doc("The width at the last point.")
        .Field("startColor", &LineRenderer::startColor)
        .Doc("The colour at the first point.")
        .Field("endColor", &LineRenderer::endColor)
        .Doc("The colour at the last point.");
    // Unlike a LineRenderer, a trail offers no way to place points: it adds them itself while
    // `emitting` is on and its object moves. Turning `emitting` off stops new points but does not
    // remove the old ones, which is what Clear is for.
    engine.Class<TrailRenderer, Renderer>("TrailRenderer")
        .Doc("Draws a fading trail behind its object.")
        .Field("time", &TrailRenderer::time)
        .Doc("Seconds a point of the trail lasts.")
        .Field("startWidth", &TrailRenderer::startWidth)
        .Doc("The width at its head.")
        .Field("endWidth", &TrailRenderer::endWidth)
        .Doc("The width at its tail.")
        .Field("emitting", &TrailRenderer::emitting)
        .Doc("Whether it adds points as its object moves.")
        .Method("Clear", &TrailRenderer::Clear)
        .Doc("Removes every point.");
    // Stop and Clear do different halves of the work: after Stop, IsAlive stays true until the
    // last live particle has run out, so a script that waits to remove the object should test
    // IsAlive and not isEmitting. The script name `loop` stands for the C++ field `looping`.
    engine.Class<ParticleSystem, Renderer>("ParticleSystem")
        .Doc("Emits and draws particles.")
        .Method("Play", &ParticleSystem::Play)
        .Doc("Starts emitting.")
        .Method("Stop", &ParticleSystem::Stop)
        .Doc("Stops emitting; live particles run out.")
        .Method("Clear", &ParticleSystem::Clear)
        .Doc("Removes every live particle.")
        .Method("IsAlive", &ParticleSystem::IsAlive)
        .Doc("Whether it emits or has live particles.")
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Doc("Whether it plays.")
        .Property("isEmitting", &ParticleSystem::isEmitting)
        .Doc("Whether it emits now.")
        .Property("particleCount", [](const ParticleSystem& p) { return static_cast<int>(p.particleCount()); })
        .Doc("The number of live particles.")
        .Field("loop", &ParticleSystem::looping)
        .Doc("Whether it starts again when its duration ends.")
        .Field("duration", &ParticleSystem::duration)
        .Doc("Seconds one run of it lasts.");
    // activeTerrain is looked up again at each read, so it follows terrains being enabled and
    // disabled. Check it for nil before sampling a height.
    engine.Class<Terrain, Renderer>("Terrain")
        .Doc("The ground of a scene from a height map.")
        .StaticProperty("activeTerrain", [] { return Terrain::activeTerrain(); })
        .Doc("The first enabled terrain, or nil.")
        .Method("SampleHeight", &Terrain::SampleHeight)
        .Doc("The ground's world height under a world position; outside the grid, that of its nearest edge.");
}

// Registers the settings that exist once for the whole program. These classes have no New; their
// static members work as a named group of accessors on the render system.
void BindSettings(State& state) {
    // The explicit reference return type matters: with a deduced type the lambda would return a
    // copy, and the setters would not reach the real settings. The lambda captures nothing, so the
    // accessors below can hold it by value and still work after this function has returned.
    auto settings = []() -> RenderSettings& { return Picture().settings(); };
    state.ModuleAt("Engine")
        .Class<RenderSettings>("RenderSettings")
        .Doc("The scene's ambient light and fog.")
        .StaticProperty(
            "fog", [settings] { return settings().fog; }, [settings](bool on) { settings().fog = on; })
        .Doc("Whether the linear fog is on.")
        .StaticProperty(
            "fogColor", [settings] { return settings().fogColor; }, [settings](Color c) { settings().fogColor = c; })
        .Doc("The fog's colour.")
        .StaticProperty(
            "fogStartDistance", [settings] { return settings().fogStartDistance; },
            [settings](float d) { settings().fogStartDistance = d; })
        .Doc("Where the fog begins, from the camera.")
        .StaticProperty(
            "fogEndDistance", [settings] { return settings().fogEndDistance; },
            [settings](float d) { settings().fogEndDistance = d; })
        .Doc("Where the fog is whole.")
        .StaticProperty(
            "ambientLight", [settings] { return settings().ambientLight; },
            [settings](Color c) { settings().ambientLight = c; })
        .Doc("The light that reaches everything.");
    // Same pattern as `settings` above: a reference return, so writes reach the real object, and a
    // fresh lookup at each use.
    auto quality = []() -> QualitySettings& { return Picture().quality(); };
    // The unnamed optional parameter lets scripts call SetQualityLevel with one argument or two.
    // The level is passed on unchanged, so keeping it within the table is left to QualitySettings.
    state.ModuleAt("Engine")
        .Class<QualitySettings>("QualitySettings")
        .Doc("The drawing quality: shadows, skinning and the like.")
        .StaticMethod("GetQualityLevel", [quality] { return quality().level(); })
        .Doc("The 0-based quality level in use.")
        .StaticMethod("SetQualityLevel",
                      [quality](int level, std::optional<bool>) { quality().SetQualityLevel(level); })
        .Doc("Switches to a quality level, clamped to the table; the second argument is taken and ignored.")
        .StaticProperty("names",
                        [quality] {
                            // The list is built anew at each read, in the order of the table. A
                            // script that changes its list does not change the levels, and one
                            // that loops over the names should read them once beforehand.
                            std::vector<std::string> names;
                            for (auto& row : quality().levels()) names.push_back(row.name);
                            return names;
                        })
        .Doc("The names of the quality levels.")
        .StaticProperty(
            "skinWeights", [quality] { return static_cast<int>(quality().skinWeights); },
            [quality](int bones) {
                // Any number is accepted and mapped to one of two settings: 0, 1 and 3 give two
                // bones, 4 and 8 give four. A script that needs the value in effect should read
                // the property back.
                quality().skinWeights = bones >= 4 ? SkinWeights::FourBones : SkinWeights::TwoBones;
            })
        .Doc("The bones a skinned vertex follows: 2, or 4 for 4 or more.")
        .StaticProperty(
            "shadowDistance", [quality] { return quality().shadowDistance; },
            [quality](float d) { quality().shadowDistance = d; })
        .Doc("How far from the camera shadows are drawn.");
    // RenderSystem serves as the C++ type behind the script name `Screen`. Width, height and
    // fullScreen are read-only and change together through SetResolution, which needs all three
    // arguments; to change only one, pass the current values of the other two.
    state.ModuleAt("Engine")
        .Class<RenderSystem>("Screen")
        .Doc("The screen's size.")
        .StaticProperty("width", [] { return Picture().screenWidth(); })
        .Doc("The screen's width in pixels.")
        .StaticProperty("height", [] { return Picture().screenHeight(); })
        .Doc("The screen's height in pixels.")
        .StaticProperty("fullScreen", [] { return Picture().fullScreen(); })
        .Doc("Whether the window fills the screen.")
        .StaticMethod("SetResolution", [](int width, int height,
                                          bool fullScreen) { Picture().SetResolution(width, height, fullScreen); })
        .Doc("Sets the width, the height and whether the window fills the screen.");
}

}  // namespace

// The entry point for the whole file. Assets go first, since the later binders have members that
// take or return rays, textures and materials. None of the four binders registers Component,
// although Camera, Light, Bloom and Renderer name it as their base.
void BindRender(State& state) {
    BindAssets(state.ModuleAt("Engine"));
    BindCamera(state.ModuleAt("Engine"));
    BindRenderers(state.ModuleAt("Engine"));
    BindSettings(state);
}

}  // namespace kv::engine
