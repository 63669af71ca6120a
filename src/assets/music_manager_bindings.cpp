#include "assets/music_manager_bindings.h"

#include "assets/music_manager.h"
#include "assets/scene_audio_manager.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/game_entrance.h"
#include "framework/core/lua_manager.h"
#include "script/module.h"
#include "script/state.h"

#include <optional>

namespace kv {
namespace {

using engine::AudioClipPtr;
using engine::SceneObject;
using engine::Vector3;
using SoundAsset = std::shared_ptr<engine::EncodedAsset>;
using MM = MusicManager;

}  // namespace

void BindMusicManager(script::State& state) {
    // A clip is either one the scripts decoded themselves or a sound asset of a bundle, decoded here once.
    state.ModuleAt("ZuravodadO.Manager")
        .Class<MM, View>("MusicManager")
        .Method("InitConfig",
                [](MM& mm, float fadeIn, float fadeOut, float loopSpace, std::optional<script::LuaFunction> over) {
                    mm.InitConfig(fadeIn, fadeOut, loopSpace, over.value_or(script::LuaFunction{}));
                })
        .Method("PlayBGM", [](MM& mm, AudioClipPtr clip, bool loop,
                              float volume) { return mm.PlayBGM(std::move(clip), loop, volume); })
        .Method("PlayBGM", [](MM& mm, SoundAsset clip, bool loop,
                              float volume) { return mm.PlayBGM(mm.ClipOf(clip), loop, volume); })
        .Method("onPlayBgmOver", &MM::onPlayBgmOver)
        .Method("PauseBGM", &MM::PauseBGM)
        .Method("ResumeBGM", &MM::ResumeBGM)
        .Method("StopBGM", &MM::StopBGM)
        .Method("FadeBGM", &MM::FadeBGM)
        .Method("PlaySound", [](MM& mm, AudioClipPtr clip, Vector3 position, float volume,
                                bool loop) { return mm.PlaySound(std::move(clip), position, volume, loop); })
        .Method("PlaySound", [](MM& mm, SoundAsset clip, Vector3 position, float volume,
                                bool loop) { return mm.PlaySound(mm.ClipOf(clip), position, volume, loop); })
        .Method("PauseSound", &MM::PauseSound)
        .Method("ResumeSound", &MM::ResumeSound)
        .Method("StopSound", &MM::StopSound)
        .Method("IsPlaying", &MM::IsPlaying)
        .Method("StopAllSound", &MM::StopAllSound)
        .Method("SetAudioListener", &MM::SetAudioListener);
}

void RegisterMusicManager() {
    ManagerStartup::Instance().Set<MusicManager>();
    auto& types = engine::Engine::Current().Service<engine::ComponentTypes>();
    if (!types.Find("SceneAudioManager")) types.Register<SceneAudioManager>("SceneAudioManager");
    ScriptBindings::Instance().Add("MusicManager", BindMusicManager);
}

}  // namespace kv
