/*
 * Covers the embedded Lua state on its own, without an engine: value conversion, calls by dotted
 * name, errors with tracebacks, script loading through a supplied reader, the bundled modules, and
 * handles to Lua functions and tables. Tests run small chunks and compare the returned lists with
 * C++ values. Several also check that the Lua stack is empty after a failure, since a leftover
 * entry would pile up over repeated calls.
 */
#include "script/state.h"
#include "script/value_printer.h"

#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <string>

using namespace kv::script;

namespace {

/// A state over an in-memory code cache that records what was asked for.
struct CachedState {
    // The maps of scripts and requests stand before the state so that they exist before it and
    // outlive it. The loader captures this, so an instance must stay where it was built.
    std::map<std::string, std::string> scripts;
    std::vector<std::string> asked;
    State state{[this](std::string_view name) -> std::optional<std::string> {
        // Recorded before the lookup, so names that were not found are listed too.
        asked.emplace_back(name);
        auto it = scripts.find(std::string(name));
        if (it == scripts.end()) return std::nullopt;
        return it->second;
    }};
};

// Turns "no results" into an empty list. Tests that must tell a function returning nothing from
// one returning nil look at the optional itself.
ValueList Results(State& state, std::string_view code) {
    auto results = state.DoString(code);
    return results ? *results : ValueList{};
}

}  // namespace

TEST(State, ConvertsResultsBothWaysWithoutLoss) {
    State state;
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so it survives
    // only if it crosses as a 64-bit integer. The string holds a zero byte, so its length of 3
    // must be carried along.
    auto results = Results(state, R"(return nil, true, 1.5, "a\0b", 9007199254740993LL, {1, 2})");
    ASSERT_EQ(results.size(), 6u);
    EXPECT_TRUE(results[0].IsNil());
    EXPECT_EQ(results[1], Value(true));
    EXPECT_EQ(results[2], Value(1.5));
    EXPECT_EQ(results[3], Value(std::string("a\0b", 3)));
    EXPECT_EQ(results[4], Value(int64_t{9007199254740993}));
    ASSERT_TRUE(results[5].Is<LuaTable>());
    EXPECT_EQ(results[5].Get<LuaTable>()->Length(), 2u);

    const int64_t big = -9007199254740993;
    auto echoed = state.DoString("return function(v) return v, tostring(v) end");
    auto back = (*echoed)[0].Get<LuaFunction>()->Call(std::vector<Value>{Value(big)});
    EXPECT_EQ((*back)[0], Value(big));
    // The LL suffix in the printed form shows that Lua received a 64-bit integer and not a rounded
    // double.
    EXPECT_EQ((*back)[1], Value("-9007199254740993LL"));
}

TEST(State, OnlyWholeNumbersWithinThirtyTwoBitsAreThirtyTwoBitIntegers) {
    CachedState cached;
    const struct {
        const char* number;
        std::optional<int32_t> whole;
    } cases[] = {{"7", 7},
                 {"-2^31", INT32_MIN},
                 {"2^31 - 1", INT32_MAX},
                 {"2^31", std::nullopt},
                 {"-2^31 - 1", std::nullopt},
                 {"2^32 + 3", std::nullopt},
                 {"1e300", std::nullopt},
                 {"0/0", std::nullopt},
                 {"1/0", std::nullopt},
                 {"2.5", std::nullopt},
                 {"'7'", std::nullopt}};
    // Each bound is tried together with its neighbour just outside. 2^32 + 3 would turn into 3 if
    // the upper bits were merely cut off, and '7' must not be converted because it is text.
    for (const auto& c : cases)
        EXPECT_EQ(cached.state.DoString(std::string("return ") + c.number)->at(0).WholeInt32(), c.whole) << c.number;
    EXPECT_EQ(Value(int64_t{1} << 40).WholeInt32(), std::nullopt);
    EXPECT_EQ(Value(int64_t{-5}).WholeInt32(), -5);
}

