/*
 * Keeps the terrain's material in step with the render quality and hides registered scenery by its
 * distance from the main player. SetTerrain saves a copy of the material before UpdateQuality may
 * change its shader, and UpdateQuality later restores from that copy. Scenery is held by reference
 * only, so OnUpdate drops entries whose object is gone.
 */
#include "assets/scene_mgr.h"

#include "assets/engine_scene_renderers.h"
#include "assets/scene_components.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/app_const.h"

namespace kv {

SceneMgr::SceneMgr() : m_renderers(std::make_shared<EngineSceneRenderers>()) {}

SceneMgr& SceneMgr::Instance() { return engine::Engine::Current().Service<SceneMgr>(); }

uint32_t SceneMgr::AddObject(SceneObjectInfo& info) {
    // The first id is 1, and OnDestroy does not reset the counter, so ids handed out before it are
    // not given again to later objects.
    const uint32_t id = ++_iObjectId;
    _dicGameObject[id] = engine::Ref<SceneObjectInfo>(info);
    return id;
}

void SceneMgr::SetTerrain(engine::SceneObject& go) {
    go_CurTerrain = go;
    // Cleared first, so that a terrain without a renderer does not inherit the previous terrain's
    // material.
    _TerrainOriginMat.reset();
    if (m_renderers)
        if (auto* renderer = m_renderers->RendererOf(go))
            _TerrainOriginMat = m_renderers->CopySharedMaterial(*renderer);
    UpdateQuality();
}

void SceneMgr::UpdateQuality() {
    auto* terrain = go_CurTerrain.get();
    if (!terrain || !m_renderers) return;
    auto* renderer = m_renderers->RendererOf(*terrain);
    if (!renderer) return;
    if (AppConst::Instance().RenderQuality == kHighQuality) {
        const std::string shader = m_renderers->SharedShaderName(*renderer);
        // A six-layer name may also contain "First"; the six-layer shader wins.
        if (shader.find("Six") != std::string::npos)
            m_renderers->SetSharedShader(*renderer, TerrainSixSplatEx);
        else if (shader.find("First") != std::string::npos)
            m_renderers->SetSharedShader(*renderer, TerrainFourSplatEx);
    } else if (_TerrainOriginMat) {
        // SetSharedShader alters the shared material itself, so the terrain gets a copy and the
        // kept original stays fit for the next switch.
        m_renderers->SetSharedMaterialCopyOf(*renderer, _TerrainOriginMat);
    }
}

void SceneMgr::Cull(engine::SceneObject& object, float disappearDistance, const engine::Vector3& playerPosition) {
    // The limit itself still counts as near: with a distance of 20, an object 20 units away is
    // shown and one at 20.5 is hidden.
    const bool nearEnough = glm::distance(playerPosition, object.transform().position()) <= disappearDistance;
    if (object.activeSelf() != nearEnough) object.SetActive(nearEnough);
}

void SceneMgr::OnUpdate() {
    if (!AppConst::Instance().OptimizationStatus) return;
    // Activation handlers may register further objects; a map keeps its iterators valid across insertion.
    for (auto& [id, ref] : _dicGameObject) {
        auto* info = ref.get();
        if (!info) {
            // Erasing here would invalidate the iterator the loop stands on, so the id is noted
            // and erased after the loop.
            _lstPreDeleteKey.push_back(id);
            continue;
        }
        if (auto* player = MainPlayer.get())
            Cull(info->sceneObject(), info->fDisappearDistance, player->transform().position());
    }
    for (uint32_t id : _lstPreDeleteKey) _dicGameObject.erase(id);
    _lstPreDeleteKey.clear();
}

void SceneMgr::ShowAll() {
    for (auto& [id, ref] : _dicGameObject)
        if (auto* info = ref.get(); info && !info->sceneObject().activeSelf()) info->sceneObject().SetActive(true);
}

void SceneMgr::OnDestroy() {
    _dicGameObject.clear();
    _lstPreDeleteKey.clear();
    go_CurTerrain.reset();
}

}  // namespace kv
