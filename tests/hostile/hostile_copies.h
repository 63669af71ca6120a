#pragma once

// Cut and mutated copies of a valid input, and the guard that feeds them to a reader: every copy must give a clear
// error or the reader's neutral result, without hanging and without the process's memory running away.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::testing {

/// One damaged copy and how it was made ("cut 17", "flip 3 at 40", ...), so that a failure can be repeated.
struct HostileCopy {
    std::string label;
    std::string bytes;
};

/// About `count` copies of the sample from a fixed seed: every prefix length of a short sample (sampled for a long
/// one), then byte flips, inserted and deleted runs, length fields overwritten with huge and negative values,
/// numbers in the text replaced with huge, negative and non-finite ones, and long runs of nesting characters.
std::vector<HostileCopy> HostileCopies(std::string_view sample, uint32_t seed, size_t count = 300);

/// JSON arrays or objects nested `depth` deep: [[...]] or {"a":{"a":...1}}.
std::string JsonNesting(bool objects, size_t depth);

/// A copy whose reading takes this long is taken for a reader that hangs or runs away: far above what a sound
/// reader needs on a loaded machine under a sanitizer, so that only a hang fails by it.
inline constexpr std::chrono::seconds kCaseBound{30};
/// The process's peak resident memory may not pass this while the copies are read.
inline constexpr long kPeakMemoryBytes = 1536L << 20;

/// Reads each copy: `read` returns normally for a copy it accepted or its neutral result, and raises kv::Error for
/// one it refused. Anything else it raises, a case that hangs or memory past the limit fails the test.
/// Answers how many copies were refused with kv::Error.
size_t FeedHostileCopies(const std::vector<HostileCopy>& copies, const std::function<void(const std::string&)>& read);

}  // namespace kv::testing
