/*
 * Turns canvas meshes, and the immediate-mode mesh, into draw items for the renderer. Prepare has
 * to run first: it updates the canvases, settles the default material and copies changed meshes
 * into entries kept per canvas. CollectForCamera then lists the canvases that a given camera
 * shows, and CollectOverlay those that lie directly on the screen, with the immediate-mode mesh
 * last. Both pass through Append, whose items point at meshes, materials and textures that this
 * layer's entries keep alive.
 */
#include "engine/gui/canvas_layer.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/font.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/immediate_gui.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"

#include <algorithm>

namespace kv::engine {
namespace {

// Drawn with when no content has given the interface shader: the main texture times the vertex colour.
constexpr std::string_view kFallbackShader = R"(//! name: Hidden/InterfaceDefault
//! queue: 3000
//! blend: alpha
//! zwrite: off
//! cull: off
//! property: _Color color 1 1 1 1
//! property: _MainTex texture white
#ifdef KV_VERTEX
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = kv_UV;
    v_color = kv_Color;
    gl_Position = kv_MatrixVP * kv_WorldPosition();
}
#endif
#ifdef KV_FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
void main() { kv_FragColor = texture(_MainTex, v_uv) * v_color * _Color; }
#endif
)";
constexpr std::string_view kDefaultShaderName = "UI/Default";

// The camera a canvas names, when it can show the canvas: enabled, and with a view to place it in. Without one a
// screen-space-camera canvas lies in screen pixels like an overlay.
const Camera* UsableCamera(const Object* object) {
    // The reference may name the camera itself or the scene object that holds it. A null object
    // fails both casts and gives null.
    const Camera* camera = dynamic_cast<const Camera*>(object);
    if (auto* holder = dynamic_cast<const SceneObject*>(object)) camera = holder->GetComponent<Camera>();
    return camera && camera->IsActiveAndEnabled() && !camera->IsDegenerate() ? camera : nullptr;
}

// Where screen pixels lie before a camera: on the plane at a distance along its view.
std::optional<ScreenPlane> PlaneBefore(const Object& object, float distance) {
    const Camera* camera = UsableCamera(&object);
    if (!camera) return std::nullopt;
    // Probes pixels (0,0), (1,0) and (0,1) at the same distance, so right and up are the world
    // steps for one pixel. If pixel 0 lies at x = -4 and pixel 1 at x = -3.99, right is about 0.01
    // along x.
    const Vector3 origin = camera->ScreenToWorldPoint({0, 0, distance});
    ScreenPlane plane;
    plane.origin = origin;
    plane.right = camera->ScreenToWorldPoint({1, 0, distance}) - origin;
    plane.up = camera->ScreenToWorldPoint({0, 1, distance}) - origin;
    // Without a finite plane the canvas falls back to the default ScreenPlane.
    if (!IsFinite(plane.origin) || !IsFinite(plane.right) || !IsFinite(plane.up)) return std::nullopt;
    return plane;
}

}  // namespace

CanvasLayer::CanvasLayer(GuiSystem& system) : m_system(system) {
    auto& engine = Engine::Current();
    // A window shows the interface even when no camera has made the picture's system yet.
    if (!engine.options().headless) RenderSystem::Get();
    // The slot holds a bare pointer, which the destructor takes out again.
    engine.Service<InterfaceSlot>().layer = this;
    system.SetCameraPlaneResolver(PlaneBefore);
}

CanvasLayer::~CanvasLayer() {
    // The engine may have ended before this layer. The slot is cleared only if it still names this
    // layer, so that one registered later stays in place.
    if (!Engine::Running()) return;
    if (auto* slot = Engine::Current().FindService<InterfaceSlot>(); slot && slot->layer == this) slot->layer = nullptr;
}

