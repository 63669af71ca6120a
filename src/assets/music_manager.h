#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "framework/core/manager_name.h"
#include "framework/core/view.h"
#include "script/lua_handles.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

namespace engine {
class AudioListener;
class EncodedAsset;
}  // namespace engine

class BGMController;
class BGMVolumeController;
class SoundController;

/// Plays the background music and the sound effects that the scripts ask for. It owns the sound objects (the
/// children of "_SOUND_POOL", kept across scene loads), reuses a freed object for the next sound of its kind, fades
/// background music in and out, ducks it, and tells the scripts when a looping track has ended so that they can
/// start the next one. Main thread only.
class MusicManager final : public View {
public:
    static constexpr std::string_view kManagerName = ManagerName::Music;
    static constexpr std::string_view kRootName = "_SOUND_POOL";
    static constexpr std::string_view kTemplateName = "prefab_sound";
    static constexpr std::string_view kBgmPrefix = "BGM_";
    static constexpr std::string_view kSoundPrefix = "SOUND_";

    /// The manager registered in the running application, or null.
    static MusicManager* Current();

    void OnCreate() override;

    /// Sets the times of background-music objects made from now on and replaces the play-over function.
    void InitConfig(float fadeIn, float fadeOut, float loopSpace, script::LuaFunction playBgmOver);
    /// Starts a background track on a free object; a track already playing goes on. Null without clip.
    engine::SceneObject* PlayBGM(engine::AudioClipPtr clip, bool loop, float volume);
    /// Hands the name of a looping track that has ended to the scripts' play-over function, when one is set.
    void onPlayBgmOver(const std::string& name);
    void PauseBGM();
    void ResumeBGM();
    /// Stops every background track, fading out over fadeTime when it is above 0.
    void StopBGM(float fadeTime);
    /// Ducks the music: the volume factor goes from `from` to `to` over fadeTime, holds waitTime, and comes back.
    void FadeBGM(float fadeTime, float waitTime, float from, float to);

    /// Starts a sound effect at a world position; null without clip. The music factor does not apply to it.
    engine::SceneObject* PlaySound(engine::AudioClipPtr clip, engine::Vector3 position, float volume, bool loop);
    void PauseSound(engine::SceneObject* obj);
    void ResumeSound(engine::SceneObject* obj);
    /// Stops background music at once, without fade, or a plain sound.
    void StopSound(engine::SceneObject* obj);
    bool IsPlaying(engine::SceneObject* obj) const;
    /// Stops every plain sound; background music goes on.
    void StopAllSound();
    void SetAudioListener(bool enabled);

    /// The factor applied to every background-music volume.
    float VolumeMul() const { return volumeMul; }
    void SetVolumeMul(float value) { volumeMul = value; }

    /// The clip decoded from a sound asset of a bundle, decoded once while the asset lives; null for a damaged one.
    engine::AudioClipPtr ClipOf(const std::shared_ptr<engine::EncodedAsset>& asset);

    engine::Ref<engine::AudioListener> listener;
    engine::Ref<engine::SceneObject> objSoundRoot;
    engine::Ref<engine::SceneObject> prefabSound;
    float fadeInTime = 3;
    float fadeOutTime = 3;
    float loopSpaceTime = 6;
    script::LuaFunction func_playBgmOver;
    engine::Ref<BGMVolumeController> volumeCtrl;
    float volumeMul = 1;

private:
    /// The first inactive child of the root whose name starts with the prefix, or a new copy of the template;
    /// activated and named prefix + clip name.
    engine::SceneObject& TakeSoundObject(std::string_view prefix, const std::string& clipName);
    /// Every background-music controller among the root's active children.
    std::vector<BGMController*> PlayingBgm() const;
    void MakeRoot();

    struct DecodedClip {
        std::weak_ptr<engine::EncodedAsset> asset;
        engine::AudioClipPtr clip;
    };
    std::map<const engine::EncodedAsset*, DecodedClip> m_decoded;
};

}  // namespace kv
