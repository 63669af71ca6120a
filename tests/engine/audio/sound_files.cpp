/*
 * Builds small sound and movie files wholly in memory and returns them as byte strings or sample
 * lists. Samples flow from Sine into either WavFile, which writes the header by hand, or
 * VorbisFile, which lets libsndfile encode into a MemoryOutput through callbacks. TheoraMovie
 * draws its own flat or grainy frames, encodes them with libtheora and gathers the Ogg pages
 * through AppendPages. The functions share no state between calls. The movie's noise is computed
 * from the frame number, so it repeats from run to run.
 */
#include "sound_files.h"

#include <ogg/ogg.h>
#include <sndfile.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace kv::testing {
namespace {

// Writes the lowest byte first whatever the machine's own order: 0x1234 in 2 bytes becomes 34 12.
// Bits above the given width are dropped, and the width must not pass 4, the size of the value.
void PutLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// A growing file in memory that the sound-file library writes through its virtual output.
struct MemoryOutput {
    std::string bytes;
    // Where the next write lands. After a seek it can lie before the end, and that write then
    // replaces bytes instead of adding them.
    sf_count_t at = 0;
};

MemoryOutput& OutputOf(void* user) { return *static_cast<MemoryOutput*>(user); }

// Without flush, libogg hands out a page only once enough data has gathered; with flush it also
// gives up a part-filled one. The page points into memory owned by the stream, so header and body
// are copied before the next call.
void AppendPages(ogg_stream_state& stream, std::string& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

}  // namespace

std::vector<int16_t> Sine(double hertz, double seconds, int frequency, int channels, double amplitude) {
    const auto frames = static_cast<size_t>(std::llround(seconds * frequency));
    std::vector<int16_t> samples;
    samples.reserve(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        // The scaled value must fit 16 bits, so amplitude has to stay within -1 to 1. The default
        // 0.5 peaks at 16383.5, which rounds to 16384.
        const double value = amplitude * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / frequency);
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(std::lround(value * 32767)));
    }
    return samples;
}

std::string WavFile(const std::vector<int16_t>& samples, int channels, int frequency) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. With 100 samples the field holds 236.
    PutLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // PCM
    PutLittle(out, static_cast<uint32_t>(channels), 2);
    PutLittle(out, static_cast<uint32_t>(frequency), 4);
    // Bytes per second, then bytes per frame: 44100 Hz in stereo gives 176400 and 4.
    PutLittle(out, static_cast<uint32_t>(frequency * channels * 2), 4);
    PutLittle(out, static_cast<uint32_t>(channels * 2), 2);
    PutLittle(out, 16, 2);
    out += "data";
    PutLittle(out, dataBytes, 4);
    // Going through uint16_t keeps the two's complement bits without sign extension, so -2 is
    // written as FE FF.
    for (int16_t sample : samples) PutLittle(out, static_cast<uint16_t>(sample), 2);
    return out;
}

std::string VorbisFile(const std::vector<int16_t>& samples, int channels, int frequency) {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) -> sf_count_t { return static_cast<sf_count_t>(OutputOf(user).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        auto& file = OutputOf(user);
        const auto size = static_cast<sf_count_t>(file.bytes.size());
        file.at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file.at + offset : size + offset;
        return file.at;
    };
    io.read = [](void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.write = [](const void* data, sf_count_t count, void* user) -> sf_count_t {
        auto& file = OutputOf(user);
        const auto end = static_cast<size_t>(file.at + count);
        // Grows only when the write passes the end: 20 bytes at position 90 of 100 give 110, while
        // a write inside the file leaves its size alone.
        if (file.bytes.size() < end) file.bytes.resize(end);
        std::memcpy(file.bytes.data() + file.at, data, static_cast<size_t>(count));
        file.at += count;
        return count;
    };
    io.tell = [](void* user) -> sf_count_t { return OutputOf(user).at; };
    MemoryOutput output;
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = frequency;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &output);
    if (!file) throw std::runtime_error(sf_strerror(nullptr));
    // This call counts frames, not single samples, hence the division by channels.
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    // Closing writes out what the encoder still holds, so the bytes are complete only after it,
    // and output must live until then.
    sf_close(file);
    return output.bytes;
}

std::string TheoraMovie(int frames, int framesPerSecond, int width, int height, const std::function<Rgb(int)>& colourOf,
                        int grain) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole blocks of 16 pixels, so the frame is rounded up while the picture keeps
    // the true size: a width of 100 is coded as 112.
    info.frame_width = static_cast<ogg_uint32_t>((width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(width);
    info.pic_height = static_cast<ogg_uint32_t>(height);
    info.fps_numerator = static_cast<ogg_uint32_t>(framesPerSecond);
    info.fps_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = 48;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) throw std::runtime_error("the Theora encoder refuses the settings");

    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::string out;
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    // The encoder gives its header packets one at a time, and all must be taken before the first
    // frame goes in.
    for (bool first = true; th_encode_flushheader(encoder, &comment, &packet) > 0; first = false) {
        ogg_stream_packetin(&stream, &packet);
        if (first) AppendPages(stream, out, true);  // the first header has a page of its own
    }
    // Ends the header pages here, so that the first frame starts on a fresh page as the Ogg
    // mapping of Theora demands.
    AppendPages(stream, out, true);
    th_comment_clear(&comment);

    const int fw = static_cast<int>((width + 15) & ~15), fh = static_cast<int>((height + 15) & ~15);
    std::vector<uint8_t> y(static_cast<size_t>(fw * fh)), cb(static_cast<size_t>(fw * fh / 4)),
        cr(static_cast<size_t>(fw * fh / 4));
    for (int k = 0; k < frames; ++k) {
        const Rgb c = colourOf(k);
        // The weights are for colours of 0 to 255 and are divided by 256. White gives a luma of 16
        // + 219 = 235 and black 16; in both chroma rows the weights sum to zero, so greys add
        // nothing to 128.
        auto level = [&](double a, double b, double d, double offset) {
            return static_cast<uint8_t>(std::clamp(offset + (a * c.r + b * c.g + d * c.b) / 256.0, 0.0, 255.0));
        };
        std::fill(y.begin(), y.end(), level(65.738, 129.057, 25.064, 16));
        // A new start for each frame makes the grain change over time, which keeps the encoder
        // from coding later frames as mere repeats.
        uint32_t seed = 2463534242u + static_cast<uint32_t>(k);
        for (auto& luma : y) {
            if (grain == 0) break;
            seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
            // With grain 3 the remainder runs from 0 to 6, so the shift runs from -3 to 3; the
            // clamp stops dark and bright pixels from wrapping round.
            luma = static_cast<uint8_t>(std::clamp(luma + static_cast<int>(seed % (2 * grain + 1)) - grain, 0, 255));
        }
        std::fill(cb.begin(), cb.end(), level(-37.945, -74.494, 112.439, 128));
        std::fill(cr.begin(), cr.end(), level(112.439, -94.154, -18.285, 128));
        th_ycbcr_buffer planes = {
            {fw, fh, fw, y.data()}, {fw / 2, fh / 2, fw / 2, cb.data()}, {fw / 2, fh / 2, fw / 2, cr.data()}};
        th_encode_ycbcr_in(encoder, planes);
        while (th_encode_packetout(encoder, k == frames - 1, &packet) > 0) ogg_stream_packetin(&stream, &packet);
        // Only full pages leave here, so packets of several frames can share one; the flush after
        // the loop takes the rest.
        AppendPages(stream, out, false);
    }
    AppendPages(stream, out, true);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return out;
}

}  // namespace kv::testing
