/*
 * Builds damaged variants of a valid sample and runs a reader over them under limits on time and
 * memory. HostileCopies first cuts the sample short, then fills up to the wanted count with
 * mutations picked at random, and every mutation starts from the intact sample, so damage does not
 * pile up. All choices come from one generator seeded by the caller, and each label records what
 * was done and where. FeedHostileCopies then hands over the copies one by one and turns a foreign
 * exception, a slow case or excessive memory into a test failure.
 */
#include "hostile_copies.h"

#include "base/error.h"
#include "base/log.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <random>

namespace kv::testing {
namespace {

using Random = std::mt19937;

// A bound of 0 is answered before the distribution is built: bound - 1 would wrap around to the
// largest size_t and give indexes far out of range.
size_t Below(Random& random, size_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(random);
}

// Drawn as a size_t and narrowed, because the standard distribution is not defined for char types.
char RandomByte(Random& random) { return static_cast<char>(Below(random, 256)); }

std::string Flipped(std::string bytes, Random& random, std::string& label) {
    size_t flips = 1 + Below(random, 8);
    label = "flip " + std::to_string(flips);
    for (size_t i = 0; i < flips && !bytes.empty(); ++i) {
        size_t at = Below(random, bytes.size());
        // The mask runs from 1 to 255 and never 0, so each flip really changes its byte; two flips
        // may still land on the same place.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 + Below(random, 255)));
        label += " @" + std::to_string(at);
    }
    return bytes;
}

std::string Inserted(std::string bytes, Random& random, std::string& label) {
    // The extra 1 lets the run go after the last byte too, and gives an empty text its one valid
    // position, 0.
    size_t at = Below(random, bytes.size() + 1);
    size_t length = 1 + Below(random, 64);
    std::string run(length, '\0');
    for (auto& c : run) c = RandomByte(random);
    label = "insert " + std::to_string(length) + " @" + std::to_string(at);
    return bytes.insert(at, run);
}

std::string Deleted(std::string bytes, Random& random, std::string& label) {
    size_t at = Below(random, bytes.size());
    // The run is clipped at the end of the text: in 10 bytes with at 7, a drawn length of 20
    // removes 3.
    size_t length = std::min(bytes.size() - at, 1 + Below(random, 64));
    label = "delete " + std::to_string(length) + " @" + std::to_string(at);
    return bytes.erase(at, length);
}

/// A 16- or 32-bit little-endian field overwritten with a value that a careless reader trusts as a length.
std::string LengthField(std::string bytes, Random& random, std::string& label) {
    static constexpr std::array<uint32_t, 7> kValues = {0xffffffffu, 0x7fffffffu, 0x80000000u, 0xfffffffeu,
                                                        0x0000ffffu, 0x00008000u, 0x00010000u};
    const uint32_t value = kValues[Below(random, kValues.size())];
    const size_t width = Below(random, 2) == 0 ? 2 : 4;
    if (bytes.size() < width) return bytes;
    // Mostly on the aligned places where headers keep their fields.
    size_t at = Below(random, 2) == 0 ? Below(random, std::min<size_t>(bytes.size() - width + 1, 64) / 4 + 1) * 4
                                      : Below(random, bytes.size() - width + 1);
    // The aligned choice can overshoot: 7 bytes and width 4 allow offsets 0 and 4, and 4 is pulled
    // back to 3 so that the write below stays inside the text.
    at = std::min(at, bytes.size() - width);
    // Lowest byte first, and a width of 2 keeps only the low half: 0x00008000 is written as 00 80,
    // while 0x00010000 becomes two zero bytes.
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    label = "length " + std::to_string(value) + " in " + std::to_string(width) + " @" + std::to_string(at);
    return bytes;
}

/// A number written in the text replaced with one that no field can hold.
std::string Number(std::string bytes, Random& random, std::string& label) {
    static constexpr std::array<std::string_view, 9> kNumbers = {
        "-1", "-2147483649", "4294967296", "99999999999999999999999999", "1e400", "-1e400", "NaN", "-0", "0x7fffffff"};
    const std::string_view number = kNumbers[Below(random, kNumbers.size())];
    std::vector<size_t> starts;
    // A start is a digit with no digit before it, so "0.5" offers two, the 0 and the 5. Starting
    // from the 0 the replacement covers all of "0.5", from the 5 only that digit. A minus sign
    // before the number stays.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(bytes[i])) &&
            (i == 0 || !std::isdigit(static_cast<unsigned char>(bytes[i - 1]))))
            starts.push_back(i);
    if (starts.empty()) return Inserted(std::move(bytes), random, label);
    size_t at = starts[Below(random, starts.size())], end = at;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == '.')) ++end;
    label = "number " + std::string(number) + " @" + std::to_string(at);
    return bytes.replace(at, end - at, number);
}