void CanvasLayer::Prepare() {
    // Canvas meshes and rebuild counts are read below, so they have to be current first.
    m_system.ForceUpdateCanvases();
    auto shader = Shader::Find(kDefaultShaderName);
    // The content's shader wins whenever it is found. The fallback is made when there is no
    // default yet, or when the default bears the sought name and so is a content shader that can
    // no longer be found. Any other default is the fallback from an earlier pass and is kept,
    // which avoids making it again each time.
    if (!shader && (!m_defaultShader || m_defaultShader->name() == kDefaultShaderName))
        shader = Shader::FromSource(kFallbackShader, "engine");
    else if (!shader)
        shader = m_defaultShader;
    // A new material is made only for a different shader. Looks without a material of their own
    // hold null and pick up the new one when drawn.
    if (shader != m_defaultShader) {
        m_defaultShader = shader;
        m_defaultMaterial = std::make_shared<Material>(shader, "interface default");
    }
    // Entries are keyed by address, so those of destroyed canvases are dropped before another
    // canvas can turn up at the same address.
    std::erase_if(m_entries, [](const auto& item) { return !item.second.canvas; });
    std::erase_if(m_glyphTextures, [](const GlyphTexture& known) { return known.atlas.expired(); });
    for (Canvas* canvas : m_system.canvases()) Sync(EntryOf(*canvas), canvas->mesh(), canvas->rebuildCount());
    // The overlays are made again every pass, once a frame.
    if (auto* immediate = Engine::Current().FindService<ImmediateGui>())
        Sync(m_immediate, immediate->mesh(), static_cast<size_t>(Engine::Current().time().frameCount()));
}

CanvasLayer::Entry& CanvasLayer::EntryOf(Canvas& canvas) {
    Entry& entry = m_entries[&canvas];
    // The fresh entry is marked as not built, so the next Sync fills it whatever its stamp.
    if (entry.canvas.get() != &canvas) entry = Entry{Ref<Canvas>(canvas)};  // a new canvas where a gone one was
    return entry;
}

void CanvasLayer::Sync(Entry& entry, const CanvasMesh& source, size_t stamp) {
    // Glyphs added since the last frame change the atlas, not the canvas: its texture is brought up to date.
    for (size_t b = 0; entry.built && b < source.batches.size() && b < entry.looks.size(); ++b)
        entry.looks[b].texture = TextureOf(source.batches[b].texture);
    // The flag is needed beside the stamp, because a stamp of 0 would match the initial value of
    // an entry that was never filled.
    if (entry.built && entry.builtAt == stamp) return;
    entry.built = true;
    entry.builtAt = stamp;
    ++m_meshBuilds;

    Mesh& mesh = *entry.mesh;
    auto& positions = mesh.mutableVertices();
    auto& uv = mesh.mutableUV();
    auto& colors = mesh.mutableColors();
    positions.clear();
    uv.clear();
    colors.clear();
    for (const CanvasVertex& v : source.vertices) {
        positions.push_back(v.position);
        uv.push_back(v.uv);
        colors.push_back({v.color[0] / 255.0f, v.color[1] / 255.0f, v.color[2] / 255.0f, v.color[3] / 255.0f});
    }
    // Submeshes from an earlier, larger build stay but are emptied: going from five batches to
    // three leaves the last two without triangles.
    for (size_t s = 0; s < mesh.subMeshCount(); ++s) mesh.mutableTriangles(s).clear();
    entry.looks.clear();
    for (size_t b = 0; b < source.batches.size(); ++b) {
        const CanvasBatch& batch = source.batches[b];
        auto& triangles = mesh.mutableTriangles(b);
        // Indices count from the start of the whole vertex list, so they are copied unchanged. A
        // batch with firstIndex 6 and indexCount 3 takes entries 6 to 8.
        triangles.assign(source.indices.begin() + batch.firstIndex,
                         source.indices.begin() + batch.firstIndex + batch.indexCount);
        // An asset that is not a Material becomes null here and is drawn with the default one.
        entry.looks.push_back({std::dynamic_pointer_cast<Material>(batch.material), TextureOf(batch.texture)});
    }
    mesh.MarkChanged(false);
}

