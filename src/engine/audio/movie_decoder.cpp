/*
 * Pulls the Theora video out of an Ogg file in memory and turns its frames into RGBA. Data moves
 * in one direction: NextPage() feeds bytes to the Ogg layer until a page is whole, pages of the
 * video's stream are split into packets, and packets go to the Theora decoder. The constructor
 * reads the three headers and creates the decoder, so a constructed object is ready for Next().
 * ToRgba() converts what the decoder holds, so Next() must have returned true before it is called.
 * Damage is raised as an Error at the step that meets it.
 */
#include "engine/audio/movie_decoder.h"

#include "base/error.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>

namespace kv::engine {
namespace {
constexpr size_t kFeedBytes = 4096;
constexpr int kLargestSide = 8192;

// Colour conversion overshoots at both ends of the range, so values are limited before the
// narrowing cast, which would otherwise wrap them.
uint8_t Clamp8(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
}  // namespace

/// The Ogg and Theora state, kept out of the header.
struct MovieDecoder::Codec {
    ogg_sync_state sync{};
    ogg_page page{};
    ogg_stream_state stream{};
    // Set once stream has been taken over from a candidate; until then the destructor must not
    // clear it.
    bool haveStream = false;
    th_info info{};
    th_comment comment{};
    // Allocated by libtheora while the headers are read, needed to create the decoder, and freed
    // here.
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;

