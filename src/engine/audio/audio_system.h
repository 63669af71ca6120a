#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kv::engine {

class AudioDevice;
class AudioListener;
class AudioSource;

/// The sound of the running engine, one of its services: the device, the listener that hears, and the sources
/// that play. Headless it mixes on a loopback device at the end of every frame, exactly the samples of the frame's
/// unscaled time (1,470 at 44.1 kHz under the fixed step), so that sound keeps the engine's clock and a test can
/// measure what was mixed. With a window it plays on the default output device; when none opens it logs one line
/// and mixes on a loopback device that nobody hears, so sources behave the same and the client runs silent.
/// Main thread only.
class AudioSystem {
public:
    AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    ~AudioSystem();

    /// The running engine's audio, made on first use.
    static AudioSystem& Current();

    /// Plays on the named output device from now on, or, when it does not open, silently as above. Sources that
    /// were playing stop.
    void UseOutputDevice(const std::string& name);
    /// Whether nothing reaches a speaker: headless, or no device opened.
    bool silent() const { return m_silent; }
    /// Whether mixing follows the engine's clock (a loopback device).
    bool mixesByClock() const;
    /// The mixing rate in Hz, 0 without a device.
    int frequency() const;
    /// The stereo frames mixed at the end of the last frame, interleaved left and right; empty on an output device.
    std::span<const float> lastMix() const { return m_mix; }
    /// Stereo frames mixed by the clock since the device opened.
    int64_t framesMixed() const { return m_framesMixed; }

    /// The master volume of what the listener hears, 0 to 1.
    float listenerVolume() const { return m_listenerVolume; }
    void SetListenerVolume(float volume);
    /// The listener that hears: the one enabled last among those still enabled, or null (then nothing is heard).
    AudioListener* activeListener() const;

    // For the audio components.
    const std::shared_ptr<AudioDevice>& device() const { return m_device; }
    /// A voice for a source, or 0 (after one log line until a voice frees) when the device has none left.
    unsigned TakeVoice();
    void ReturnVoice(unsigned voice);
    /// Keeps a source up to date each frame while it plays.
    void Track(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    /// Where the active listener is, in world space; the origin without one.
    Vector3 listenerPosition() const;

private:
    void OpenDevice(const std::string& outputName, bool headless);
    void CloseDevice();
    void EndFrame();
    void UpdateListener();
    int FramesDue();

    std::shared_ptr<AudioDevice> m_device;
    bool m_silent = true;
    int m_hook = 0;
    std::vector<float> m_mix;
    int64_t m_framesMixed = 0;
    int64_t m_clockFrames = 0;  // engine frames mixed on the fixed step
    double m_owedFrames = 0;    // fractions of a sample frame carried to the next engine frame
    float m_listenerVolume = 1;
    std::vector<Ref<AudioListener>> m_listeners;  // in the order they were enabled
    std::vector<Ref<AudioSource>> m_playing;
    std::vector<unsigned> m_freeVoices;
    bool m_outOfVoicesLogged = false;
};

}  // namespace kv::engine