TexturePtr CanvasLayer::TextureOf(const AssetPtr& asset) {
    if (!asset) return Texture2D::White();
    if (auto texture = std::dynamic_pointer_cast<Texture>(asset)) return texture;
    auto atlas = std::dynamic_pointer_cast<GlyphAtlas>(asset);
    if (!atlas) return Texture2D::White();  // nothing the renderer can sample
    // An expired atlas locks to null and so cannot match the one sought.
    auto known = std::find_if(m_glyphTextures.begin(), m_glyphTextures.end(),
                              [&](const GlyphTexture& glyphs) { return glyphs.atlas.lock() == atlas; });
    if (known == m_glyphTextures.end()) {
        auto texture = std::make_shared<Texture2D>(atlas->name(), atlas->width(), atlas->height());
        texture->wrapMode = TextureWrapMode::Clamp;
        // Version 0 marks a texture not filled yet. The iterator is taken from insert because
        // growing the vector invalidates the old one.
        known = m_glyphTextures.insert(m_glyphTextures.end(), {atlas, texture, 0});
    }
    if (known->version != atlas->version() || known->version == 0) {
        // White, with the glyphs' coverage as alpha, so that the vertex colour tints the text.
        auto& pixels = known->texture->mutablePixels();
        const auto& coverage = atlas->pixels();
        // One coverage byte becomes four: the value 128 at index 2 fills bytes 8 to 11 with 255,
        // 255, 255, 128. The loop ends with the shorter buffer.
        for (size_t i = 0; i < coverage.size() && i * 4 + 3 < pixels.size(); ++i) {
            pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
            pixels[i * 4 + 3] = coverage[i];
        }
        known->texture->Apply();
        known->version = atlas->version() ? atlas->version() : 1;
    }
    return known->texture;
}

void CanvasLayer::Append(const Entry& entry, int sortingOrder, float distance, std::vector<DrawItem>& out) const {
    for (size_t b = 0; b < entry.looks.size(); ++b) {
        const Look& look = entry.looks[b];
        // Resolved at each call, so an unchanged entry follows a change of default material.
        Material* material = look.material ? look.material.get() : m_defaultMaterial.get();
        if (!material || entry.mesh->triangles(b).empty()) continue;
        DrawItem item;
        // The item holds bare pointers, so the list must be used up before the next Prepare, which
        // may drop entries or replace textures and the default material.
        item.mesh = entry.mesh.get();
        item.submesh = b;
        item.material = material;
        item.queue = material->renderQueue();
        item.distance = distance;
        item.sortingOrder = sortingOrder;
        item.mainTexture = look.texture.get();
        out.push_back(item);
    }
}

void CanvasLayer::CollectForCamera(const Camera& camera, std::vector<DrawItem>& out) {
    for (Canvas* canvas : m_system.canvases()) {
        auto found = m_entries.find(canvas);
        // A canvas that has joined since Prepare has no entry yet, or finds one left at its
        // address by another canvas, and is passed over.
        if (found == m_entries.end() || found->second.canvas.get() != canvas) continue;
        const Entry& entry = found->second;
        // The root's mode and camera decide for nested canvases too, while layer, position and
        // sorting order are read through the canvas itself.
        const Canvas& root = canvas->rootCanvas();
        float distance = 0;
        if (root.renderMode() == Canvas::RenderMode::ScreenSpaceCamera) {
            if (UsableCamera(root.worldCamera().get()) != &camera) continue;
            distance = root.planeDistance();
        } else if (root.renderMode() == Canvas::RenderMode::WorldSpace) {
            // Layer 5 tests bit 32 of the mask; the & 31 keeps the shift within the width of the
            // integer.
            if ((camera.cullingMask & (1u << (canvas->sceneObject().layer() & 31))) == 0) continue;
            distance = glm::length(canvas->transform().position() - camera.transform().position());
        } else {
            continue;
        }
        Append(entry, canvas->sortingOrder(), distance, out);
    }
}

void CanvasLayer::CollectOverlay(std::vector<DrawItem>& out) {
    for (Canvas* canvas : m_system.canvases()) {
        const Canvas& root = canvas->rootCanvas();
        // A screen-space-camera canvas without a camera it can use lies in screen pixels like an overlay.
        const bool overlay =
            root.renderMode() == Canvas::RenderMode::ScreenSpaceOverlay ||
            (root.renderMode() == Canvas::RenderMode::ScreenSpaceCamera && !UsableCamera(root.worldCamera().get()));
        if (!overlay) continue;
        auto found = m_entries.find(canvas);
        // Order and distance are 0 for all overlays, so the sequence in which they are appended,
        // that of the system's canvases, is what tells them apart.
        if (found != m_entries.end() && found->second.canvas.get() == canvas) Append(found->second, 0, 0, out);
    }
    // Appended last so that it lies over the canvases.
    if (Engine::Current().FindService<ImmediateGui>()) Append(m_immediate, 0, 0, out);
}

}  // namespace kv::engine
