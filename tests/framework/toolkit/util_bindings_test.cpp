/*
 * Calls the toolkit from Lua and checks what crosses the border between scripts and C++: argument
 * and result types, default arguments, errors and tables. Each test gets a fresh fixture whose
 * script host is given the toolkit's registration function, and runs a chunk whose return values
 * come back as a list to compare. Some effects are read from the C++ side instead, through the
 * protocol collector, the captured log or a table that both sides hold.
 */
#include "framework/core/app_const.h"
#include "framework/core/script_host_fixture.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "net/protocol_collect.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using script::Value;
using script::ValueList;

class UtilBindingsTest : public ::testing::Test {
protected:
    ValueList Lua(std::string_view code) { return m_host.Lua(code); }

    testing::ScriptHost m_host{RegisterToolkitBindings};
};

TEST_F(UtilBindingsTest, ConversionsAndBits) {
    // 65536 + 65535 is 0x1FFFF: the high half is 1 and the low half, 0xFFFF, reads as -1 when
    // signed. The bit number counts from 1, so bit 3 of 5 (binary 101) gives 4. CombineInt64 takes
    // the low half first: 2 * 2^32 + 1 = 8589934593.
    auto results = Lua(R"(
        local parts = Util.SplitInt32(65536 + 65535)
        return Util.Int(2.5), Util.Int("42"), Util.Float(0.125), Util.GetLeftShift(5, 3), parts[1], parts[2],
               Util.CombineInt64(1, 2) == 8589934593LL, Util.IsNumeric("１２"), Util.IsNumber(nil),
               Util.SetStringFormat("{0}/{1}", "a", 2), Util.GetFixText("abc名字!x"), Util.StringReplace("a.b", ".", "/")
    )");
    EXPECT_EQ(results, (ValueList{2, 42, 0.12f, 4, 1, -1, true, true, false, "a/2", "abc名字", "a/b"}));
    // A C++ error must arrive as a Lua error that pcall can catch. The parentheses around pcall
    // keep only its first result, so the message is not compared.
    for (auto bad : {"Util.Int('abc')", "Util.Int({})", "Util.Decode('***')", "Util.GetFileText('/no/such/file')",
                     "Util.StringReplace('a', '', 'b')"})
        EXPECT_EQ(Lua(std::string("return (pcall(function() return ") + bad + " end))"), ValueList{false}) << bad;
}

TEST_F(UtilBindingsTest, ScriptsRecordProtocolLines) {
    Lua(R"(
        Util.AddTestProtocol("3|1001|login|abc")
        Util.AddSendProtocol("1|7|move|x")
    )");
    // The counts are totals, so both lists must be empty when the test starts.
    EXPECT_EQ(ProtocolCollect::Instance().Received().count, 1);
    EXPECT_EQ(ProtocolCollect::Instance().Sent().count, 1);
}

TEST_F(UtilBindingsTest, SettingsAndLogFromScripts) {
    testing::LogCapture log;
    // The same LogError call is dropped until the script sets AppConst.CanDebug, so only "shown"
    // is captured. GetInt without a default answers -1 for a missing key, and isApplePlatform is
    // read as a field, not called.
    auto results = Lua(R"(
        Util.LogError("hidden")
        AppConst.CanDebug = true
        Util.LogError("shown")
        Util.SetInt("SETTING_QUALITY", 0)
        Util.SetString("note", "hi")
        return Util.GetInt("SETTING_QUALITY", 1), Util.GetInt("missing"), Util.GetString("note"),
               Util.HasKey("note"), Util.GetKey("note"), Util.GetPlatform(), Util.isApplePlatform
    )");
    EXPECT_EQ(results, (ValueList{0, -1, "hi", true, "0_note", "Android", false}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"shown"}));
}

TEST_F(UtilBindingsTest, ScriptCallsByNameAndTweenPaths) {
    // The "(Clone)" suffix is ignored when the table Bag is looked up. CallMethod packs all
    // results into one table, while CallMethodV2 gives nil for a missing function instead of
    // raising an error.
    auto results = Lua(R"lua(
        Bag = {Refresh = function(n) return n + 1, "done" end}
        local r = Util.CallMethod("Bag(Clone)", "Refresh", 1)
        return r[1], r[2], Util.CallMethodV2("Bag.Missing") == nil
    )lua");
    EXPECT_EQ(results, (ValueList{2, "done", true}));

    auto table = Lua("return {}").at(0);
    const Value args[] = {table, engine::Vector3(0, 0, 5), engine::Vector3(10, 4, 7), 2, 3, 10, 0.1};
    m_host.host->CallFunction("Util.GenerateCenterPath", args);
    auto points = table.Get<script::LuaTable>()->Get(std::string_view("path"));
    ASSERT_TRUE(points.Is<script::LuaTable>());
    ASSERT_EQ(points.Get<script::LuaTable>()->Length(), 10u);
    // Lua positions start at 1, so 10 is the last point.
    auto last = points.Get<script::LuaTable>()->At(10);
    ASSERT_TRUE(last.Is<engine::Vector3>());
    EXPECT_NEAR(last.Get<engine::Vector3>()->x, 10, 1e-4);
    // The arguments are the same, but the table now already holds "path", and the call is refused.
    EXPECT_THROW(m_host.host->CallFunction("Util.GenerateCenterPath", args), script::ScriptError);
}

}  // namespace
}  // namespace kv
