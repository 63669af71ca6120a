#include "sounds.h"

#include <sndfile.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace kv::sample {

namespace {

constexpr float kTau = glm::two_pi<float>();

Samples Silence(float seconds) { return Samples(static_cast<size_t>(seconds * kSampleRate), 0.0f); }
float Time(size_t i) { return static_cast<float>(i) / kSampleRate; }

/// A repeatable noise source, so that the same generator writes the same files.
class Noise {
public:
    float Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t m_state = 12345;
};

float Envelope(float t, float attack, float decay) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); }

float NoteFrequency(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

void Normalise(Samples& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0)
        for (float& s : samples) s *= peak / loudest;
}

}  // namespace

Samples HitSound() {
    Samples samples = Silence(0.25f);
    Noise noise;
    float low = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = Time(i);
        const float thump = std::sin(kTau * (90 - 200 * t) * t) * Envelope(t, 0.003f, 0.06f);
        low += 0.35f * (noise.Next() - low);  // a one-pole low pass takes the hiss off the crack
        samples[i] = 0.8f * thump + 0.6f * low * Envelope(t, 0.001f, 0.03f);
    }
    Normalise(samples, 0.9f);
    return samples;
}

Samples CastSound() {
    Samples samples = Silence(0.6f);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = Time(i);
        const float pitch = 440 + 660 * t;
        const float phase = kTau * (440 * t + 330 * t * t);  // the integral of the rising pitch
        const float shimmer = 0.5f + 0.5f * std::sin(kTau * 14 * t);
        const float tone =
            std::sin(phase) + 0.4f * std::sin(2 * phase) * shimmer + 0.2f * std::sin(kTau * pitch * 1.5f * t);
        samples[i] = tone * Envelope(t, 0.05f, 0.2f);
    }
    Normalise(samples, 0.7f);
    return samples;
}

Samples FootstepSound() {
    Samples samples = Silence(0.12f);
    Noise noise;
    float low = 0, lower = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        low += 0.2f * (noise.Next() - low);
        lower += 0.2f * (low - lower);
        samples[i] = lower * Envelope(Time(i), 0.005f, 0.025f);
    }
    Normalise(samples, 0.6f);
    return samples;
}

Samples MusicLoop() {
    // Four bars of two seconds: C, A minor, F, G, each as four beats of a soft chord with a bass note on the beat.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int tune[16] = {72, 71, 67, 64, 69, 67, 64, 60, 65, 67, 69, 72, 74, 71, 67, 71};
    Samples samples = Silence(8.0f);
    const float beat = 0.5f;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = Time(i);
        const int beatIndex = static_cast<int>(t / beat);
        const float inBeat = t - beatIndex * beat;
        const int* chord = chords[beatIndex / 4 % 4];
        float pad = 0;
        for (int n = 0; n < 3; ++n) pad += std::sin(kTau * NoteFrequency(chord[n]) * t);
        pad *= 0.12f * Envelope(inBeat, 0.02f, 0.6f);
        const float bassFrequency = NoteFrequency(chord[0] - 24);
        const float bassWave = 2 * std::abs(2 * std::fmod(bassFrequency * t, 1.0f) - 1) - 1;  // a triangle
        const float bass = 0.35f * bassWave * Envelope(inBeat, 0.01f, 0.25f);
        const float lead =
            0.22f * std::sin(kTau * NoteFrequency(tune[beatIndex % 16]) * t) * Envelope(inBeat, 0.01f, 0.18f);
        const float tail = std::min(1.0f, (beat - inBeat) / 0.02f);  // each beat fades out before the next
        samples[i] = (pad + bass + lead) * tail;
    }
    // Every beat rises from silence and falls back to it, so the loop's end meets its start without a click.
    Normalise(samples, 0.7f);
    return samples;
}

void WriteWav(const std::string& path, const Samples& samples) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(path + ": " + sf_strerror(nullptr));
    const auto written = sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    if (written != static_cast<sf_count_t>(samples.size())) throw std::runtime_error(path + ": a short write");
}

}  // namespace kv::sample
