/*
 * Runs Lua snippets against C++ classes and functions and checks the returned values, the error
 * texts or the number of object slots. Each test builds its own Bound, whose constructor does all
 * the registration, then passes code through Results for values or ErrorOf for messages. Lua
 * globals therefore end with their test, while g_setting is shared by the whole process. The last
 * test goes the other way and calls a Lua function from C++.
 */
#include "base/error.h"
#include "script/state.h"
#include "script/value_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kv::script;

namespace {

struct Counter {
    // Declared explicitly because the ByteString constructor suppresses the implicit one, and both
    // are bound as overloads of New.
    Counter() = default;
    explicit Counter(ByteString start) : text(start.bytes) {}
    int count = 0;
    std::string text;
    int Add(int by) { return count += by; }
    std::string Describe() const { return text + ":" + std::to_string(count); }
    static double Twice(double x) { return 2 * x; }
    // Only count takes part, so counters with different text are equal when their counts match.
    friend bool operator==(const Counter& a, const Counter& b) { return a.count == b.count; }
};

// Two bases, so that the second one sits at an offset inside the derived object.
struct Named {
    virtual ~Named() = default;
    std::string label = "named";
    std::string Label() const { return label; }
};
struct Sized {
    virtual ~Sized() = default;
    int size = 3;
    int Size() const { return size; }
};
struct Box final : Named, Sized {
    int own = 1;
};

// Bound by address as a static field, so a script assignment changes this variable itself, and
// with it what later tests in the process read.
int g_setting = 5;

// A false result from DoString becomes an empty list, so a caller that indexes the list depends on
// the script having returned values. A ScriptError is not caught here and reaches the test.
ValueList Results(State& state, std::string_view code) {
    auto results = state.DoString(code);
    return results ? *results : ValueList{};
}

// Gives "no error" when the script succeeds, so a search for the expected message then fails and
// the test notices. Exceptions other than ScriptError pass through.
std::string ErrorOf(State& state, std::string_view code) {
    try {
        state.DoString(code);
    } catch (const ScriptError& e) {
        return e.message();
    }
    return "no error";
}

/// A state with a small set of bound classes in nested modules.
struct Bound {
    State state;
    Bound() {
        state.ModuleAt("ZuravodadO")
            .Class<Counter>("Counter")
            .Constructor<>()
            .Constructor<ByteString>()
            .Method("Add", &Counter::Add)
            .Method("Describe", &Counter::Describe)
            .Field("count", &Counter::count)
            .Property(
                "label", [](const Counter& c) { return c.text; }, [](Counter& c, std::string t) { c.text = t; })
            .StaticMethod("Twice", &Counter::Twice)
            .StaticField("setting", &g_setting)
            .ToString([](const Counter& c) { return "Counter " + std::to_string(c.count); });
        state.Global().Class<Named>("Named").Method("Label", &Named::Label).Field("label", &Named::label);
        state.ModuleAt("UIEx").Class<Sized>("Sized").Method("Size", &Sized::Size);
        // Box names both bases as template arguments although they are registered in different
        // modules. Named and Sized get no constructor, so the scripts reach their members through
        // a Box.
        state.Global().Class<Box, Named, Sized>("Box").Constructor<>().Field("own", &Box::own);
        // The Kind registrations share one name to form an overload set, and each returns a
        // different text, so the result tells which overload was chosen.
        state.ModuleAt("Native")
            .Function("Kind", [](double) { return std::string("number"); })
            .Function("Kind", [](std::string_view) { return std::string("string"); })
            .Function("Kind", [](Vector3) { return std::string("Vector3"); })
            .Function("Kind", [](const Sized&) { return std::string("Sized"); })
            .Function("Kind", [](double, double) { return std::string("two numbers"); })
            .Function("SizeOf", [](const Sized& sized) { return sized.size; })
            .Function("LabelOf", [](std::shared_ptr<Named> named) { return named ? named->label : "none"; })
            .Function("Fail", []() -> int { throw kv::Error("the native side refused"); })
            .Function("Apply", [](std::function<int(int)> f, int x) { return f ? f(x) : -1; })
            .Function("Sum",
                      [](std::vector<int> values) {
                          int sum = 0;
                          for (int v : values) sum += v;
                          return sum;
                      })
            .Function("Squares",
                      [](int n) {
                          std::vector<Vector3> out;
                          // For n = 3 this gives (1, 1, 0), (2, 4, 0) and (3, 9, 0). Lua counts
                          // from 1, so squares[3].y is 9.
                          for (int i = 1; i <= n; ++i) out.emplace_back(i, i * i, 0);
                          return out;
                      })
            .Function("Half", [](int64_t value) { return value / 2; })
            .Function("Clamp", [](int value) { return value; })
            .Function("Size", [](uint64_t value) { return value; })
            .Function("Optional",
                      [](int a, std::optional<std::string> b) { return b.value_or("none") + std::to_string(a); })
            .Function("Echo", [](Value value) { return value; })
            .Function("Rest",
                      [](std::string first, VarArgs rest) { return first + std::to_string(rest.values.size()); })
            .Function("Bytes", [](ByteString bytes) { return static_cast<double>(bytes.bytes.size()); })
            .Function("NewCounter", [] { return std::make_shared<Counter>(); });
    }
};

}  // namespace

