/*
 * Three per-frame components for cut scenes, and the calls that attach them and hand them their
 * input. Each stays idle until it has what it needs: a camera, a script function, or a started
 * queue with a clip player.
 */
#include "combat/cut_scene_components.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/animation/clip_player.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "script/value.h"

namespace kv {

void CGChangeView::init(engine::SceneObject* camera_obj, float _mul) {
    trans = &transform();
    // Without a camera object the reference is empty and OnUpdate leaves every view alone.
    _camera = camera_obj ? camera_obj->GetComponent<engine::Camera>() : nullptr;
    mul = _mul;
}

void CGChangeView::OnUpdate() {
    // With mul 100 and an x scale of 0.6 the field of view is 60.
    if (auto* camera = _camera.get()) camera->fieldOfView = mul * transform().localScale().x;
}

void CgCtrollerMgr::OnUpdate() {
    if (!cgUpdateFunc) return;
    auto update = cgUpdateFunc;  // the function may replace itself
    // An error costs only this frame's call: the function stays held and is called again in the
    // next frame.
    try {
        update();
    } catch (const Error& error) {
        log::Error("cut-scene update: {}", error.what());
    }
}

void CGQueuePlayAnimation::init(std::string_view _animationnames) {
    mAnim = sceneObject().GetComponent<engine::ClipPlayer>();
    lstQueueAnimation = text::Split(_animationnames);
}

void CGQueuePlayAnimation::Play() {
    // Past the end nothing plays; the next frame's step then ends the queue.
    if (curIndex >= 0 && static_cast<size_t>(curIndex) < lstQueueAnimation.size()) PlayCurrent();
    bStartFlag = true;
}

void CGQueuePlayAnimation::PlayCurrent() {
    if (auto* player = mAnim.get()) player->Play(lstQueueAnimation[static_cast<size_t>(curIndex)]);
}

// The index moves on before the next clip starts. With two clips it goes from 0 to 1, which plays
// the second, then to 2, which is past the end and clears the flag. Without a live player the
// queue waits with its flag still set.
void CGQueuePlayAnimation::OnUpdate() {
    auto* player = mAnim.get();
    if (!bStartFlag || !player || player->IsPlaying()) return;
    ++curIndex;
    if (static_cast<size_t>(curIndex) < lstQueueAnimation.size())
        PlayCurrent();
    else
        bStartFlag = false;
}

namespace CutSceneTools {

void AddChangeCameraView(engine::SceneObject& obj, engine::SceneObject* cameraObj, float mul) {
    GetOrAddComponent<CGChangeView>(obj).init(cameraObj, mul);
}

void InitCg(engine::SceneObject& obj, script::LuaFunction update) {
    GetOrAddComponent<CgCtrollerMgr>(obj).Init(std::move(update));
}

void PlayQueue(engine::SceneObject& obj, std::string_view names) {
    auto& queue = GetOrAddComponent<CGQueuePlayAnimation>(obj);
    // Play reads the clip list and the player, so init has to run first.
    queue.init(names);
    queue.Play();
}

}  // namespace CutSceneTools

}  // namespace kv
