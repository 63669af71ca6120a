/*
 * Drives one audio source through play, pause and stop, and frees its object once the sound has
 * ended. Play fetches or adds the source and enables the component; from then on OnUpdate watches
 * the source and calls Release when it falls silent without being paused. The paused flag is what
 * separates those two kinds of silence.
 */
#include "assets/sound_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace kv {

engine::AudioSource* SoundController::audioSource() const { return m_audioSource.get(); }

engine::AudioSource& SoundController::EnsureSource() {
    if (auto* source = m_audioSource.get()) return *source;
    auto* source = sceneObject().GetComponent<engine::AudioSource>();
    if (!source) {
        source = &sceneObject().AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    m_audioSource = source;
    return *source;
}

void SoundController::Play(engine::AudioClipPtr clip, engine::Vector3 position, float volume, bool loop) {
    auto& source = EnsureSource();
    source.SetClip(std::move(clip));
    source.volume = volume;
    source.loop = loop;
    m_paused = false;
    source.Play();
    Place(position);
    isBgm = false;
}

void SoundController::Place(engine::Vector3 position) {
    transform().SetPosition(position);
    SetEnabled(true);
}

void SoundController::Pause() {
    auto* source = m_audioSource.get();
    if (!source) return;
    // A second Pause finds the source already silent; without keeping the old value the flag would
    // drop to false and OnUpdate would release the paused sound.
    m_paused = m_paused || source->isPlaying();
    source->Pause();
}

void SoundController::Resume() {
    auto* source = m_audioSource.get();
    if (!source) return;
    source->UnPause();
    m_paused = false;
}

void SoundController::Stop(float) {
    // Before the first Play there is no source, and Stop then leaves the object and the component
    // as they are.
    if (m_audioSource) Release();
}

void SoundController::Release() {
    m_paused = false;
    if (auto* source = m_audioSource.get()) {
        if (source->isPlaying()) source->Stop();
        // Dropping the clip gives up the source's hold on it while the object waits for reuse.
        source->SetClip(nullptr);
    }
    sceneObject().SetActive(false);
    SetEnabled(false);
}

bool SoundController::isPlaying() const {
    auto* source = m_audioSource.get();
    return source && source->clip() && source->isPlaying();
}

void SoundController::OnUpdate() {
    auto* source = m_audioSource.get();
    if (source && !m_paused && !source->isPlaying()) Release();
}

}  // namespace kv
