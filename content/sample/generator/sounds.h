#pragma once

#include <string>
#include <vector>

namespace kv::sample {

/// Mono sounds in floats (-1 to 1) at one rate, made by simple synthesis and saved as 16-bit WAV files.
inline constexpr int kSampleRate = 22050;
using Samples = std::vector<float>;

/// A blow: a short thump under a burst of noise.
Samples HitSound();
/// A spell: a rising, shimmering tone.
Samples CastSound();
/// A step on grass: a soft, low rustle.
Samples FootstepSound();
/// Eight seconds of music that loop without a seam: a chord pattern, a bass line and a small tune.
Samples MusicLoop();

/// Writes the samples as a WAV file; raises std::runtime_error when the file cannot be written.
void WriteWav(const std::string& path, const Samples& samples);

}  // namespace kv::sample
