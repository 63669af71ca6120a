/*
 * Plays music and sounds on pooled objects below one root object that outlives scene loads.
 * OnCreate finds or builds that root and its inactive template. PlayBGM and PlaySound take a free
 * child through TakeSoundObject, make sure it has the right controller and leave the playing to
 * that controller. A child's active flag marks it as in use, and its name prefix keeps music and
 * sound objects apart for reuse. An ended looping track comes back through onPlayOver to the
 * script function set by InitConfig.
 */
#include "assets/music_manager.h"

#include "assets/bgm_controller.h"
#include "assets/bgm_volume_controller.h"
#include "assets/scene_audio_manager.h"
#include "assets/sound_controller.h"
#include "engine/audio/audio_listener.h"
#include "engine/bundles/bundle_assets.h"
#include "engine/core/clone.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/util_settings.h"

namespace kv {

using engine::SceneObject;

MusicManager* MusicManager::Current() {
    if (!engine::Engine::Running()) return nullptr;
    return AppFacade::Instance().GetManager<MusicManager>(kManagerName);
}

void MusicManager::OnCreate() {
    listener = &sceneObject().AddComponent<engine::AudioListener>();
    if (auto* existing = SceneObject::Find(kRootName)) {
        // Another manager made the root already; this one plays through it too.
        objSoundRoot = existing;
        // The template is known by its exact name; if no child has it, TakeSoundObject creates
        // plain objects instead of copies.
        for (auto* child : existing->transform().children())
            if (child->sceneObject().name() == kTemplateName) prefabSound = &child->sceneObject();
        volumeCtrl = existing->GetComponent<BGMVolumeController>();
        return;
    }
    MakeRoot();
}

void MusicManager::MakeRoot() {
    auto& root = SceneObject::Create(std::string(kRootName));
    auto& prefab = SceneObject::Create(std::string(kTemplateName), &root.transform());
    prefab.transform().SetLocalScale({1, 1, 1});
    prefab.transform().SetLocalPosition({0, 0, 0});
    // The template stays inactive, yet TakeSoundObject does not hand it out: "prefab_sound" starts
    // with neither "BGM_" nor "SOUND_".
    prefab.SetActive(false);
    auto& ducking = root.AddComponent<BGMVolumeController>();
    ducking.Init(this);
    root.DontDestroyOnLoad();
    objSoundRoot = root;
    prefabSound = prefab;
    volumeCtrl = ducking;
}

void MusicManager::InitConfig(float fadeIn, float fadeOut, float loopSpace, script::LuaFunction playBgmOver) {
    fadeInTime = fadeIn;
    fadeOutTime = fadeOut;
    loopSpaceTime = loopSpace;
    func_playBgmOver = std::move(playBgmOver);
}

// The prefix is kept in the new name, so once the object is inactive again the next request of the
// same kind finds it. With prefix "BGM_" and clip "town" the object becomes "BGM_town", which a
// later "SOUND_" request passes over. Throws when there is no root.
SceneObject& MusicManager::TakeSoundObject(std::string_view prefix, const std::string& clipName) {
    auto* root = objSoundRoot.get();
    if (!root) throw Error("the music manager has no sound root");
    SceneObject* taken = nullptr;
    for (auto* child : root->transform().children()) {
        auto& object = child->sceneObject();
        if (!object.activeSelf() && object.name().starts_with(prefix)) {
            taken = &object;
            break;
        }
    }
    if (!taken) {
        auto* prefab = prefabSound.get();
        taken = prefab ? &engine::Instantiate(*prefab, &root->transform())
                       : &SceneObject::Create(std::string(kTemplateName), &root->transform());
    }
    taken->SetActive(true);
    taken->SetName(std::string(prefix) + clipName);
    return *taken;
}

SceneObject* MusicManager::PlayBGM(engine::AudioClipPtr clip, bool loop, float volume) {
    if (!clip) return nullptr;
    auto& object = TakeSoundObject(kBgmPrefix, clip->name());
    auto* controller = object.GetComponent<BGMController>();
    if (!controller) {
        // The times are those of now: an object keeps them for every later track.
        controller = &object.AddComponent<BGMController>();
        controller->Init(fadeInTime, fadeOutTime, loopSpaceTime, this);
    }
    // The sound objects hang below a root of their own and may outlive this manager, so the
    // callback holds a Ref and does nothing once the manager is gone.
    engine::Ref<MusicManager> self(this);
    controller->onPlayOver = [self](const std::string& name) {
        if (auto* manager = self.get()) manager->onPlayBgmOver(name);
    };
    controller->Play(std::move(clip), {0, 0, 0}, volume, loop);
    return &object;
}

void MusicManager::onPlayBgmOver(const std::string& name) {
    if (func_playBgmOver) func_playBgmOver(name);
}

// Collected into a list first, so that a caller does not stop a track while walking the root's
// children. The pointers are for use at once: nothing here keeps the controllers alive.
std::vector<BGMController*> MusicManager::PlayingBgm() const {
    std::vector<BGMController*> found;
    auto* root = objSoundRoot.get();
    if (!root) return found;
    for (auto* child : root->transform().children()) {
        auto& object = child->sceneObject();
        if (!object.activeSelf()) continue;
        if (auto* controller = object.GetComponent<BGMController>()) found.push_back(controller);
    }
    return found;
}

void MusicManager::PauseBGM() {
    for (auto* controller : PlayingBgm()) controller->Pause();
    if (auto* ambience = SceneAudioManager::Instance()) ambience->SetActive(false);
}

void MusicManager::ResumeBGM() {
    for (auto* controller : PlayingBgm()) controller->Resume();
    // The ambience that PauseBGM switched off comes back only when the setting is not 1; the
    // tracks above resume in either case.
    if (auto* ambience = SceneAudioManager::Instance(); ambience && Util::GetInt(SceneAudioManager::PLAY_BGM_KEY) != 1)
        ambience->SetActive(true);
}

void MusicManager::StopBGM(float fadeTime) {
    for (auto* controller : PlayingBgm()) controller->Stop(fadeTime);
}

void MusicManager::FadeBGM(float fadeTime, float waitTime, float from, float to) {
    if (auto* ducking = volumeCtrl.get()) ducking->BeginFade(from, to, fadeTime, waitTime);
}

SceneObject* MusicManager::PlaySound(engine::AudioClipPtr clip, engine::Vector3 position, float volume, bool loop) {
    if (!clip) return nullptr;
    auto& object = TakeSoundObject(kSoundPrefix, clip->name());
    auto* controller = object.GetComponent<SoundController>();
    if (!controller) controller = &object.AddComponent<SoundController>();
    controller->Play(std::move(clip), position, volume, loop);
    return &object;
}

void MusicManager::PauseSound(SceneObject* obj) {
    auto* controller = obj ? obj->GetComponent<SoundController>() : nullptr;
    if (controller && controller->enabled()) controller->Pause();
}

void MusicManager::ResumeSound(SceneObject* obj) {
    auto* controller = obj ? obj->GetComponent<SoundController>() : nullptr;
    if (controller && controller->enabled()) controller->Resume();
}

// Music is looked for first, so an object with a BGMController does not get the plain sound's
// stop. An object with neither controller is left as it is.
void MusicManager::StopSound(SceneObject* obj) {
    if (!obj) return;
    if (auto* bgm = obj->GetComponent<BGMController>())
        bgm->Stop(0);
    else if (auto* sound = obj->GetComponent<SoundController>())
        sound->Stop(-1);
}

bool MusicManager::IsPlaying(SceneObject* obj) const {
    auto* controller = obj ? obj->GetComponent<SoundController>() : nullptr;
    return controller && controller->isPlaying();
}

void MusicManager::StopAllSound() {
    auto* root = objSoundRoot.get();
    if (!root) return;
    for (auto* child : root->transform().children()) {
        auto& object = child->sceneObject();
        if (!object.activeSelf()) continue;
        if (auto* sound = object.GetComponent<SoundController>(); sound && !sound->isBgm) sound->Stop(-1);
    }
}

void MusicManager::SetAudioListener(bool enabled) {
    if (auto* ears = listener.get()) ears->SetEnabled(enabled);
}

engine::AudioClipPtr MusicManager::ClipOf(const std::shared_ptr<engine::EncodedAsset>& asset) {
    if (!asset) return nullptr;
    // The entries hold their assets weakly, so the cache does not keep an asset alive; clips of
    // assets that are gone are dropped here, on every call.
    std::erase_if(m_decoded, [](const auto& entry) { return entry.second.asset.expired(); });
    auto& entry = m_decoded[asset.get()];
    // The map key is only an address, so the owner is compared too; a new entry's weak pointer is
    // empty and differs as well. A null clip is stored like any other, so a damaged asset is not
    // decoded again while it lives.
    if (entry.asset.lock() != asset) entry = {asset, engine::AudioClip::Load(asset->name(), asset->bytes())};
    return entry.clip;
}

}  // namespace kv