/// Deep but well-formed nesting where it keeps the text readable: a member after a '{', an element after a '[',
/// elements after a '>'.
std::string WellFormedNesting(std::string bytes, size_t at, size_t depth, Random& random) {
    if (bytes[at] == '>') {
        std::string nesting;
        for (size_t i = 0; i < depth; ++i) nesting += "<a>";
        for (size_t i = 0; i < depth; ++i) nesting += "</a>";
        return bytes.insert(at + 1, nesting);
    }
    const std::string nesting = JsonNesting(Below(random, 2) == 0, depth);
    // The trailing comma joins the nesting to what followed the bracket: at depth 2, "[1]" becomes
    // "[[[]],1]" and {"b":2} becomes {"z":[[]],"b":2}.
    return bytes.insert(at + 1, bytes[at] == '{' ? "\"z\":" + nesting + "," : nesting + ",");
}

/// A long run of one character that opens nesting or starts markup, against readers that recurse; half of the
/// time deep nesting that still parses.
std::string NestingRun(std::string bytes, Random& random, std::string& label) {
    static constexpr std::string_view kOpeners = "[{<#$\"\\";
    const size_t depth = Below(random, 2) == 0 ? 4096 : 200000;
    std::vector<size_t> places;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '{' || bytes[i] == '[' || bytes[i] == '>') places.push_back(i);
    if (!places.empty() && Below(random, 2) == 0) {
        const size_t at = places[Below(random, places.size())];
        // The label reads bytes[at], so it has to be built before bytes is moved away on the next
        // line.
        label = "nesting " + std::to_string(depth) + " after '" + bytes[at] + "' @" + std::to_string(at);
        return WellFormedNesting(std::move(bytes), at, depth, random);
    }
    const char opener = kOpeners[Below(random, kOpeners.size())];
    const size_t at = Below(random, bytes.size() + 1);
    label = "run of " + std::to_string(depth) + " '" + opener + "' @" + std::to_string(at);
    return bytes.insert(at, std::string(depth, opener));
}

long PeakMemoryBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is the high-water mark of the whole process and
    // never falls, so it includes what ran before the copies were read.
    return usage.ru_maxrss * 1024L;
}

}  // namespace

std::string JsonNesting(bool objects, size_t depth) {
    std::string nesting;
    for (size_t i = 0; i < depth; ++i) nesting += objects ? "{\"a\":" : "[";
    // The innermost key needs a value, whereas the innermost array may stay empty: depth 2 gives
    // {"a":{"a":1}} or [[]].
    if (objects) nesting += "1";
    return nesting + std::string(depth, objects ? '}' : ']');
}

// The same sample, seed and count give the same copies with a given standard library. Every draw
// moves the shared generator on, so adding a mutation or reordering draws changes the copies that
// existing seeds produce.
std::vector<HostileCopy> HostileCopies(std::string_view sample, uint32_t seed, size_t count) {
    Random random(seed);
    std::vector<HostileCopy> copies;
    // A third of the copies are cuts: every length of a short sample, sampled lengths (both ends kept) of a long one.
    const size_t cuts = std::min(sample.size(), count / 3);
    // With count 300 up to 100 copies are cuts: a sample of 40 bytes gives lengths 0 to 39, and
    // one of 1000 bytes gives 0, 999 and 98 random lengths, which may repeat. The full length is
    // never among them.
    for (size_t i = 0; i < cuts; ++i) {
        size_t length = sample.size() <= count / 3 ? i
                        : i == 0                   ? 0
                        : i == 1                   ? sample.size() - 1
                                                   : Below(random, sample.size());
        copies.push_back({"cut " + std::to_string(length), std::string(sample.substr(0, length))});
    }
    using Mutation = std::string (*)(std::string, Random&, std::string&);
    // Flipped is listed twice to be picked twice as often as each of the others.
    static constexpr std::array<Mutation, 7> kMutations = {Flipped,     Flipped, Inserted,  Deleted,
                                                           LengthField, Number,  NestingRun};
    while (copies.size() < count) {
        std::string label;
        std::string bytes = kMutations[Below(random, kMutations.size())](std::string(sample), random, label);
        copies.push_back({std::move(label), std::move(bytes)});
    }
    return copies;
}

size_t FeedHostileCopies(const std::vector<HostileCopy>& copies, const std::function<void(const std::string&)>& read) {
    log::SetQuiet(true);  // readers log what they refuse, hundreds of lines that tell nothing here
    size_t refused = 0;
    for (const auto& copy : copies) {
        // Adds the copy's label to every failure raised in this round, including those from
        // expectations inside read.
        SCOPED_TRACE(copy.label);
        const auto start = std::chrono::steady_clock::now();
        try {
            read(copy.bytes);
        } catch (const Error&) {
            // Refusal is an accepted outcome. This handler stands before the std::exception one,
            // so that an Error deriving from it would still be counted here.
            ++refused;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "raised something other than kv::Error: " << e.what();
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        EXPECT_LT(spent, kCaseBound) << "hung for " << std::chrono::duration_cast<std::chrono::seconds>(spent).count()
                                     << " s";
        const long peak = PeakMemoryBytes();
        if (peak > kPeakMemoryBytes) {
            ADD_FAILURE() << "peak memory reached " << (peak >> 20) << " MB";
            // Since the peak never falls, every later copy would fail as well. Leaving the loop
            // still reaches the line that turns the log back on, and the count then covers only
            // the copies read so far.
            break;
        }
    }
    log::SetQuiet(false);
    return refused;
}

}  // namespace kv::testing
