/*
 * Drives the engine's sound once per frame: an end-of-frame hook sends the active listener to
 * OpenAL, refreshes the playing sources and, on a loopback device, mixes as many sample frames as
 * the engine's clock has moved on. Opening tries an output device unless headless, then loopback;
 * if that fails too the device stays null, which the frame and voice methods check first. Sources
 * borrow OpenAL voices from a pool that belongs to the open device, so closing the device empties
 * the pool.
 */
#include "engine/audio/audio_system.h"

#include "base/log.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace kv::engine {
namespace {
// Rounded rather than cut off, because the inverse of a stored 1/30 can land just below 30 and a
// plain cast would then give 29.
const int kFixedFramesPerSecond = static_cast<int>(std::lround(1.0 / Time::kFixedStep));
}  // namespace

AudioSystem::AudioSystem() {
    auto& engine = Engine::Current();
    OpenDevice("", engine.options().headless);
    m_hook = engine.AddFrameHook(Engine::FramePoint::EndFrame, [this] { EndFrame(); });
}

AudioSystem::~AudioSystem() {
    // The hook captures this, so it must go before the object does; once the engine has stopped
    // there is nothing to remove it from.
    if (Engine::Running()) Engine::Current().RemoveFrameHook(m_hook);
    CloseDevice();
}

AudioSystem& AudioSystem::Current() { return Engine::Current().Service<AudioSystem>(); }

void AudioSystem::OpenDevice(const std::string& outputName, bool headless) {
    m_silent = true;
    if (!headless) {
        try {
            m_device = AudioDevice::OpenOutput(outputName);
            m_silent = false;
        } catch (const std::exception& e) {
            log::Warning("{}; the client runs silent", e.what());
        }
    }
    // Reached both when headless and when the output failed to open; m_silent is still true in
    // either case.
    if (!m_device) {
        try {
            m_device = AudioDevice::OpenLoopback();
        } catch (const std::exception& e) {
            log::Error("{}; sound is off", e.what());
        }
    }
    m_framesMixed = 0;
    m_clockFrames = 0;
    m_owedFrames = 0;
    // The longest frame the clock gives, so that mixing never allocates.
    const auto longest = static_cast<size_t>(std::ceil(Time::kMaximumDelta * frequency())) + 2;
    m_mix.reserve(longest * 2);
    m_mix.clear();
}

void AudioSystem::CloseDevice() {
    // Voice numbers mean something only on the device that made them, so none may be kept for the
    // next one.
    m_playing.clear();
    m_freeVoices.clear();
    m_mix.clear();
    m_device.reset();
}

void AudioSystem::UseOutputDevice(const std::string& name) {
    CloseDevice();
    OpenDevice(name, false);
}

bool AudioSystem::mixesByClock() const { return m_device && m_device->loopback(); }

int AudioSystem::frequency() const { return m_device ? m_device->frequency() : 0; }

void AudioSystem::SetListenerVolume(float volume) {
    // std::clamp passes NaN through, so non-finite values are caught first; infinity therefore
    // gives 0, not 1.
    m_listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0;
}

AudioListener* AudioSystem::activeListener() const {
    for (auto it = m_listeners.rbegin(); it != m_listeners.rend(); ++it)
        if (auto* listener = it->get(); listener && listener->IsActiveAndEnabled()) return listener;
    return nullptr;
}

Vector3 AudioSystem::listenerPosition() const {
    auto* listener = activeListener();
    return listener ? listener->transform().position() : Vector3(0);
}

void AudioSystem::AddListener(AudioListener& listener) {
    Ref<AudioListener> ref(listener);
    // Erasing first keeps one entry per listener and moves a re-enabled one to the back, where
    // activeListener() starts looking.
    std::erase(m_listeners, ref);
    m_listeners.push_back(ref);
}

void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(m_listeners, Ref<AudioListener>(listener)); }

unsigned AudioSystem::TakeVoice() {
    if (!m_device) return 0;
    if (!m_freeVoices.empty()) {
        unsigned voice = m_freeVoices.back();
        m_freeVoices.pop_back();
        return voice;
    }
    unsigned voice = m_device->MakeSource();
    if (!voice && !m_outOfVoicesLogged) {
        log::Warning("the sound device has no free voice; sounds are skipped until one frees");
        m_outOfVoicesLogged = true;
    }
    return voice;
}

void AudioSystem::ReturnVoice(unsigned voice) {
    if (!m_device || !voice) return;
    m_device->Use();
    // Stopped before its buffer is detached, since OpenAL refuses to change the buffer of a
    // playing source.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    m_freeVoices.push_back(voice);
    m_outOfVoicesLogged = false;
}

void AudioSystem::Track(AudioSource& source) {
    Ref<AudioSource> ref(source);
    if (std::find(m_playing.begin(), m_playing.end(), ref) == m_playing.end()) m_playing.push_back(ref);
}

// Needs a device, which EndFrame() has checked. Without a listener the gain drops to 0 and the old
// position stays.
void AudioSystem::UpdateListener() {
    m_device->Use();
    auto* listener = activeListener();
    alListenerf(AL_GAIN, listener ? m_listenerVolume : 0.0f);
    if (!listener) return;
    auto& transform = listener->transform();
    auto position = AudioDevice::ToDeviceSpace(transform.position());
    auto at = AudioDevice::ToDeviceSpace(transform.forward());
    auto up = AudioDevice::ToDeviceSpace(transform.up());
    const float orientation[] = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_POSITION, position.data());
    alListenerfv(AL_ORIENTATION, orientation);
}

int AudioSystem::FramesDue() {
    auto& time = Engine::Current().time();
    const int64_t rate = frequency();
    int64_t due;
    if (time.fixedStep()) {
        // Whole engine frames of 1/30 s: 1,470 sample frames each at 44.1 kHz, with no rounding drift.
        ++m_clockFrames;
        // Takes the difference of running totals, so a rate that 30 does not divide still adds up:
        // at 11,025 Hz the first frame gets 367 and the second 368.
        due = m_clockFrames * rate / kFixedFramesPerSecond - m_framesMixed;
    } else {
        // At 44.1 kHz a frame of 0.016 s owes 705.6: 705 are mixed now and 0.6 is carried, so the
        // next such frame gets 706.
        m_owedFrames += static_cast<double>(time.unscaledDeltaTime()) * static_cast<double>(rate);
        due = static_cast<int64_t>(m_owedFrames);
        m_owedFrames -= static_cast<double>(due);
    }
    // Capped to the space OpenDevice() reserved, so the resize in EndFrame() stays within
    // capacity.
    return static_cast<int>(std::clamp<int64_t>(due, 0, static_cast<int64_t>(m_mix.capacity() / 2)));
}

void AudioSystem::EndFrame() {
    if (!m_device) return;
    UpdateListener();
    for (size_t i = 0; i < m_playing.size();) {
        auto* source = m_playing[i].get();
        if (source && source->Refresh()) {
            ++i;
        } else {
            // The last entry fills the gap, so i stays put to refresh it next; the order of
            // m_playing carries no meaning.
            m_playing[i] = m_playing.back();
            m_playing.pop_back();
        }
    }
    if (!mixesByClock()) return;
    const int frames = FramesDue();
    m_mix.resize(static_cast<size_t>(frames) * 2);
    m_device->Render(m_mix.data(), frames);
    m_framesMixed += frames;
}

}  // namespace kv::engine
