/*
 * Checks the text form of Message for different body types and for absent parts, and that
 * SetDefault empties a filled message.
 */
#include "framework/core/message.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// An absent name prints as nothing, while an absent body or type prints as "null". Bodies are
// formatted by their type: true gives "true" and 2.5 gives "2.5" without padding zeros.
TEST(Message, TextFormShowsNameBodyAndType) {
    const struct {
        Message message;
        std::string text;
    } cases[] = {
        {Message("A"), "Notification Name: A\nBody:null\nType:null"},
        {Message("MOVE", std::string("1|2"), std::string("player_7")),
         "Notification Name: MOVE\nBody:1|2\nType:player_7"},
        {Message("SET_BLOOM", true), "Notification Name: SET_BLOOM\nBody:true\nType:null"},
        {Message("SPEED", 2.5), "Notification Name: SPEED\nBody:2.5\nType:null"},
        {Message(std::nullopt), "Notification Name: \nBody:null\nType:null"},
    };
    for (auto& [message, text] : cases) EXPECT_EQ(message.ToString(), text);
}

TEST(Message, SetDefaultClearsEverything) {
    Message message("A", 1.0, std::string("t"));
    message.SetDefault();
    EXPECT_FALSE(message.Name());
    EXPECT_FALSE(message.Type());
    EXPECT_EQ(message.ToString(), "Notification Name: \nBody:null\nType:null");
}

}  // namespace
}  // namespace kv
