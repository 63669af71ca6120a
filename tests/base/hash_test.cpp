/*
 * Checks the MD5 and Base64 helpers against known values and by round trips.
 */
#include "base/hash.h"
#include "base/error.h"

#include <gtest/gtest.h>

namespace kv::hash {
namespace {

TEST(Hash, Md5MatchesKnownDigests) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Hash, Base64RoundTripsAnyBytes) {
    // Lengths 0 to 3 cover empty input, then two, one and no padding characters.
    for (std::string bytes : {std::string(), std::string("f"), std::string("fo"), std::string("\0\xff\x10", 3)})
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    // Padded Base64 comes in groups of four characters, so three are refused.
    EXPECT_THROW(Base64Decode("abc"), Error);
}

}  // namespace
}  // namespace kv::hash