TEST(State, ScriptErrorsCarryTheTraceback) {
    State state;
    try {
        // The error is raised inside a named function so that the traceback has a frame to
        // recognise, not just the main chunk.
        state.DoString("local function inner() error('boom') end\ninner()", "=sample");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(e.message().find("boom"), std::string::npos);
        EXPECT_NE(e.traceback().find("stack traceback:"), std::string::npos);
        EXPECT_NE(e.traceback().find("inner"), std::string::npos);
    }
    EXPECT_THROW(state.DoString("this is not lua"), ScriptError);
    // Both the runtime error and the syntax error must leave the stack as they found it.
    EXPECT_EQ(lua_gettop(state.lua()), 0);
}

TEST(State, CallsFunctionsByDottedName) {
    State state;
    kv::testing::LogCapture log;
    Results(state, R"(
        Network = { OnSocket = function(a, b) return a + b, "a" end, Quiet = function() end,
                    Nil = function() return nil end }
        Inherited = setmetatable({}, { __index = { F = function() return 1 end } })
        function Global() return "g" end
        Deep = { Er = { Path = function() return 3 end } }
    )");
    EXPECT_EQ(*state.Call("Network.OnSocket", 1, 2), (ValueList{3, "a"}));
    // A function that returns nothing gives an empty optional, while the next one returns an
    // explicit nil and gives a list holding one nil value.
    EXPECT_FALSE(state.Call("Network.Quiet"));
    EXPECT_EQ(*state.Call("Network.Nil"), ValueList{Value()});
    EXPECT_EQ(*state.Call("Global"), ValueList{"g"});
    EXPECT_EQ(*state.Call("Deep.Er.Path"), ValueList{3});
    // None of these throws; each gives an empty result and a log line. Inherited.F exists only
    // through a metatable, so the lookup must not follow __index. Network is a table rather than a
    // function, and the last name tries to look inside a function.
    for (const char* missing : {"Inherited.F", "Missing.F", "Network.Missing", "Network", "Network.OnSocket.x"}) {
        EXPECT_FALSE(state.Call(missing)) << missing;
        EXPECT_TRUE(log.Contains(std::string("Lua function ") + missing + " not exists")) << missing;
    }
}

TEST(State, NamesResolveSafelyUnderAStrictGlobalTable) {
    State state;
    kv::testing::LogCapture log;
    // With this metatable, an ordinary read of an undeclared global raises an error. Call must
    // still treat the name as missing and log it, whereas Get lets the script's own error through.
    Results(state, R"(
        Present = { F = function() return 1 end }
        setmetatable(_G, { __index = function(_, name) error("undeclared global " .. name) end })
    )");
    EXPECT_EQ(*state.Call("Present.F"), ValueList{1});
    EXPECT_FALSE(state.Call("Absent.F"));
    EXPECT_TRUE(log.Contains("Lua function Absent.F not exists"));
    EXPECT_THROW(state.Get("Absent"), ScriptError);
    EXPECT_EQ(lua_gettop(state.lua()), 0);
}

TEST(State, RaisesErrorsOfCalledFunctions) {
    State state;
    Results(state, "Bag = { Refresh = function() local t = nil; return t.x end }");
    try {
        state.Call("Bag.Refresh");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(e.message().find("attempt to index"), std::string::npos);
        EXPECT_NE(e.traceback().find("stack traceback:"), std::string::npos);
    }
}

