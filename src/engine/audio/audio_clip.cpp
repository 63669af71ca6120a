/*
 * Turns the bytes of a sound file into 16-bit samples and lends them to an audio device as a
 * buffer. FromBytes checks Ogg headers, opens the bytes through in-memory callbacks, decodes chunk
 * by chunk and builds the clip; Load wraps it and turns a failure into a log line and null. The
 * clip keeps its samples for life, so BufferOn can make a buffer again when the device changes.
 * The device is held weakly, and a clip may outlive it.
 */
#include "engine/audio/audio_clip.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/audio/audio_device.h"

#include <ogg/ogg.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace kv::engine {
namespace {

/// A file in memory, read by the sound-file library through its virtual input.
struct MemoryFile {
    // Only a view: the caller's bytes must stay in place until the sound file is closed.
    std::string_view bytes;
    sf_count_t at = 0;
};

MemoryFile& FileOf(void* user) { return *static_cast<MemoryFile*>(user); }

SF_VIRTUAL_IO MemoryInput() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t { return static_cast<sf_count_t>(FileOf(user).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        auto& file = FileOf(user);
        const auto size = static_cast<sf_count_t>(file.bytes.size());
        sf_count_t target = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file.at + offset : size + offset;
        // Clamping keeps the position within 0 and the size, which the read callback relies on
        // when it subtracts it from the size.
        file.at = std::clamp<sf_count_t>(target, 0, size);
        return file.at;
    };
    io.read = [](void* out, sf_count_t count, void* user) -> sf_count_t {
        auto& file = FileOf(user);
        const auto size = static_cast<sf_count_t>(file.bytes.size());
        // A read near the end is cut short: asked for 4096 bytes with 100 left, it copies 100, and
        // the next one returns 0, which means end of file.
        sf_count_t n = std::clamp<sf_count_t>(count, 0, size - file.at);
        std::memcpy(out, file.bytes.data() + file.at, static_cast<size_t>(n));
        file.at += n;
        return n;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* user) -> sf_count_t { return FileOf(user).at; };
    return io;
}

/// Checks that an Ogg file whose first stream is Vorbis carries its three headers whole. The sound-file library
/// loses memory when it gives up on a broken Vorbis header, so such a file is refused before it reaches it.
void CheckVorbisHeaders(std::string_view bytes, const std::string& name) {
    if (bytes.substr(0, 4) != "OggS") return;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    // vorbis starts out true, so data that begins with "OggS" but yields no whole page ends with 0
    // headers and is refused.
    bool started = false, vorbis = true;
    int headers = 0;
    ogg_page page;
    while (vorbis && headers < 3 && ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        // Only the stream of the first page is followed; pages of other streams mixed into the
        // file are passed over.
        if (ogg_page_serialno(&page) != stream.serialno) continue;
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (vorbis && headers < 3 && ogg_stream_packetout(&stream, &packet) == 1) {
            // Vorbis headers are packets 1, 3 and 5, each followed by the codec's name.
            const bool header = packet.bytes >= 7 && packet.packet[0] == 1 + 2 * headers &&
                                std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
            if (header)
                ++headers;
            else if (headers == 0)
                vorbis = false;  // another codec: the sound-file library judges it
            else
                headers = -1, vorbis = false;
        }
    }
    // The Ogg states are freed before the throw, since they have no destructors to do it.
    if (started) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    // While vorbis holds, fewer than three headers means the data ran out early. Once it is
    // cleared, 0 headers is another codec and passes, and -1 is a broken header and raises.
    if (vorbis ? headers < 3 : headers < 0)
        throw Error("the sound '{}' is damaged: its Vorbis headers are broken", name);
}

/// Closes the sound file however decoding ends.
struct SoundFile {
    SNDFILE* file;
    ~SoundFile() { sf_close(file); }
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string_view bytes) {
    CheckVorbisHeaders(bytes, name);
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io = MemoryInput();
    SF_INFO info{};
    SNDFILE* opened = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!opened) throw Error("the sound '{}' cannot be read: {}", name, sf_strerror(nullptr));
    // Declared after memory and io, so it is destroyed first and the file closes while its
    // callbacks still have their data.
    SoundFile file{opened};
    if (info.channels < 1 || info.channels > 2)
        throw Error("the sound '{}' has {} channels; only mono and stereo play", name, info.channels);
    if (info.samplerate < 1000 || info.samplerate > 192000)
        throw Error("the sound '{}' has an unusable rate of {} Hz", name, info.samplerate);

    // The limit is in frames, for instance 1200 s * 44100 Hz = 52,920,000. It is tested against
    // what was really decoded, so the length claimed by the file need not be believed, and at most
    // one chunk goes past it.
    const auto longest = static_cast<int64_t>(kLongestSeconds * info.samplerate);
    std::vector<int16_t> samples;
    std::vector<int16_t> chunk(static_cast<size_t>(4096 * info.channels));
    for (;;) {
        const sf_count_t read = sf_readf_short(file.file, chunk.data(), 4096);
        if (read <= 0) break;
        // The library counts frames while the vectors count single samples: 4096 stereo frames are
        // 8192 values.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
        if (static_cast<int64_t>(samples.size()) / info.channels > longest)
            throw Error("the sound '{}' is longer than {} s", name, kLongestSeconds);
    }
    // The loop ends alike on a clean end and on a decoding error; only the error state tells them
    // apart.
    if (sf_error(file.file) != SF_ERR_NO_ERROR)
        throw Error("the sound '{}' is damaged: {}", name, sf_strerror(file.file));
    if (samples.empty()) throw Error("the sound '{}' holds no samples", name);
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string name, std::string_view bytes) {
    try {
        return FromBytes(std::move(name), bytes);
    } catch (const std::exception& e) {
        log::Error("{}", e.what());
        return nullptr;
    }
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : Asset(std::move(name)), m_samples(std::move(samples)), m_channels(channels), m_frequency(frequency) {
    // The channel range is tested before the remainder, so that 0 channels never divides. Five
    // samples in stereo would leave half a frame and are refused. The message uses this->name()
    // because the parameter has been moved from.
    if (channels < 1 || channels > 2 || frequency <= 0 || m_samples.empty() || m_samples.size() % channels != 0)
        throw Error("the clip '{}' needs whole frames of one or two channels at a rate above 0", this->name());
}

AudioClip::~AudioClip() {
    // When the device has gone, its destructor has deleted the buffer already.
    if (auto device = m_bufferDevice.lock()) device->ReleaseBuffer(m_buffer);
}

unsigned AudioClip::BufferOn(const std::shared_ptr<AudioDevice>& device) const {
    // One device is remembered at a time. For another device a new buffer is made, and the fields
    // change only after that succeeds, so a raised error leaves the earlier pair intact.
    if (m_bufferDevice.lock() == device && m_buffer) return m_buffer;
    m_buffer = device->MakeBuffer(m_samples, m_channels, m_frequency);
    m_bufferDevice = device;
    return m_buffer;
}

}  // namespace kv::engine
