#pragma once

#include "engine/core/math.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kv::engine {

/// One OpenAL device with its context. An output device mixes on its own thread into the speakers; a loopback
/// device mixes only when asked, so the engine can feed it exactly the samples of each frame. Everything the audio
/// layer asks of OpenAL goes through the device it belongs to, which makes its context current first, so that two
/// engines in one process do not mix up their sounds. Main thread only.
class AudioDevice {
public:
    /// The mixing rate of a loopback device, and what an output device is asked for.
    static constexpr int kFrequency = 44100;

    /// A loopback device, mixing stereo floats at kFrequency; raises kv::Error when OpenAL cannot make one.
    static std::shared_ptr<AudioDevice> OpenLoopback();
    /// The named output device (empty: the system's default); raises kv::Error when it does not open.
    static std::shared_ptr<AudioDevice> OpenOutput(const std::string& name);

    AudioDevice(const AudioDevice&) = delete;
    ~AudioDevice();

    bool loopback() const { return m_loopback; }
    int frequency() const { return m_frequency; }

    /// A point or direction of the engine's left-handed space (+z ahead) in OpenAL's right-handed one (-z ahead).
    static std::array<float, 3> ToDeviceSpace(const Vector3& v) { return {v.x, v.y, -v.z}; }

    /// Makes this device's context the current one, when it is not.
    void Use() const;
    /// Mixes `frames` stereo frames, interleaved left and right, into out; loopback devices only.
    void Render(float* out, int frames) const;

    /// A buffer holding 16-bit samples; raises kv::Error when OpenAL refuses them.
    unsigned MakeBuffer(const std::vector<int16_t>& samples, int channels, int frequency);
    void ReleaseBuffer(unsigned buffer);
    /// A source (one voice), or 0 when the device has no voice left. Voices are kept for reuse and go with the
    /// device.
    unsigned MakeSource();

private:
    // OpenAL's device and context, kept opaque so that its headers stay in the audio layer's sources.
    AudioDevice(void* device, bool loopback);
    void CreateContext(const int* attributes);

    void* m_device = nullptr;
    void* m_context = nullptr;
    bool m_loopback = false;
    int m_frequency = kFrequency;
    void* m_render = nullptr;         // the loopback extension's render function
    std::vector<unsigned> m_buffers;  // deleted with the device when their clips are still alive
    std::vector<unsigned> m_sources;
};

}  // namespace kv::engine
