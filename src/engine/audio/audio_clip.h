#pragma once

#include "engine/core/asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

class AudioDevice;

/// A sound: its samples decoded once from a WAV or Ogg Vorbis file (or any other form the sound-file library
/// reads), as 16-bit mono or stereo. The device gets its copy on first play.
class AudioClip final : public Asset {
public:
    /// The longest clip decoded; longer sounds are refused rather than filling memory.
    static constexpr double kLongestSeconds = 20 * 60;

    /// Decodes a sound file held in memory; raises kv::Error saying what is wrong with a damaged one.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string_view bytes);
    /// As FromBytes, but a damaged sound logs one line and gives null, for loaders that go on without it.
    static std::shared_ptr<AudioClip> Load(std::string name, std::string_view bytes);

    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    ~AudioClip() override;

    /// Seconds.
    float length() const { return static_cast<float>(static_cast<double>(samples()) / m_frequency); }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    /// Sample frames (one sample of each channel).
    int64_t samples() const { return static_cast<int64_t>(m_samples.size()) / m_channels; }
    /// Interleaved samples.
    const std::vector<int16_t>& data() const { return m_samples; }

    /// This clip's buffer on the device, made on first use; raises kv::Error when the device refuses it.
    unsigned BufferOn(const std::shared_ptr<AudioDevice>& device) const;

private:
    std::vector<int16_t> m_samples;
    int m_channels;
    int m_frequency;
    mutable unsigned m_buffer = 0;
    mutable std::weak_ptr<AudioDevice> m_bufferDevice;  // the buffer is gone with its device
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace kv::engine