TEST(Binding, RegistersClassesWithTheirMembersInModules) {
    Bound bound;
    // New("ab") takes the ByteString constructor, the two Add calls bring count to 2 + 3 = 5, and
    // the label property turns the text into "ab!", so Describe gives "ab!:5". The counter made by
    // New() starts apart from it at 0.
    auto results = Results(bound.state, R"(
        local c = ZuravodadO.Counter.New("ab")
        c:Add(2); c:Add(3)
        c.label = c.label .. "!"
        ZuravodadO.Counter.setting = ZuravodadO.Counter.setting + 1
        return c.count, c:Describe(), tostring(c), ZuravodadO.Counter.Twice(4), ZuravodadO.Counter.setting,
               ZuravodadO.Counter.New().count, type(UIEx.Sized), type(Box)
    )");
    EXPECT_EQ(results, (ValueList{5, "ab!:5", "Counter 5", 8, 6, 0, "table", "table"}));
    // Shows that the script's 5 + 1 reached the C++ variable rather than only a Lua table field.
    EXPECT_EQ(g_setting, 6);
    EXPECT_NE(ErrorOf(bound.state, "ZuravodadO.Counter.New(1, 2)").find("Counter.New: no overload"), std::string::npos);
}

TEST(Binding, ChoosesOverloadsByCountAndType) {
    Bound bound;
    // The argument count separates Kind(1) from Kind(1, 2). A table with x, y and z fits Vector3,
    // and a Box fits the Sized overload through its base.
    auto results = Results(bound.state, R"(
        return Native.Kind(1), Native.Kind("a"), Native.Kind({ x = 1, y = 2, z = 3 }), Native.Kind(Box.New()),
               Native.Kind(1, 2)
    )");
    EXPECT_EQ(results, (ValueList{"number", "string", "Vector3", "Sized", "two numbers"}));
    EXPECT_NE(ErrorOf(bound.state, "Native.Kind(true)").find("Native.Kind: no overload takes (boolean)"),
              std::string::npos);
}

TEST(Binding, DerivedObjectsReachAndPassAsTheirBases) {
    Bound bound;
    // SizeOf must get the address of the Sized part to read 3, since that part lies behind Named
    // in a Box. A nil argument arrives in LabelOf as a null shared_ptr, which it answers with
    // "none".
    auto results = Results(bound.state, R"(
        local box = Box.New()
        box.label = "boxed"
        return box:Label(), box:Size(), box.own, Native.SizeOf(box), Native.LabelOf(box), Native.LabelOf(nil)
    )");
    EXPECT_EQ(results, (ValueList{"boxed", 3, 1, 3, "boxed", "none"}));
    EXPECT_NE(ErrorOf(bound.state, "Native.SizeOf(ZuravodadO.Counter.New())")
                  .find("bad argument #1 to 'Native.SizeOf' (Sized expected, got Counter)"),
              std::string::npos);
}

// Covers errors in both directions, then wrong self arguments. Calling with a dot passes self by
// hand: io.stdout is a userdata that the binding did not create, and the last case passes a bound
// object of an unrelated class.
TEST(Binding, ExceptionsAndCallbackErrorsBecomeScriptErrors) {
    Bound bound;
    // Using pcall turns each failure into returned values, so one script can report them all. In
    // the second pcall the Lua error has to cross the C++ frame of Apply, and a nil callback
    // arrives as an empty std::function, giving -1.
    auto results = Results(bound.state, R"(
        local ok, err = pcall(Native.Fail)
        local doubled = Native.Apply(function(x) return x * 2 end, 21)
        local ok2, err2 = pcall(Native.Apply, function(x) error("callback broke") end, 1)
        return ok, err, doubled, ok2, err2, Native.Apply(nil, 1)
    )");
    // Stops the test here because the checks below index the list up to 5.
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0], Value(false));
    EXPECT_NE(results[1].ToText().find("Native.Fail: the native side refused"), std::string::npos);
    EXPECT_EQ(results[2], Value(42));
    EXPECT_EQ(results[3], Value(false));
    EXPECT_NE(results[4].ToText().find("Native.Apply: "), std::string::npos);
    EXPECT_NE(results[4].ToText().find("callback broke"), std::string::npos);
    EXPECT_EQ(results[5], Value(-1));
    // Nothing the script passes as self may be read as an instance.
    for (const char* code : {"ZuravodadO.Counter.Describe(io.stdout)", "ZuravodadO.Counter.Describe({})",
                             "ZuravodadO.Counter.Describe(nil)", "return Box.New().Label(ZuravodadO.Counter.New())"})
        EXPECT_NE(ErrorOf(bound.state, code).find("self is not a"), std::string::npos) << code;
}

