/*
 * Records mono sound through OpenAL's capture interface and saves such samples as a WAV file. Open
 * starts the device at once, Poll moves what the device has buffered into m_samples, and Stop
 * takes the rest and hands the recording over. Poll has to run at least once a second, or the
 * device's buffer fills and sound is lost.
 */
#include "engine/audio/audio_capture.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/core/engine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

namespace kv::engine {
namespace {

constexpr int kDeviceBufferSamples = AudioCapture::kFrequency;  // a second, polled every frame

ALCdevice* DeviceOf(void* device) { return static_cast<ALCdevice*>(device); }

}  // namespace

std::unique_ptr<AudioCapture> AudioCapture::Open() {
    if (Engine::Running() && Engine::Current().options().headless) {
        log::Warning("no sound input device while headless");
        return nullptr;
    }
    ALCdevice* device = alcCaptureOpenDevice(nullptr, kFrequency, AL_FORMAT_MONO16, kDeviceBufferSamples);
    if (!device) {
        log::Warning("the sound input device does not open");
        return nullptr;
    }
    alcCaptureStart(device);
    return std::unique_ptr<AudioCapture>(new AudioCapture(device));
}

AudioCapture::~AudioCapture() {
    if (!m_stopped) alcCaptureStop(DeviceOf(m_device));
    alcCaptureCloseDevice(DeviceOf(m_device));
}

void AudioCapture::Poll() {
    if (m_stopped) return;
    ALCint available = 0;
    alcGetIntegerv(DeviceOf(m_device), ALC_CAPTURE_SAMPLES, 1, &available);
    if (available <= 0) return;
    // The vector grows first and the device fills the new tail: with 800 samples held and 266
    // waiting, it becomes 1066 long and writing starts at index 800.
    const size_t at = m_samples.size();
    m_samples.resize(at + static_cast<size_t>(available));
    alcCaptureSamples(DeviceOf(m_device), m_samples.data() + at, available);
}

std::vector<int16_t> AudioCapture::Stop() {
    // Poll does nothing once m_stopped is set, so the last samples are taken before that. A second
    // Stop gives an empty vector.
    Poll();
    if (!m_stopped) alcCaptureStop(DeviceOf(m_device));
    m_stopped = true;
    return std::move(m_samples);
}

void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& samples, int frequency) {
    // The samples go to a neighbour, take.wav.tmp for take.wav, which replaces the target only
    // once it is complete, so a failed write leaves an existing file as it was.
    auto beside = path;
    beside += ".tmp";
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(beside.c_str(), SFM_WRITE, &info);
    if (!file) throw Error("cannot write {}: {}", path.string(), sf_strerror(nullptr));
    const auto written = sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_write_sync(file);
    sf_close(file);
    std::error_code error;
    if (written != static_cast<sf_count_t>(samples.size())) {
        std::filesystem::remove(beside, error);
        throw Error("cannot write {}: the disk took only part of it", path.string());
    }
    std::filesystem::rename(beside, path, error);
    if (error) throw Error("cannot write {}: {}", path.string(), error.message());
}

}  // namespace kv::engine
