/*
 * Packs bytes by dropping zeros group by group, and restores them. Packing looks at each group's
 * bitmap: a full one opens a run that is extended by looking ahead, and any other is written at
 * once. Unpacking needs no outside length, because each leading byte tells how many bytes belong
 * to its group or run. Padding is not recorded, so 9 bytes come back as 16 and the caller has to
 * know the real length.
 */
#include "script/codecs/zero_packing.h"

#include "base/error.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kv::script {
namespace {

constexpr size_t kGroup = 8;
constexpr size_t kMaxFurtherGroups = 255;
// The bitmap of a group without zeros is this very value, so the run marker can never be confused
// with an ordinary bitmap.
constexpr uint8_t kRun = 0xff;

using Group = std::array<char, kGroup>;

// Group i of the input, with the zeros that pad the last one.
Group GroupAt(std::string_view bytes, size_t index) {
    Group group{};
    // substr throws when its start lies beyond the end, so the start is clamped; a group past the
    // end would read as all zeros.
    std::string_view part = bytes.substr(std::min(bytes.size(), index * kGroup), kGroup);
    std::copy(part.begin(), part.end(), group.begin());
    return group;
}

uint8_t Bitmap(const Group& group) {
    uint8_t bitmap = 0;
    for (size_t i = 0; i < kGroup; ++i)
        if (group[i] != 0) bitmap |= static_cast<uint8_t>(1u << i);
    return bitmap;
}

}  // namespace

std::string PackZeros(std::string_view bytes) {
    size_t groups = (bytes.size() + kGroup - 1) / kGroup;
    std::string packed;
    // Enough for the worst case. A run of one group takes 10 bytes where size plus group count
    // allows 9, and the spare bytes cover that.
    packed.reserve(bytes.size() + groups + 2);
    for (size_t index = 0; index < groups;) {
        Group group = GroupAt(bytes, index);
        uint8_t bitmap = Bitmap(group);
        // The bytes 9, 0, 7 and five zeros give bitmap 5 (bits 0 and 2) and are written as 5, 9,
        // 7. A padded last group always takes this path, so padding never lands in a run.
        if (bitmap != kRun) {
            packed.push_back(static_cast<char>(bitmap));
            for (char byte : group)
                if (byte != 0) packed.push_back(byte);
            ++index;
            continue;
        }
        // The count excludes the first group, so one run holds up to 256 groups. With 257 full
        // groups, the last one starts a second run with count 0.
        size_t further = 0;
        while (further < kMaxFurtherGroups && index + further + 1 < groups &&
               Bitmap(GroupAt(bytes, index + further + 1)) == kRun)
            ++further;
        packed.push_back(static_cast<char>(kRun));
        packed.push_back(static_cast<char>(further));
        for (size_t i = 0; i <= further; ++i) {
            Group raw = GroupAt(bytes, index + i);
            packed.append(raw.data(), raw.size());
        }
        index += further + 1;
    }
    return packed;
}

std::string UnpackZeros(std::string_view packed) {
    std::string bytes;
    size_t at = 0;
    // Must be called before each read past the leading byte. The position never passes the end, so
    // the subtraction cannot wrap; the error names the start of the group, not the place where
    // input ran out.
    auto need = [&](size_t count, size_t groupStart) {
        if (packed.size() - at < count)
            throw Error("the input ends inside the group that starts at byte {}", groupStart + 1);
    };
    while (at < packed.size()) {
        size_t groupStart = at;
        auto bitmap = static_cast<uint8_t>(packed[at++]);
        if (bitmap == kRun) {
            need(1, groupStart);
            // The stored count leaves out the first group, hence the one added: a count of 1 means
            // 16 raw bytes, and 255 means 2048.
            size_t rawSize = (static_cast<uint8_t>(packed[at++]) + size_t{1}) * kGroup;
            need(rawSize, groupStart);
            bytes.append(packed.substr(at, rawSize));
            at += rawSize;
            continue;
        }
        for (size_t i = 0; i < kGroup; ++i) {
            if ((bitmap >> i) & 1u) {
                need(1, groupStart);
                bytes.push_back(packed[at++]);
            } else {
                bytes.push_back('\0');
            }
        }
    }
    return bytes;
}

}  // namespace kv::script
