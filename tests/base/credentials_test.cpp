/*
 * Checks that text bound for the log keeps its JSON shape while the values of credential members
 * are replaced.
 */
#include "base/credentials.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// A masked value goes as a whole, be it text, the number 9 or an object. The third case also shows
// members coming back in name order.
TEST(WithoutCredentials, MasksCredentialMembersAtAnyDepthAndHidesWhatIsNotJson) {
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {R"({"userId":"42","userToken":"t0k3n"})", R"({"userId":"42","userToken":"***"})"},
        {R"({"data":[{"Ticket":"t","n":1}],"sign":{"a":1}})", R"({"data":[{"Ticket":"***","n":1}],"sign":"***"})"},
        {R"({"Authorization":"Bearer x","session_id":9,"password":"p"})",
         R"({"Authorization":"***","password":"***","session_id":"***"})"},
        {"[1,2]", "[1,2]"},
        {"token=abc&uid=1", "(15 bytes that are not JSON)"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutCredentials(c.text), c.logged) << c.text;
}

}  // namespace
}  // namespace kv
