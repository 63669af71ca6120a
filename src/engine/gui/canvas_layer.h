#pragma once

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/render/interface_layer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kv::engine {

class Canvas;
struct CanvasMesh;
class GlyphAtlas;
class GuiSystem;

/// Hands the canvases' batches to the renderer: each canvas's triangles become one mesh with a submesh per
/// batch, made again only when the canvas rebuilt its batches, so an unchanged canvas costs neither a rebuild nor
/// an upload. Overlay canvases are laid over the screen in sorting order; screen-space-camera canvases are drawn
/// by their camera, world-space ones by every camera whose culling mask holds their layer. A font's glyph atlas
/// is drawn through a texture of its own, refreshed when glyphs were added. The immediate-mode labels and buttons
/// of the debug overlays lie over every canvas.
class CanvasLayer final : public InterfaceLayer {
public:
    explicit CanvasLayer(GuiSystem& system);
    CanvasLayer(const CanvasLayer&) = delete;
    ~CanvasLayer() override;

    void Prepare() override;
    void CollectForCamera(const Camera& camera, std::vector<DrawItem>& out) override;
    void CollectOverlay(std::vector<DrawItem>& out) override;

    /// How many times a canvas's mesh was made anew for the renderer.
    size_t meshBuilds() const { return m_meshBuilds; }

private:
    struct Look {
        MaterialPtr material;  // null: the default interface material, as it is when drawn
        TexturePtr texture;
    };
    struct Entry {
        Ref<Canvas> canvas;  // none for the immediate-mode overlay
        MeshPtr mesh = std::make_shared<Mesh>("canvas");
        size_t builtAt = 0;  // the canvas's rebuild count (the overlay's frame) the mesh was made from
        bool built = false;
        std::vector<Look> looks;  // one a batch
    };
    struct GlyphTexture {
        std::weak_ptr<GlyphAtlas> atlas;
        Texture2DPtr texture;
        uint64_t version = 0;
    };

    Entry& EntryOf(Canvas& canvas);
    void Sync(Entry& entry, const CanvasMesh& source, size_t stamp);
    TexturePtr TextureOf(const AssetPtr& asset);
    void Append(const Entry& entry, int sortingOrder, float distance, std::vector<DrawItem>& out) const;

    GuiSystem& m_system;
    std::unordered_map<const Canvas*, Entry> m_entries;
    Entry m_immediate;  // the debug overlays' labels and buttons, over everything
    std::vector<GlyphTexture> m_glyphTextures;
    ShaderPtr m_defaultShader;
    MaterialPtr m_defaultMaterial;
    size_t m_meshBuilds = 0;
};

}  // namespace kv::engine
