#include "script/state.h"

#include <gtest/gtest.h>

using namespace kv::script;

TEST(State, RunsCode) {
    State state;
    auto results = state.DoString("return 1 + 2");
    ASSERT_TRUE(results);
    EXPECT_EQ((*results)[0], Value(3));
}
