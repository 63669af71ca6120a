#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv::engine {

/// Decodes the video of an Ogg Theora file held in memory, one frame at a time, into RGBA pictures. Other streams
/// of the file (its sound) are passed over.
class MovieDecoder {
public:
    /// Reads the headers; raises kv::Error when the bytes hold no Theora video.
    explicit MovieDecoder(std::string bytes);
    MovieDecoder(const MovieDecoder&) = delete;
    ~MovieDecoder();

    /// The picture's size in pixels.
    int width() const;
    int height() const;
    /// Frames per second.
    double frameRate() const;

    /// Decodes the next frame: false at the end of the video; raises kv::Error when the stream is damaged or
    /// stops before its end.
    bool Next();
    /// The number of the frame decoded last, from 0; -1 before the first.
    int64_t frameIndex() const { return m_frameIndex; }
    /// The frame decoded last as RGBA bytes, rows from the top, width × height × 4 of them.
    void ToRgba(std::vector<uint8_t>& out) const;

private:
    struct Codec;
    bool NextPage();
    void ReadHeaders();

    std::string m_bytes;
    size_t m_read = 0;
    std::unique_ptr<Codec> m_codec;
    int64_t m_frameIndex = -1;
    bool m_sawEnd = false;  // the video's last page arrived
};

}  // namespace kv::engine
