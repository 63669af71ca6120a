/*
 * Opens OpenAL devices, gives each its own context, and keeps the handles of the buffers and
 * sources made on it. Both ways of opening wrap the raw device first and then create the context,
 * so a failure there still closes the device through the destructor. OpenAL's al functions act on
 * whichever context is current, which is why methods that use them call Use first. The object must
 * outlive any use of the handles it gives out.
 */
#include "engine/audio/audio_device.h"

#include "base/error.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace kv::engine {
namespace {

ALCdevice* DeviceOf(void* device) { return static_cast<ALCdevice*>(device); }

template <class F>
F Extension(ALCdevice* device, const char* name) {
    // Gives null when the library does not know the name, so the result needs a test before it is
    // called.
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::OpenLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) throw Error("the sound library has no loopback device");
    auto open = Extension<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto render = Extension<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device || !render) throw Error("the loopback sound device does not open");
    std::shared_ptr<AudioDevice> made(new AudioDevice(device, true));
    made->m_render = reinterpret_cast<void*>(render);
    // Stereo floats, without head-related filtering or a limiter, so that what is mixed is what the sources say.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kFrequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    made->CreateContext(attributes);
    return made;
}

std::shared_ptr<AudioDevice> AudioDevice::OpenOutput(const std::string& name) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!device) throw Error("the sound device '{}' does not open", name.empty() ? "default" : name);
    std::shared_ptr<AudioDevice> made(new AudioDevice(device, false));
    // A list of attribute and value pairs, ended by 0. The frequency is a request that the device
    // may not follow.
    const ALCint attributes[] = {ALC_FREQUENCY, kFrequency, 0};
    made->CreateContext(attributes);
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    // The rate really in use is read back, for instance 48000 instead of the 44100 asked for; a
    // failed query leaves the default.
    if (frequency > 0) made->m_frequency = frequency;
    return made;
}

AudioDevice::AudioDevice(void* device, bool loopback) : m_device(device), m_loopback(loopback) {}

void AudioDevice::CreateContext(const int* attributes) {
    m_context = alcCreateContext(DeviceOf(m_device), attributes);
    if (!m_context) throw Error("the sound device refuses a mixing context");
    // The distance model belongs to the current context, so this one has to be current before it
    // is set.
    Use();
    // Sources fall off by the engine's own rule (AudioSource), not by OpenAL's distance model.
    alDistanceModel(AL_NONE);
}

AudioDevice::~AudioDevice() {
    if (m_context) {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
        // holds. The context is then released and destroyed, and the device closes last, as it
        // cannot close while it has a context.
        Use();
        if (!m_sources.empty()) alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
        if (!m_buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
        if (alcGetCurrentContext() == m_context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(m_context));
    }
    if (m_device) alcCloseDevice(DeviceOf(m_device));
}

void AudioDevice::Use() const {
    if (alcGetCurrentContext() != m_context) alcMakeContextCurrent(static_cast<ALCcontext*>(m_context));
}

void AudioDevice::Render(float* out, int frames) const {
    // On an output device, or for no frames, out is left untouched. Otherwise it needs room for
    // two floats a frame: 735 frames fill 1470 floats.
    if (!m_loopback || frames <= 0) return;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_render)(DeviceOf(m_device), out, frames);
}

unsigned AudioDevice::MakeBuffer(const std::vector<int16_t>& samples, int channels, int frequency) {
    Use();
    // Reading the error clears it, so that the check below reports this call and not an older
    // failure.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) throw Error("the sound device has no room for another clip");
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
    // OpenAL copies them.
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), frequency);
    if (alGetError() != AL_NO_ERROR) {
        // The refused buffer is not listed yet, so nothing else would delete it.
        alDeleteBuffers(1, &buffer);
        throw Error("the sound device refuses a clip of {} channels at {} Hz", channels, frequency);
    }
    m_buffers.push_back(buffer);
    return buffer;
}

void AudioDevice::ReleaseBuffer(unsigned buffer) {
    auto found = std::find(m_buffers.begin(), m_buffers.end(), buffer);
    // A handle that is not listed is ignored, so releasing one twice does nothing.
    if (found == m_buffers.end()) return;
    m_buffers.erase(found);
    Use();
    alDeleteBuffers(1, &buffer);
}

unsigned AudioDevice::MakeSource() {
    Use();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    // Running out of voices gives 0 instead of raising, unlike MakeBuffer, so callers must test
    // the result.
    if (alGetError() != AL_NO_ERROR) return 0;
    m_sources.push_back(source);
    return source;
}

}  // namespace kv::engine
