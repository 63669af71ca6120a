/*
 * Fades objects by writing _AlphaValue into their materials each frame: FadeIn raises it and then
 * puts the old materials back, FadeOutDestory lowers it, restores the materials and disables the
 * renderers. Both add up frame time until _destoryTime and wait for _init.
 */
#include "combat/idle_fades.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace kv {

namespace {

float FrameTime() { return engine::Engine::Current().time().deltaTime(); }

void SetAlpha(const std::vector<engine::MaterialPtr>& materials, float value) {
    for (auto& material : materials)
        if (material) material->SetFloat("_AlphaValue", value);
}

}  // namespace

void FadeIn::OnUpdate() {
    if (!_init || m_restored) return;
    _curTime += FrameTime();
    // Ending here also keeps a duration of 0 from reaching the division below.
    if (_curTime >= _destoryTime) {
        Destroy();
        OnDestroy();  // restore now, so the last frame already shows the old materials
        return;
    }
    SetAlpha(_lstAllNewMats, _curTime / _destoryTime);
}

void FadeIn::OnDestroy() {
    if (m_restored || !_init) return;
    // OnUpdate calls this directly before the component's own destruction does, so the flag lets
    // the work happen once.
    m_restored = true;
    auto skinned = sceneObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    for (size_t i = 0; i < skinned.size() && i < _lstSkinMats.size(); ++i)
        skinned[i]->SetSharedMaterial(_lstSkinMats[i]);
    size_t index = 0;
    for (auto* renderer : sceneObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // Skipped without advancing index, so _lstMats must leave these renderers out too and
        // otherwise follow the same order.
        if (renderer->sceneObject().name() == "fakeShadow") continue;
        if (index < _lstMats.size()) renderer->SetSharedMaterial(_lstMats[index]);
        ++index;
    }
    _lstAllNewMats.clear();
    _lstSkinMats.clear();
    _lstMats.clear();
}

void FadeOutDestory::OnUpdate() {
    if (!_init || !_running) return;
    _curTime += FrameTime();
    if (_curTime >= _destoryTime) {
        _running = false;
        for (size_t i = 0; i < _lstSkinMeshRender.size(); ++i) {
            auto* renderer = _lstSkinMeshRender[i].get();
            if (!renderer) continue;
            if (i < _lstSkinMats.size()) renderer->SetSharedMaterial(_lstSkinMats[i]);
            // Disabled so that the restored materials do not show after the fade.
            renderer->SetEnabled(false);
        }
        _lstAllNewMats.clear();
        _lstSkinMats.clear();
        _lstSkinMeshRender.clear();
        Destroy();
        return;
    }
    // After 0.5 s of 2 s the value is 0.75.
    SetAlpha(_lstAllNewMats, (_destoryTime - _curTime) / _destoryTime);
}

}  // namespace kv