TEST(Binding, ConvertsArraysIntegersAndOptionalArguments) {
    Bound bound;
    // Clamp shows how a double becomes an int: 1e20 and -1e20 stop at the int limits and NaN gives
    // 0. Rest counts the nil between 1 and 3, hence "n3", and an omitted optional argument arrives
    // empty, hence "none1".
    auto results = Results(bound.state, R"(
        local squares = Native.Squares(3)
        return Native.Sum({ 1, 2, 3, 4 }), #squares, squares[3].y, Native.Half(9007199254740993LL),
               Native.Half(10), Native.Clamp(1e20), Native.Clamp(-1e20), Native.Clamp(0/0), Native.Size(7),
               Native.Optional(1), Native.Optional(2, "x"), Native.Rest("n", 1, nil, 3), Native.Bytes({ 1, 2, 300 }),
               Native.Bytes("a\0b")
    )");
    // Integer division drops the remainder, so 9007199254740993 / 2 is 4503599627370496. The lower
    // int limit is written as a double because 2147483648 does not fit an int and the plain
    // literal would have a wider type.
    EXPECT_EQ(results, (ValueList{10, 3, 9, int64_t{4503599627370496}, int64_t{5}, 2147483647, -2147483648.0, 0, 7,
                                  "none1", "x2", "n3", 3, 3}));
    // The message gives the position of the argument and, within it, of the element: 'x' is
    // element 2 of argument 1.
    EXPECT_NE(ErrorOf(bound.state, "Native.Sum({ 1, 'x' })")
                  .find("bad argument #1 to 'Native.Sum' (element 2 does not fit: string)"),
              std::string::npos);
    // The count in the message covers the declared parameters, including the optional one.
    EXPECT_NE(ErrorOf(bound.state, "Native.Optional()").find("Native.Optional: 2 arguments expected, got 0"),
              std::string::npos);
}

TEST(Binding, ValuesPassThroughUnchanged) {
    Bound bound;
    // Counter's == would also hold for an equal copy, so rawequal, which skips it, is what shows
    // that the same object came back.
    auto results = Results(bound.state, R"(
        local t = { 1 }
        local f = function() end
        local c = ZuravodadO.Counter.New()
        return Native.Echo(t) == t, Native.Echo(f) == f, Native.Echo(c) == c, rawequal(Native.Echo(c), c),
               Native.Echo(12345678901234LL) == 12345678901234LL, Native.Echo("z\0z"), Native.Echo(nil)
    )");
    // The explicit length 3 keeps the bytes after the embedded zero, where a plain literal would
    // end.
    EXPECT_EQ(results, (ValueList{true, true, true, true, true, std::string("z\0z", 3), Value()}));
}

TEST(Binding, RecordsCompareByValueAndCountTheirSlots) {
    Bound bound;
    // Taken after Bound is built, so slots used by the registration do not enter the difference.
    const size_t before = bound.state.ObjectSlots();
    auto results = Results(bound.state, R"(
        local a, b = ZuravodadO.Counter.New(), ZuravodadO.Counter.New()
        local equalEmpty = a == b
        a:Add(1)
        Kept = { a, b, Native.NewCounter() }
        return equalEmpty, a == b, a == a
    )");
    EXPECT_EQ(results, (ValueList{true, false, true}));
    // Collecting first removes unreachable objects from the count. The global Kept still holds a,
    // b and the counter from NewCounter, hence the 3.
    bound.state.Collect();
    EXPECT_EQ(bound.state.ObjectSlots(), before + 3);
    EXPECT_EQ(bound.state.NullObjects(), 0u);
    Results(bound.state, "Kept = nil");
    bound.state.Collect();
    EXPECT_EQ(bound.state.ObjectSlots(), before);
}

TEST(Binding, NativeObjectsCrossInValues) {
    Bound bound;
    auto counter = std::make_shared<Counter>();
    counter->count = 9;
    // The function is copied out of a list that lives only until the end of this statement.
    auto function = *Results(bound.state, "return function(c) c:Add(1); return c end")[0].Get<LuaFunction>();
    auto results = function(counter);
    ASSERT_TRUE(results);
    EXPECT_EQ(counter->count, 10);
    // Compares the pointers, not the counts, so an equal copy would not pass.
    EXPECT_EQ((*results)[0].Get<NativeObject>()->As<Counter>(), counter);
}
