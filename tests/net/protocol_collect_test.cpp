/*
 * Checks the recorder of protocol lines, which splits number|command|title|body and files the
 * result under the received or sent side and also under a total of both. Each side holds the lines
 * in order, a map by command, a map by whole line and a count, and can be cleared without touching
 * the others. Instance gives the recorder that goes with the running engine, while most tests use
 * one of their own.
 */
#include "net/protocol_collect.h"

#include "base/error.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(ProtocolCollect, RecordsALineOnItsSideAndInTheTotal) {
    ProtocolCollect collect;
    collect.InsertResviceProtocol("3|1001|login|abc");
    for (auto* side : {&collect.Received(), &collect.Total()}) {
        EXPECT_EQ(side->lines, (std::vector<std::string>{"3|1001|login|abc"}));
        ASSERT_EQ(side->byCommand.at(1001).size(), 1u);
        EXPECT_EQ(side->byCommand.at(1001)[0].Title, "login");
        EXPECT_EQ(side->byLine.at("3|1001|login|abc").Body, "abc");
        EXPECT_EQ(side->count, 1);
    }
    EXPECT_EQ(collect.Sent().count, 0);
}

TEST(ProtocolCollect, ARepeatedLineIsListedTwiceAndMappedOnce) {
    ProtocolCollect collect;
    collect.InsertSendProtocol("1|7|move|x");
    collect.InsertSendProtocol("1|7|move|x");
    EXPECT_EQ(collect.Sent().lines.size(), 2u);
    EXPECT_EQ(collect.Sent().byCommand.at(7).size(), 2u);
    // The key is the whole line, so the repeat falls on the same entry while the list and the
    // command's entries grow.
    EXPECT_EQ(collect.Sent().byLine.size(), 1u);
    EXPECT_EQ(collect.Total().count, 2);
}

TEST(ProtocolCollect, KeepsTheBodyUpToAFurtherBar) {
    EXPECT_EQ(ProtocolCollect::Parse("1|2|t|body|rest").Body, "body");
}

TEST(ProtocolCollect, RecordsNothingForAMalformedLine) {
    ProtocolCollect collect;
    // In turn: a command that is no number, a missing body, a first field that is no number, and a
    // command too large for 32 bits.
    for (auto bad : {"1|x|t|b", "1|2|t", "one|2|t|b", "1|99999999999|t|b"})
        EXPECT_THROW(collect.InsertResviceProtocol(bad), Error) << bad;
    // A line is parsed before anything is stored, so a failure leaves no half-made record.
    EXPECT_EQ(collect.Total().count, 0);
    EXPECT_TRUE(collect.Received().lines.empty());
}

TEST(ProtocolCollect, OneRecorderLivesWithEachRunningClient) {
    {
        engine::Engine client;
        ProtocolCollect::Instance().InsertSendProtocol("1|2|t|b");
        EXPECT_EQ(ProtocolCollect::Instance().Sent().count, 1);
    }
    // A new engine starts with an empty recorder; the line recorded under the first one is gone.
    engine::Engine next;
    EXPECT_EQ(ProtocolCollect::Instance().Total().count, 0);
}

TEST(ProtocolCollect, ConvertsTextAsUtf8AndAsAscii) {
    const struct {
        std::string text, utf8, ascii;
    } cases[] = {
        {"login ok", "login ok", "login ok"},
        {"\u00e9\u4e2d", "\u00e9\u4e2d", "??"},  // one '?' for each character, not for each byte
        {"\U0001F600!", "\U0001F600!", "?!"},    // beyond 16 bits, still one character
        {"a\xff"
         "b\xc3",
         "a\uFFFD"
         "b\uFFFD",
         "a?b?"},  // what is no UTF-8 is replaced first
    };
    for (auto& c : cases) {
        EXPECT_EQ(ProtocolCollect::Utf8RoundTrip(c.text), c.utf8) << c.text;
        EXPECT_EQ(ProtocolCollect::AsciiRoundTrip(c.text), c.ascii) << c.text;
        // ASCII characters have the same bytes in GB18030, so the expected text is that of the
        // ASCII column.
        EXPECT_EQ(ProtocolCollect::AsciiToGb18030(c.text), c.ascii) << c.text;
    }
}

TEST(ProtocolCollect, ClearsOneSideAtATime) {
    ProtocolCollect collect;
    collect.InsertResviceProtocol("1|2|t|b");
    collect.InsertSendProtocol("3|4|t|b");
    collect.ClearSend();
    EXPECT_EQ(collect.Sent().count, 0);
    EXPECT_EQ(collect.Received().count, 1);
    // The total keeps both lines, as clearing a side does not take its share out.
    EXPECT_EQ(collect.Total().count, 2);
    collect.ClearTotal();
    EXPECT_TRUE(collect.Total().lines.empty());
    EXPECT_EQ(collect.Received().byCommand.at(2).size(), 1u);
    collect.ClearRecv();
    EXPECT_TRUE(collect.Received().byLine.empty());
}

TEST(ProtocolCollect, ClearEmptiesEverySide) {
    ProtocolCollect collect;
    collect.InsertResviceProtocol("1|2|t|b");
    collect.InsertSendProtocol("1|2|t|b");
    collect.Clear();
    EXPECT_EQ(collect.Total().count, 0);
    EXPECT_TRUE(collect.Sent().byCommand.empty());
}

}  // namespace
}  // namespace kv
