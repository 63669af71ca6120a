/*
 * Keeps track of the scene's current ambience object through an engine service, and applies the
 * stored on/off setting and the hearing distance to the audio sources below it.
 */
#include "assets/scene_audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/util_settings.h"

namespace kv {
namespace {

/// The running application's current ambience manager.
struct CurrentSceneAudio {
    engine::Ref<SceneAudioManager> manager;
};

}  // namespace

SceneAudioManager* SceneAudioManager::Instance() {
    if (!engine::Engine::Running()) return nullptr;
    return engine::Engine::Current().Service<CurrentSceneAudio>().manager.get();
}

void SceneAudioManager::OnCreate() {
    engine::Engine::Current().Service<CurrentSceneAudio>().manager = this;
    for (auto* source : sceneObject().GetComponentsInChildren<engine::AudioSource>(true)) _arrItme.emplace_back(source);
    // A stored 1 switches the object off; 0 or another number leaves it on.
    SetActive(Util::GetInt(PLAY_BGM_KEY) != 1);
}

void SceneAudioManager::SetActive(bool active) { sceneObject().SetActive(active); }

void SceneAudioManager::SetMaxDistance(int maxDis) {
    for (auto& ref : _arrItme) {
        auto* source = ref.get();
        // A source destroyed since OnCreate collected it leaves an empty reference in the list,
        // which is skipped.
        if (!source) continue;
        source->spatialBlend = 1;
        source->loop = true;
        source->maxDistance = static_cast<float>(maxDis);
    }
}

}  // namespace kv
