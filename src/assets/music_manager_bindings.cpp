/*
 * Publishes the music manager to the scripts and to the start-up of the engine.
 * RegisterMusicManager sets the manager's slot, makes the ambience component's type known and
 * hands BindMusicManager over to the script bindings; BindMusicManager describes the class to the
 * script state it is given. PlayBGM and PlaySound are each bound twice under one name, once for a
 * decoded clip and once for a bundle's sound asset, and the second form goes through ClipOf to
 * reach the same manager method.
 */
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

// The two forms of PlayBGM and of PlaySound differ only in the type of the clip argument. A
// missing or damaged asset gives a null clip from ClipOf, which the manager answers with null,
// just as it does for a missing decoded clip.
void BindMusicManager(script::State& state) {
    // A clip is either one the scripts decoded themselves or a sound asset of a bundle, decoded here once.
    state.ModuleAt("ZuravodadO.Manager")
        .Class<MM, View>("MusicManager")
        .Doc(
            "Background music and sounds, `LuaHelper.GetMusicManager()`: each plays on a pooled object below "
            "\"_SOUND_POOL\".")
        .Method("InitConfig",
                [](MM& mm, float fadeIn, float fadeOut, float loopSpace, std::optional<script::LuaFunction> over) {
                    // When the scripts leave the function out, an empty one replaces the earlier
                    // one; onPlayBgmOver tests for that and calls nothing, so leaving it out
                    // switches the notice off.
                    mm.InitConfig(fadeIn, fadeOut, loopSpace, over.value_or(script::LuaFunction{}));
                })
        .Doc(
            "The fade-in, fade-out and loop gap, in seconds, of music started from now on, and function(name) told "
            "when a looping track ends.")
        .Method("PlayBGM", [](MM& mm, AudioClipPtr clip, bool loop,
                              float volume) { return mm.PlayBGM(std::move(clip), loop, volume); })
        .Doc(
            "Starts background music from a clip or a bundle's sound asset, looping or not, at a volume; returns its "
            "object, or nil without a clip.")
        .Method("PlayBGM", [](MM& mm, SoundAsset clip, bool loop,
                              float volume) { return mm.PlayBGM(mm.ClipOf(clip), loop, volume); })
        .Method("onPlayBgmOver", &MM::onPlayBgmOver)
        .Doc("Hands the name of an ended looping track to the function of InitConfig.")
        .Method("PauseBGM", &MM::PauseBGM)
        .Doc("Pauses the background music.")
        .Method("ResumeBGM", &MM::ResumeBGM)
        .Doc("Resumes the background music.")
        .Method("StopBGM", &MM::StopBGM)
        .Doc("Stops every background track, fading out over the seconds given when above 0.")
        .Method("FadeBGM", &MM::FadeBGM)
        .Doc("Ducks the music: its volume factor goes from one value to another over a time, holds, and comes back.")
        .Method("PlaySound", [](MM& mm, AudioClipPtr clip, Vector3 position, float volume,
                                bool loop) { return mm.PlaySound(std::move(clip), position, volume, loop); })
        .Doc(
            "Plays a sound from a clip or a bundle's sound asset at a world position, at a volume, looping or not; "
            "returns its object, or nil without a clip.")
        .Method("PlaySound", [](MM& mm, SoundAsset clip, Vector3 position, float volume,
                                bool loop) { return mm.PlaySound(mm.ClipOf(clip), position, volume, loop); })
        .Method("PauseSound", &MM::PauseSound)
        .Doc("Pauses the sound of an object that PlaySound or PlayBGM returned.")
        .Method("ResumeSound", &MM::ResumeSound)
        .Doc("Resumes such a sound.")
        .Method("StopSound", &MM::StopSound)
        .Doc("Stops such a sound at once.")
        .Method("IsPlaying", &MM::IsPlaying)
        .Doc("Whether such a sound plays.")
        .Method("StopAllSound", &MM::StopAllSound)
        .Doc("Stops every plain sound; the music goes on.")
        .Method("SetAudioListener", &MM::SetAudioListener)
        .Doc("Switches the hearing of the scene on or off.");
}

// An engine must be current at this point, because the component types are one of its services;
// the manager slot and the script bindings are reached through their own instances.
void RegisterMusicManager() {
    ManagerStartup::Instance().Set<MusicManager>();
    auto& types = engine::Engine::Current().Service<engine::ComponentTypes>();
    // Registers the type only if the engine does not know the name yet, so a registration made
    // earlier under that name stays in place.
    if (!types.Find("SceneAudioManager")) types.Register<SceneAudioManager>("SceneAudioManager");
    ScriptBindings::Instance().Add("MusicManager", BindMusicManager);
}

}  // namespace kv