TEST(State, RequireAndDofileReadOnlyTheLoader) {
    CachedState cached;
    // Lua hands a required chunk its module name as "...", which is what name returns. Loaded
    // counts executions: the second require is answered from the module cache, so it stays 1.
    cached.scripts["Logic.Network"] = "Loaded = (Loaded or 0) + 1; return { name = ... }";
    // require passes the dotted name to the loader unchanged, while the file functions append
    // ".lua". The cache keys are written to match each form.
    cached.scripts["Logic/Main.lua"] = "return 'main', 2";
    State& state = cached.state;
    EXPECT_EQ(Results(state, "return require('Logic.Network').name"), ValueList{"Logic.Network"});
    EXPECT_EQ(Results(state, "require('Logic.Network'); return Loaded"), ValueList{1});
    EXPECT_EQ(*state.DoFile("Logic/Main"), (ValueList{"main", 2}));
    EXPECT_EQ(Results(state, "return dofile('Logic/Main')"), (ValueList{"main", 2}));
    EXPECT_EQ(cached.asked.back(), "Logic/Main.lua");
    EXPECT_EQ(Results(state, "return loadfile('Logic/Main')()"), (ValueList{"main", 2}));
    // A failing loadfile returns nil and a message instead of raising, as in standard Lua. The
    // path goes to the loader like any other name, and this loader has no such entry.
    EXPECT_EQ(Results(state, "return loadfile('/etc/passwd')"), (ValueList{Value(), "cannot read /etc/passwd.lua"}));

    try {
        state.DoFile("Nowhere");
        FAIL();
    } catch (const kv::Error& e) {
        EXPECT_STREQ(e.what(), "Load lua file failed: Nowhere.lua");
    }
    try {
        Results(state, "require('os.missing')");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(e.message().find("module 'os.missing' not found"), std::string::npos);
        // Standard Lua lists the shared libraries it tried in this message, so the absence of
        // ".so" shows that no such search took place.
        EXPECT_EQ(e.message().find(".so"), std::string::npos) << "no file-system search";
    }
    // Standard Lua 5.1 has four module loaders; here two remain and both search paths are empty.
    EXPECT_EQ(Results(state, "return package.path, package.cpath, #package.loaders"), (ValueList{"", "", 2}));
}

TEST(State, OpensTheScriptModules) {
    State state;
    // Some expected values need working out. 12 and 10 are 1100 and 1010 in binary, which share
    // 1000, or 8. Sproto packs in groups of eight bytes, so "abc" unpacks to length 8. The varint
    // of 300 needs nine bits at seven per byte, hence 2 bytes.
    auto results = Results(state, R"(
        local cjson = require("cjson")
        local lpeg = require("lpeg")
        local socket = require("socket.core")
        local safe = require("cjson.safe")
        local digits = lpeg.C(lpeg.R("09")^1)
        return cjson.encode({ a = 1 }), digits:match("42x"), bit.band(12, 10), type(socket.gettime),
               select(2, safe.decode("{")) ~= nil, tonumber(require("ffi").new("int32_t", 5)),
               type(require("pb").encode), #require("sproto.core").unpack(require("sproto.core").pack("abc")),
               require("protobuf.c").writer():varint(300):size(), rawequal(_G.lpeg, lpeg)
    )");
    EXPECT_EQ(results, (ValueList{R"({"a":1})", "42", 8, "function", true, 5, "function", 8, 2, true}));
}

TEST(State, PrintWritesToTheEngineLog) {
    State state;
    kv::testing::LogCapture log;
    Results(state, "print('hello', 1, nil)");
    EXPECT_TRUE(log.Contains("hello\t1\tnil"));
}

TEST(Handles, SurviveTheirStateAndStopWhenReleased) {
    // Declared outside the block so that the handles are still there once the state has been
    // destroyed.
    LuaFunction function;
    LuaTable table;
    {
        State state;
        auto results = Results(state, "Calls = 0; return function() Calls = Calls + 1 end, { 1, 2, x = 'y' }");
        function = *results[0].Get<LuaFunction>();
        table = *results[1].Get<LuaTable>();
        LuaFunction copy = function;
        copy();
        EXPECT_EQ(state.Get("Calls"), Value(1));
        EXPECT_EQ(table.Get("x"), Value("y"));
        EXPECT_EQ(table.At(2), Value(2));
        // Copies share one reference, so releasing the copy empties the original as well. Calling
        // it then gives no result and leaves Calls at 1.
        copy.Release();
        EXPECT_FALSE(function);
        EXPECT_FALSE(function());
        EXPECT_EQ(state.Get("Calls"), Value(1));
    }
    // This table was never released; it became empty because its state ended. Reads through it
    // give nil and length 0 rather than reaching into the closed state.
    EXPECT_FALSE(table);
    EXPECT_FALSE(function());
    EXPECT_TRUE(table.Get("x").IsNil());
    EXPECT_EQ(table.Length(), 0u);
}

