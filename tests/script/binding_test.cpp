#include "script/state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kv::script;

namespace {

struct Counter {
    Counter() = default;
    explicit Counter(ByteString start) : text(start.bytes) {}
    int count = 0;
    std::string text;
    int Add(int by) { return count += by; }
    std::string Describe() const { return text + ":" + std::to_string(count); }
    static double Twice(double x) { return 2 * x; }
    friend bool operator==(const Counter& a, const Counter& b) { return a.count == b.count; }
};

struct Base {
    virtual ~Base() = default;
    int baseValue = 7;
    int BaseOnly() const { return baseValue; }
};
struct Derived : Base {
    int own = 1;
};

}  // namespace

TEST(Binding, RegistersAClassWithItsMembers) {
    State state;
    state.Global()
        .Sub("Test")
        .Class<Counter>("Counter")
        .Constructor<>()
        .Constructor<ByteString>()
        .Method("Add", &Counter::Add)
        .Method("Describe", &Counter::Describe)
        .Field("count", &Counter::count)
        .Property(
            "label", [](const Counter& c) { return c.text; }, [](Counter& c, std::string t) { c.text = t; })
        .StaticMethod("Twice", &Counter::Twice)
        .ToString([](const Counter& c) { return "Counter " + std::to_string(c.count); });
    state.Global().Class<Base>("Base").Method("BaseOnly", &Base::BaseOnly).Field("baseValue", &Base::baseValue);
    state.Global().Class<Derived, Base>("Derived").Constructor<>().Field("own", &Derived::own);
    auto results = state.DoString(R"(
        local c = Test.Counter.New("ab")
        c:Add(2); c:Add(3)
        c.label = c.label .. "!"
        local d = Derived.New()
        return c.count, c:Describe(), tostring(c), Test.Counter.Twice(4), d:BaseOnly(), d.baseValue
    )");
    ASSERT_TRUE(results);
    EXPECT_EQ(*results, (ValueList{5, "ab!:5", "Counter 5", 8, 7, 7}));
}
