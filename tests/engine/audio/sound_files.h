#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Small sound and movie files made in the test, so that nothing opaque is kept in the source tree.
namespace kv::testing {

/// Samples of a sine tone, interleaved over the channels (the same tone on each).
std::vector<int16_t> Sine(double hertz, double seconds, int frequency, int channels = 1, double amplitude = 0.5);
/// A 16-bit PCM WAV file.
std::string WavFile(const std::vector<int16_t>& samples, int channels, int frequency);
/// An Ogg Vorbis file, encoded by the sound-file library.
std::string VorbisFile(const std::vector<int16_t>& samples, int channels, int frequency);

struct Rgb {
    uint8_t r, g, b;
};
/// An Ogg Theora movie, frame k coloured colourOf(k): solid, or with a brightness that varies from pixel to pixel
/// by up to ±grain, so that the frames, and not the headers, make most of the file.
std::string TheoraMovie(int frames, int framesPerSecond, int width, int height, const std::function<Rgb(int)>& colourOf,
                        int grain = 0);

}  // namespace kv::testing
