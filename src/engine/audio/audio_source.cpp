/*
 * Plays clips on OpenAL sources, here called voices, borrowed from the AudioSystem. The clip set
 * on the component uses one voice that is kept between plays, while each one-shot gets its own and
 * gives it back when it ends. Apply turns the settings into gain, pitch and position, before a
 * voice starts and again on each Refresh while it plays. Voice handles mean something only on the
 * device that made them, so m_voiceDevice is checked before they are used. Clips in use are held
 * by pointer, since a clip's destructor releases its buffer.
 */
#include "engine/audio/audio_source.h"

#include "base/log.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace kv::engine {
namespace {

constexpr float kHighestPitch = 3;
constexpr float kLowestPitch = 0.01f;
// Above 0, because Apply divides by a distance that may be this small.
constexpr float kShortestDistance = 0.0001f;

/// A setting as the device may take it: within its range, and the fallback when it is not a number.
float Within(float value, float low, float high, float fallback) {
    // With a range of 0 to 1, 5 becomes 1 and -2 becomes 0. Infinities count as unusable too and
    // give the fallback, not the nearer bound.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

int StateOf(unsigned voice) {
    // Asks the current context, so the voice's device must have been made current by the caller.
    ALint state = AL_INITIAL;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

void AudioSource::Describe(ComponentTypeBuilder<AudioSource>& type) {
    // The clip is bound to the member itself, not to SetClip. Play compares m_attached with
    // m_clip, so a clip put there directly still gets its buffer attached.
    type.Field("clip", &AudioSource::m_clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
}

unsigned AudioSource::Voice(bool take) {
    auto& system = AudioSystem::Current();
    // The same number could name a different voice on a new device, so every handle is forgotten
    // when the device changes, one-shots included.
    if (m_voiceDevice.lock() != system.device()) {
        // A voice of a device that has gone went with it.
        m_voice = 0;
        m_attached.reset();
        m_oneShots.clear();
        m_voiceDevice = system.device();
    }
    if (!m_voice && take) m_voice = system.TakeVoice();
    if (system.device()) system.device()->Use();
    return m_voice;
}

int AudioSource::State() const {
    auto device = m_voiceDevice.lock();
    // Without a voice the state is neither playing nor paused, so isPlaying and isPaused are both
    // false.
    if (!device || !m_voice) return AL_INITIAL;
    device->Use();
    return StateOf(m_voice);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == m_clip) return;
    Stop();
    m_clip = std::move(clip);
    m_startTime = 0;
}

void AudioSource::Play() {
    if (!m_clip || !IsActiveAndEnabled()) return;
    const unsigned voice = Voice(true);
    if (!voice) return;
    // OpenAL does not let a source change its buffer while it plays or is paused.
    alSourceStop(voice);
    if (m_attached != m_clip) {
        // The voice lets go of the old buffer before the old clip is dropped, as that may be the
        // clip's last owner and delete the buffer. If the new buffer fails, m_attached stays empty
        // and the next Play tries again.
        alSourcei(voice, AL_BUFFER, 0);
        m_attached.reset();
        try {
            alSourcei(voice, AL_BUFFER, static_cast<ALint>(m_clip->BufferOn(AudioSystem::Current().device())));
        } catch (const std::exception& e) {
            log::Error("{} cannot play '{}': {}", name(), m_clip->name(), e.what());
            return;
        }
        m_attached = m_clip;
    }
    // Set before starting, so that the first samples already have the right gain and place.
    Apply(voice, 1);
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice);
    if (m_startTime > 0) alSourcef(voice, AL_SEC_OFFSET, m_startTime);
    // The start time serves once; a later Play begins at 0 unless SetTime is called again.
    m_startTime = 0;
    AudioSystem::Current().Track(*this);
}

void AudioSource::Pause() {
    // Voice runs first even when there are only one-shots: it drops handles of a device that has
    // gone and makes the current one's context current for the calls below.
    if (!Voice(false) && m_oneShots.empty()) return;
    if (m_voice && StateOf(m_voice) == AL_PLAYING) alSourcePause(m_voice);
    for (auto& shot : m_oneShots)
        if (StateOf(shot.voice) == AL_PLAYING) alSourcePause(shot.voice);
}

void AudioSource::UnPause() {
    if (!Voice(false) && m_oneShots.empty()) return;
    bool resumed = false;
    // Only paused voices are resumed, since playing a stopped one would start it from the
    // beginning.
    if (m_voice && StateOf(m_voice) == AL_PAUSED) {
        alSourcePlay(m_voice);
        resumed = true;
    }
    for (auto& shot : m_oneShots)
        if (StateOf(shot.voice) == AL_PAUSED) {
            alSourcePlay(shot.voice);
            resumed = true;
        }
    if (resumed) AudioSystem::Current().Track(*this);
}

void AudioSource::Stop() {
    m_startTime = 0;
    // Works from the remembered device and never takes a voice. The main voice is stopped but kept
    // for the next Play; those of one-shots go back to the system.
    auto device = m_voiceDevice.lock();
    if (!device) return;
    device->Use();
    if (m_voice) alSourceStop(m_voice);
    auto* system = Engine::Current().FindService<AudioSystem>();
    for (auto& shot : m_oneShots)
        if (system) system->ReturnVoice(shot.voice);
    m_oneShots.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    // Takes no voice, but clears stale handles and records the running device, which Stop and
    // Refresh need even if Play was never called.
    Voice(false);
    auto& system = AudioSystem::Current();
    const unsigned voice = system.TakeVoice();
    if (!voice) return;
    system.device()->Use();
    try {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(clip->BufferOn(system.device())));
    } catch (const std::exception& e) {
        log::Error("{} cannot play '{}': {}", name(), clip->name(), e.what());
        // Not yet in m_oneShots, so no later step would give this voice back.
        system.ReturnVoice(voice);
        return;
    }
    const float scale = Within(volumeScale, 0, 1, 0);
    Apply(voice, scale);
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    alSourcePlay(voice);
    // The entry owns the clip, which keeps the buffer alive until the shot ends, and keeps the
    // scale for Refresh to apply again.
    m_oneShots.push_back({voice, std::move(clip), scale});
    system.Track(*this);
}

bool AudioSource::isPlaying() const { return State() == AL_PLAYING; }

bool AudioSource::isPaused() const { return State() == AL_PAUSED; }

float AudioSource::time() const {
    const int state = State();
    if (state != AL_PLAYING && state != AL_PAUSED) return m_startTime;
    ALfloat seconds = 0;
    // State has already made the voice's device current.
    alGetSourcef(m_voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::SetTime(float seconds) {
    const float length = m_clip ? m_clip->length() : 0;
    // Stops one output sample short of the end, so the offset stays inside the clip: for 2 s that
    // is about 1.99998. Without a clip the result is 0.
    const float at = Within(seconds, 0, std::max(0.0f, length - 1.0f / AudioDevice::kFrequency), 0);
    const int state = State();
    if ((state == AL_PLAYING || state == AL_PAUSED) && m_attached == m_clip)
        alSourcef(m_voice, AL_SEC_OFFSET, at);
    else
        m_startTime = at;
}

void AudioSource::Apply(unsigned voice, float volumeScale) const {
    const float blend = Within(spatialBlend, 0, 1, 0);
    float fallOff = 1;
    if (blend > 0) {
        const float nearest = Within(minDistance, kShortestDistance, 1e9f, 1);
        // At least nearest, so that the clamp below has its bounds in order even when maxDistance
        // is set below minDistance.
        const float farthest = Within(maxDistance, nearest, 1e9f, nearest);
        const float distance = glm::length(transform().position() - AudioSystem::Current().listenerPosition());
        // With distances 1 and 500, a source 4 away gives 0.25, one at 0.5 gives 1, and one at
        // 1000 gives 0.002. A distance that is not finite counts as farthest, the quietest.
        const float heard = nearest / std::clamp(std::isfinite(distance) ? distance : farthest, nearest, farthest);
        // The blend mixes full volume with the distance volume: at 0.5 and heard 0.25 this is 0.5
        // + 0.125 = 0.625, so a volume of 0.8 ends as a gain of 0.5.
        fallOff = (1 - blend) + blend * heard;
    }
    const float gain = mute ? 0 : Within(volume, 0, 1, 0) * volumeScale * fallOff;
    alSourcef(voice, AL_GAIN, gain);
    alSourcef(voice, AL_PITCH, Within(pitch, kLowestPitch, kHighestPitch, 1));
    // A flat stereo clip goes to the speakers side for side; placed in space, the device pans its two sides.
    alSourcei(voice, AL_DIRECT_CHANNELS_SOFT, blend > 0 ? AL_FALSE : AL_TRUE);
    if (blend > 0) {
        auto position = AudioDevice::ToDeviceSpace(transform().position());
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(voice, AL_POSITION, position.data());
    } else {
        // Position 0 relative to the listener stays centred wherever the listener moves.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0, 0, 0);
    }
}

bool AudioSource::Refresh() {
    auto device = m_voiceDevice.lock();
    if (!device) return false;
    device->Use();
    bool playing = false;
    if (m_voice && StateOf(m_voice) == AL_PLAYING) {
        Apply(m_voice, 1);
        // Clearing loop during play lets the current pass run to its end instead of cutting it
        // off.
        alSourcei(m_voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        playing = true;
    }
    auto* system = Engine::Current().FindService<AudioSystem>();
    std::erase_if(m_oneShots, [&](const OneShot& shot) {
        const int state = StateOf(shot.voice);
        // A finished shot returns its voice and leaves the list, releasing its clip. A paused one
        // stays but does not count as playing.
        if (state == AL_STOPPED || state == AL_INITIAL) {
            if (system) system->ReturnVoice(shot.voice);
            return true;
        }
        if (state == AL_PLAYING) {
            Apply(shot.voice, shot.volumeScale);
            playing = true;
        }
        return false;
    });
    return playing;
}

void AudioSource::OnEnable() {
    if (playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoices(); }

void AudioSource::ReleaseVoices() {
    Stop();
    auto* system = Engine::Current().FindService<AudioSystem>();
    // If the device has gone, the handle is worthless and is only forgotten, not returned.
    if (system && !m_voiceDevice.expired() && m_voice) system->ReturnVoice(m_voice);
    m_voice = 0;
    m_attached.reset();
}

}  // namespace kv::engine