TEST(Handles, CompareEqualWhenTheyNameOneScriptValue) {
    State state;
    // Each value crosses twice, so every handle holds a reference of its own.
    auto handles = Results(state, R"lua(
        local f, g, t, u = function() end, function() end, {}, {}
        return f, f, g, t, t, u
    )lua");
    ASSERT_EQ(handles.size(), 6u);
    const LuaFunction f1 = *handles[0].Get<LuaFunction>(), f2 = *handles[1].Get<LuaFunction>();
    const LuaFunction g = *handles[2].Get<LuaFunction>();
    const LuaTable t1 = *handles[3].Get<LuaTable>(), t2 = *handles[4].Get<LuaTable>(), u = *handles[5].Get<LuaTable>();
    // The same function crossed twice under different references, so equality has to compare the
    // Lua values behind them, not the reference numbers.
    EXPECT_NE(f1.reference(), f2.reference());
    EXPECT_TRUE(f1 == f2);
    EXPECT_FALSE(f1 == g);
    EXPECT_TRUE(t1 == t2);
    EXPECT_FALSE(t1 == u);
    EXPECT_EQ(handles[0], handles[1]);  // also as values
    EXPECT_FALSE(f1 == LuaFunction());
    // A copy of f2 shares its reference, so Release ends both. They still equal each other, but
    // neither equals f1 any more, although f1 names the same function.
    LuaFunction released = f2;
    released.Release();
    EXPECT_FALSE(f1 == released);  // a released handle names nothing any more
    EXPECT_TRUE(released == f2);   // but is still its own copy
}

TEST(Handles, VisitTables) {
    State state;
    auto table = *Results(state, "return { 10, 20, 30, name = 'n' }")[0].Get<LuaTable>();
    // Length and ToList cover the list part 1 to 3 and leave out the name key; ForEach visits
    // both.
    EXPECT_EQ(table.Length(), 3u);
    EXPECT_EQ(table.ToList(), (ValueList{10, 20, 30}));
    std::map<std::string, std::string> seen;
    // Lua gives no fixed order for visiting keys, so they are collected in a sorted map before
    // comparing.
    table.ForEach([&](const Value& key, const Value& value) { seen[key.ToString()] = value.ToString(); });
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"1", "10"}, {"2", "20"}, {"3", "30"}, {"name", "n"}}));
    // Setting a nil value removes the key. The chunk below reads the table inside Lua to confirm
    // that both writes arrived there.
    table.Set("name", Value());
    table.Set(4, Value(40));
    EXPECT_EQ(Results(state, "return function(t) return t.name, t[4] end")[0].Get<LuaFunction>()->Call(
                  std::vector<Value>{Value(table)}),
              (ValueList{Value(), 40}));
}

TEST(State, RefusesMoreArgumentsThanTheStackHolds) {
    State state;
    Results(state, "function Many(...) return select('#', ...) end");
    // A million arguments are more than the Lua stack can take, so the call must be refused with
    // an error before the function runs.
    std::vector<Value> many(1'000'000, Value(1));
    try {
        state.CallFunction("Many", many);
        FAIL() << "no error";
    } catch (const kv::Error& e) {
        EXPECT_STREQ(e.what(), "stack overflow");
    }
    // The refused call must leave the state usable: an ordinary call afterwards still counts its
    // three arguments.
    EXPECT_EQ(*state.Call("Many", 1, 2, 3), ValueList{3});
}
