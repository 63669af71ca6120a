#pragma once

#include "assets/scene_mgr_renderers.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace kv {

namespace engine {
class SceneObject;
}
class SceneObjectInfo;

/// The service that a loaded scene's components report to. It keeps the current terrain and switches its shader
/// with the render quality, and keeps the scenery objects that are hidden at a distance from the main player: once a
/// second the culling pass shows or hides each of them, and ShowAll shows them all again. Main thread only.
class SceneMgr {
public:
    /// The splat shaders the terrain gets at high quality. There is no four-layer splat shader: a four-layer
    /// terrain gets the six-layer one, as the shader registry's four-splat entry does.
    static constexpr std::string_view TerrainSixSplatEx = "ShaderLevel/Terrain/TerrainSixSplatEx";
    static constexpr std::string_view TerrainFourSplatEx = TerrainSixSplatEx;
    /// The render quality at which the terrain is drawn with the splat shaders.
    static constexpr int32_t kHighQuality = 2;

    /// Starts with the engine's renderers as its renderer side.
    SceneMgr();

    /// The running engine's scene manager, made on first use.
    static SceneMgr& Instance();

    /// The renderer's side of terrain and lightmap work; null means no object has a renderer.
    void SetRenderers(std::shared_ptr<SceneMgrRenderers> renderers) { m_renderers = std::move(renderers); }
    SceneMgrRenderers* renderers() const { return m_renderers.get(); }

    /// The entity around which scenery is culled. The entity layer, above this one, also sets MainPlayer itself.
    void InitMainPlayer(engine::Component* player) { MainPlayer = player; }

    /// Registers a started scenery object under a new id and returns that id.
    uint32_t AddObject(SceneObjectInfo& info);
    /// Makes the object the current terrain, keeps a copy of its material as it is now and applies the quality.
    void SetTerrain(engine::SceneObject& go);
    /// Gives the terrain the splat shader at high quality, else a fresh copy of the material it reported with.
    void UpdateQuality();
    /// The culling pass: while optimisation is on, hides scenery farther from the main player than its distance,
    /// shows the rest, and drops entries whose objects are gone.
    void OnUpdate();
    /// Activates every registered object that is inactive.
    void ShowAll();
    /// Empties the registry and forgets the terrain.
    void OnDestroy();

    size_t objectCount() const { return _dicGameObject.size(); }
    engine::SceneObject* terrain() const { return go_CurTerrain.get(); }

    engine::Ref<engine::Component> MainPlayer;  // the main player's entity

private:
    /// Shows or hides one scenery object by its distance from the player.
    static void Cull(engine::SceneObject& object, float disappearDistance, const engine::Vector3& playerPosition);

    uint32_t _iObjectId = 0;
    std::map<uint32_t, engine::Ref<SceneObjectInfo>> _dicGameObject;
    std::vector<uint32_t> _lstPreDeleteKey;
    engine::Ref<engine::SceneObject> go_CurTerrain;
    SceneMgrRenderers::Material _TerrainOriginMat;
    std::shared_ptr<SceneMgrRenderers> m_renderers;
};

}  // namespace kv
