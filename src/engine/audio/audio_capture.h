#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace kv::engine {

/// Records from the system's default sound input device: 16-bit mono samples at kFrequency, taken from the device
/// whenever Poll is called. Main thread only.
class AudioCapture {
public:
    static constexpr int kFrequency = 16000;

    /// Starts recording; null when the engine runs headless or the device does not open (the log says which).
    static std::unique_ptr<AudioCapture> Open();
    AudioCapture(const AudioCapture&) = delete;
    ~AudioCapture();

    /// Takes what the device recorded since the last call.
    void Poll();
    /// Stops recording and gives every sample recorded.
    std::vector<int16_t> Stop();

private:
    explicit AudioCapture(void* device) : m_device(device) {}

    void* m_device;  // OpenAL's capture device, kept opaque so that its headers stay in the audio layer's sources
    std::vector<int16_t> m_samples;
    bool m_stopped = false;
};

/// Writes mono 16-bit samples as a WAV file, replacing the file whole. Raises kv::Error when it cannot be written.
void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int frequency);

}  // namespace kv::engine
