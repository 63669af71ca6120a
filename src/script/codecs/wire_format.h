#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The Protocol Buffers wire primitives, for scripts that build and take apart messages by hand.
namespace kv::script {

/// Appends primitives to a growing byte string.
class WireWriter {
public:
    void Varint(uint64_t value);
    /// A signed value mapped so that small magnitudes stay short: 0, -1, 1, -2 become 0, 1, 2, 3.
    void Zigzag(int64_t value);
    void Fixed32(uint32_t value);
    void Fixed64(uint64_t value);
    void Float(float value);
    void Double(double value);
    /// A varint byte count followed by the bytes.
    void Bytes(std::string_view bytes);

    const std::string& Data() const { return m_data; }
    void Clear() { m_data.clear(); }

private:
    std::string m_data;
};

/// Reads primitives from a byte string, starting at an offset. A read past the end or a malformed varint raises
/// kv::Error and leaves the offset where it was.
class WireReader {
public:
    /// Raises kv::Error when the offset lies beyond the end.
    WireReader(std::string_view data, size_t offset);

    uint64_t Varint();
    int64_t Zigzag();
    uint32_t Fixed32();
    uint64_t Fixed64();
    float Float();
    double Double();
    std::string_view Bytes();

    size_t Offset() const { return m_offset; }

private:
    std::string_view Take(size_t size, std::string_view what);

    std::string_view m_data;
    size_t m_offset;
};

}  // namespace kv::script
