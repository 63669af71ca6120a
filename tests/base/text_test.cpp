/*
 * Checks the text helpers: strict number parsing, number printing, composite formatting,
 * splitting, work by code point on UTF-8, and a nesting measure for JSON. Bad input is answered in
 * different ways: parsers return nullopt, the formatter throws, and the decoder puts in
 * replacement characters.
 */
#include "base/text.h"
#include "base/error.h"

#include <gtest/gtest.h>

namespace kv::text {
namespace {

TEST(Text, ParsesWholeNumbersOnly) {
    EXPECT_EQ(ParseInt(" 42 "), 42);
    EXPECT_EQ(ParseInt("+7"), 7);
    EXPECT_EQ(ParseInt("-9223372036854775808"), INT64_MIN);
    // The long number is one above INT64_MAX, so overflow is refused and not clamped.
    for (auto bad : {"", "4x", "1.5", "9223372036854775808", "-"}) EXPECT_EQ(ParseInt(bad), std::nullopt) << bad;
    EXPECT_EQ(ParseNumber("1.5"), 1.5);
    EXPECT_EQ(ParseNumber("-2e3"), -2000);
    // 1e999 is well formed but too large for a double, and the words nan and inf are not taken as
    // numbers.
    for (auto bad : {"", "nan", "inf", "1,5", "1e999"}) EXPECT_EQ(ParseNumber(bad), std::nullopt) << bad;
}

TEST(Text, PrintsNumbersShortestAndFixed) {
    EXPECT_EQ(NumberText(2), "2");
    EXPECT_EQ(NumberText(0.1), "0.1");
    // Negative zero loses its sign.
    EXPECT_EQ(NumberText(-0.0), "0");
    EXPECT_EQ(FixedText(3.14159, 2), "3.14");
}

TEST(Text, FormatsCompositeItems) {
    const FormatArg args[] = {int64_t{3}, 2.5, std::string("mb")};
    EXPECT_EQ(FormatComposite("{0}/{1:F2} {2} {{x}}", args), "3/2.50 mb {x}");
    // Three arguments have the indexes 0 to 2, so 3 is out of range.
    EXPECT_THROW(FormatComposite("{3}", args), Error);
    EXPECT_THROW(FormatComposite("{0", args), Error);
}

TEST(Text, SplitsAtEverySeparator) {
    EXPECT_EQ(Split("a||b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Split(""), (std::vector<std::string>{""}));
    EXPECT_EQ(Split("1,2", ','), (std::vector<std::string>{"1", "2"}));
    for (std::string_view text : {"a||b", "", "|", "1,2"}) {
        auto views = SplitViews(text);
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), Split(text)) << text;
        // The views must point into the input itself. Even an empty last part, as in "|", ends
        // exactly where the text ends.
        EXPECT_EQ(views.back().data() + views.back().size(), text.data() + text.size()) << text;
    }
}

TEST(Text, CountsAndCutsByCodePoint) {
    std::string mixed = "a\xe4\xbd\xa0\xe5\xa5\xbd!";  // a 你 好 !
    // The string has 1 + 3 + 3 + 1 = 8 bytes but four code points.
    EXPECT_EQ(CodePointCount(mixed), 4u);
    EXPECT_EQ(SubstringByCodePoints(mixed, 1, 2), "\xe4\xbd\xa0\xe5\xa5\xbd");
    EXPECT_EQ(SubstringByCodePoints(mixed, 3), "!");
    // A start beyond the end gives an empty string and no error.
    EXPECT_EQ(SubstringByCodePoints(mixed, 9), "");
    std::string broken = "a\xff\xe4\xbd";  // an invalid byte and a cut sequence
    EXPECT_FALSE(IsValidUtf8(broken));
    // The bad byte gives one replacement character and the cut sequence gives two, one for each of
    // its bytes.
    EXPECT_EQ(DecodeUtf8(broken), (std::u32string{U'a', U'\uFFFD', U'\uFFFD', U'\uFFFD'}));
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
}

TEST(Text, MeasuresJsonNestingOutsideStrings) {
    // One string sits exactly at the limit and the other one level above it. The second uses
    // braces, so both kinds of bracket are shown to count.
    const std::string limit(kJsonDepthLimit, '['), over(kJsonDepthLimit + 1, '{');
    const struct {
        std::string json;
        bool tooDeep;
    } cases[] = {
        {limit + std::string(kJsonDepthLimit, ']'), false},
        {over, true},
        {"[" + std::string(kJsonDepthLimit * 2, ']') + limit, false},  // closers beyond the top count for nothing
        {"\"" + over + "\"", false},
        {"\"\\\"" + over + "\"", false},  // an escaped quote does not end the string
        {"\"\\\\\"" + over, true},        // an escaped backslash does
    };
    for (auto& c : cases) EXPECT_EQ(JsonNestsTooDeep(c.json), c.tooDeep) << c.json.substr(0, 12);
}

}  // namespace
}  // namespace kv::text