    Codec() {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~Codec() {
        if (decoder) th_decode_free(decoder);
        if (setup) th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (haveStream) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
};

MovieDecoder::MovieDecoder(std::string bytes) : m_bytes(std::move(bytes)), m_codec(std::make_unique<Codec>()) {
    ReadHeaders();
}

MovieDecoder::~MovieDecoder() = default;

int MovieDecoder::width() const { return static_cast<int>(m_codec->info.pic_width); }

int MovieDecoder::height() const { return static_cast<int>(m_codec->info.pic_height); }

double MovieDecoder::frameRate() const {
    return static_cast<double>(m_codec->info.fps_numerator) / m_codec->info.fps_denominator;
}

// Leaves the next whole page of any stream in c.page, feeding input in pieces of up to 4,096
// bytes; callers compare serial numbers to pick the video. False means the bytes ran out, possibly
// in the middle of a page.
bool MovieDecoder::NextPage() {
    auto& c = *m_codec;
    for (;;) {
        const int got = ogg_sync_pageout(&c.sync, &c.page);
        if (got == 1) return true;
        // A negative result means bytes had to be skipped to find a page, which is treated as
        // damage rather than resynchronised.
        if (got < 0) throw Error("its data is damaged");
        if (m_read >= m_bytes.size()) return false;
        const size_t n = std::min(kFeedBytes, m_bytes.size() - m_read);
        char* buffer = ogg_sync_buffer(&c.sync, static_cast<long>(n));
        std::memcpy(buffer, m_bytes.data() + m_read, n);
        ogg_sync_wrote(&c.sync, static_cast<long>(n));
        m_read += n;
    }
}

void MovieDecoder::ReadHeaders() {
    auto& c = *m_codec;
    int headers = 0;
    ogg_packet packet;
    while (headers < 3) {
        // Packets already buffered are used up before another page is read, as one page can carry
        // several headers.
        if (c.haveStream) {
            const int got = ogg_stream_packetout(&c.stream, &packet);
            if (got < 0) throw Error("its headers are damaged");
            if (got == 1) {
                const int read = th_decode_headerin(&c.info, &c.comment, &c.setup, &packet);
                if (read < 0) throw Error("its headers are damaged");
                // Zero means libtheora met a frame packet before it had all three headers.
                if (read == 0) throw Error("its headers are incomplete");
                ++headers;
                continue;
            }
        }
        if (!NextPage()) throw Error(c.haveStream ? "it ends inside its headers" : "it holds no Theora video");
        if (!c.haveStream && ogg_page_bos(&c.page)) {
            // A new stream: the video when its first packet is a Theora header, otherwise passed over.
            ogg_stream_state candidate;
            ogg_stream_init(&candidate, ogg_page_serialno(&c.page));
            ogg_stream_pagein(&candidate, &c.page);
            if (ogg_stream_packetout(&candidate, &packet) == 1 &&
                th_decode_headerin(&c.info, &c.comment, &c.setup, &packet) > 0) {
                // A plain struct copy hands the candidate's buffers to c.stream, so the candidate
                // is not cleared on this path; clearing it would free memory still in use.
                c.stream = candidate;
                c.haveStream = true;
                headers = 1;
            } else {
                ogg_stream_clear(&candidate);
                // A failed attempt may have written to info, so it is reset before the next stream
                // is tried.
                th_info_clear(&c.info);
                th_info_init(&c.info);
            }
        } else if (c.haveStream && ogg_page_serialno(&c.page) == c.stream.serialno) {
            // The end mark may come this early in a very short movie, and Next() relies on it
            // having been noted.
            if (ogg_page_eos(&c.page)) m_sawEnd = true;
            ogg_stream_pagein(&c.stream, &c.page);
        }
    }
    auto& info = c.info;
    if (info.pixel_fmt == TH_PF_RSVD) throw Error("its pixel format is unknown");
    // The picture is a window inside the coded frame. ToRgba() reads the planes by these offsets
    // without further checks, so the window must lie within the frame.
    if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > kLargestSide ||
        info.pic_height > kLargestSide || info.pic_x + info.pic_width > info.frame_width ||
        info.pic_y + info.pic_height > info.frame_height)
        throw Error("its picture size {}x{} is unusable", info.pic_width, info.pic_height);
    // frameRate() divides by the denominator, and a rate of zero would never make a later frame
    // due.
    if (info.fps_numerator == 0 || info.fps_denominator == 0) throw Error("it has no frame rate");
    c.decoder = th_decode_alloc(&c.info, c.setup);
    if (!c.decoder) throw Error("its headers are damaged");
}

bool MovieDecoder::Next() {
    auto& c = *m_codec;
    ogg_packet packet;
    for (;;) {
        const int got = ogg_stream_packetout(&c.stream, &packet);
        // A negative result reports a gap in the packet sequence; later frames build on earlier
        // ones, so decoding does not go on.
        if (got < 0) throw Error("frames are missing after frame {}", m_frameIndex);
        if (got == 0) {
            if (!NextPage()) {
                // Running out of bytes counts as a normal end only when the stream's last page was
                // seen; otherwise the file was cut short.
                if (!m_sawEnd) throw Error("it breaks off after frame {} without its end", m_frameIndex);
                return false;
            }
            if (ogg_page_serialno(&c.page) == c.stream.serialno) {
                if (ogg_page_eos(&c.page)) m_sawEnd = true;
                ogg_stream_pagein(&c.stream, &c.page);
            }
            continue;
        }
        if (packet.bytes > 0 && (packet.packet[0] & 0x80)) continue;  // a repeated header
        ogg_int64_t granule = 0;
        const int decoded = th_decode_packetin(c.decoder, &packet, &granule);
        // TH_DUPFRAME says the picture repeats the previous one. It still takes up its time, so it
        // counts as a frame.
        if (decoded != 0 && decoded != TH_DUPFRAME) throw Error("frame {} is damaged", m_frameIndex + 1);
        ++m_frameIndex;
        return true;
    }
}

void MovieDecoder::ToRgba(std::vector<uint8_t>& out) const {
    const auto& info = m_codec->info;
    th_ycbcr_buffer planes;
    th_decode_ycbcr_out(m_codec->decoder, planes);
    // Bit 0 of the format means full horizontal chroma and bit 1 full vertical: 4:2:0 is 0 and
    // halves both, 4:2:2 is 2 and halves only the width, 4:4:4 is 3 and halves neither.
    const int xShift = (info.pixel_fmt & 1) ? 0 : 1;
    const int yShift = (info.pixel_fmt & 2) ? 0 : 1;
    const int w = width(), h = height();
    out.resize(static_cast<size_t>(w) * h * 4);
    uint8_t* at = out.data();
    for (int y = 0; y < h; ++y) {
        const int row = static_cast<int>(info.pic_y) + y;
        // Luma starts at the picture's left edge, while the chroma rows start at the frame's edge
        // and get the offset through column, since it must be added before halving.
        const uint8_t* luma = planes[0].data + static_cast<ptrdiff_t>(row) * planes[0].stride + info.pic_x;
        const uint8_t* cb = planes[1].data + static_cast<ptrdiff_t>(row >> yShift) * planes[1].stride;
        const uint8_t* cr = planes[2].data + static_cast<ptrdiff_t>(row >> yShift) * planes[2].stride;
        for (int x = 0; x < w; ++x) {
            const int column = (static_cast<int>(info.pic_x) + x) >> xShift;
            // Studio-range BT.601, the colours of Theora's colour spaces.
            const int c = 298 * (luma[x] - 16), d = cb[column] - 128, e = cr[column] - 128;
            *at++ = Clamp8((c + 409 * e + 128) >> 8);
            *at++ = Clamp8((c - 100 * d - 208 * e + 128) >> 8);
            *at++ = Clamp8((c + 516 * d + 128) >> 8);
            *at++ = 255;
        }
    }
}

}  // namespace kv::engine
