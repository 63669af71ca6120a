/*
 * Builds the script table Util out of the toolkit's native functions. RegisterToolkitBindings puts
 * BindUtil on the list of script bindings; when it runs for a state, it creates the table and
 * passes it to one helper per group of members. Most members are thin lambdas that take owned
 * strings or optionals from the script and forward them, while a few convert values, check a table
 * or reshape a result on the way. The table itself holds no state: settings, triggers and recorded
 * lines live behind the functions called.
 */
#include "base/error.h"
#include "framework/core/format_args.h"
#include "framework/core/lua_behaviour.h"
#include "framework/core/lua_manager.h"
#include "framework/core/util_log.h"
#include "framework/core/util_script.h"
#include "framework/core/util_settings.h"
#include "framework/toolkit/toolkit_bindings.h"
#include "framework/toolkit/util_bits.h"
#include "framework/toolkit/util_convert.h"
#include "framework/toolkit/util_environment.h"
#include "framework/toolkit/util_interface.h"
#include "framework/toolkit/util_lua_paths.h"
#include "framework/toolkit/util_path.h"
#include "framework/toolkit/util_text.h"
#include "framework/toolkit/util_time.h"
#include "net/protocol_collect.h"
#include "script/state.h"
#include "ui/hud_part.h"

namespace kv {
namespace {

using script::Value;
using script::VarArgs;

/// A script value as the conversions take it; tables, functions, vectors and objects have no numeric meaning.
Util::ScriptScalar Scalar(const Value& value) {
    // Each case reads the value as exactly the type its kind names, which is what lets the result
    // of Get be dereferenced without a check. Nil becomes monostate rather than an error, so the
    // conversion called decides what nil means. A new kind falls to the default and raises until
    // it gets a case.
    switch (value.kind()) {
        case Value::Kind::Nil: return std::monostate{};
        case Value::Kind::Bool: return *value.Get<bool>();
        case Value::Kind::Number: return *value.Get<double>();
        case Value::Kind::Int64: return *value.Get<int64_t>();
        case Value::Kind::String: return *value.Get<std::string>();
        default: throw Error("a {} has no numeric meaning", Value::KindName(value.kind()));
    }
}

// Keeps nil apart from the empty text, which IsNumber answers differently: false for nil, true for
// "". The result points into the caller's string and must not outlive it; the lambdas below pass
// their own parameter, which lasts until their call returns.
std::optional<std::string_view> View(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// Binds logging, calls by name, script search folders and platform queries. Each Doc describes the
// member registered just before it, so a new member goes in together with its Doc and never
// between an existing pair. isApplePlatform is set as a plain value, worked out once while
// binding: scripts read it without calling it. VarArgs collects the remaining script arguments,
// and an empty optional from CallMethod or CallMethodV2 reaches the script as nil.
void BindLogAndCalls(script::Module util) {
    util.Function("Log", [](std::string text) { Util::Log(text); })
        .Doc("Writes a line to the log while AppConst.CanDebug is set.")
        .Function("LogWarning", [](std::string text) { Util::LogWarning(text); })
        .Doc("Writes a warning while AppConst.CanDebug is set.")
        .Function("LogError", [](std::string text) { Util::LogError(text); })
        .Doc("Writes an error while AppConst.CanDebug is set.")
        .Function("CallMethod", [](std::string module, std::string func,
                                   VarArgs args) { return Util::CallMethod(module, func, args.values); })
        .Doc(
            "Calls the script function MODULE.FUNC (\"(Clone)\" cut from the module name) with the arguments: its "
            "results, or nil.")
        .Function("CallMethodV2", [](std::string name, VarArgs args) { return Util::CallMethodV2(name, args.values); })
        .Doc("Calls the script function of a dotted name: its results as an array, or nil.")
        .Function("ClearMemory", &Util::ClearMemory)
        .Doc("Collects the script memory no longer referenced.")
        .Function("ClearLuaMemory", &Util::ClearLuaMemory)
        .Doc("Collects the script memory no longer referenced.")
        .Function("LuaPath", [](std::string name) { return Util::LuaPath(name); })
        .Doc("The script file of a module name in the search folders.")
        .Function("AddLuaPath", [](std::string path) { Util::AddLuaPath(path); })
        .Doc("Adds a search folder.")
        .Function("SearchLuaPath", [](std::string name) { return Util::SearchLuaPath(name); })
        .Doc("The first search folder's file of that name that exists.")
        .Function("RemoveLuaPath", [](std::string path) { Util::RemoveLuaPath(path); })
        .Doc("Removes a search folder.")
        .Function("BeginSample", [](std::string name) { Util::BeginSample(name); })
        .Doc("A profiling mark; it has no effect.")
        .Function("EndSample", &Util::EndSample)
        .Doc("A profiling mark; it has no effect.")
        .Function("GetPlatform", &Util::GetPlatform)
        .Doc("Always \"Android\": the servers know the client by that platform.")
        .Function("GetLanguage", &Util::GetLanguage)
        .Doc("Always \"ZH_CN\".")
        .Function("GetBatterLevel", &Util::GetBatterLevel)
        .Doc("The battery charge as a fraction; 1 when it cannot be read.")
        .Function("GetHudPartBugLog", &HudPart::GetBugLog)
        .Doc("What the name plates logged about their own faults.")
        .Set("isApplePlatform", Util::isApplePlatform());
}

/// The process-wide functions that every behaviour calls after it delivers a click, a drag or a toggle change.
void BindTriggerCallBacks(script::Module util) {
    using Triggers = LuaBehaviour::Triggers;
    // Makes the script function for one slot, chosen by a pointer to member, so the three slots
    // share the same handling of nil. The slots are looked up when the script calls, not when the
    // function is bound. Nil is stored as an empty handle, which clears the slot.
    auto setter = [](script::LuaFunction Triggers::*field) {
        return [field](std::optional<script::LuaFunction> function) {
            LuaBehaviour::triggers().*field = function.value_or(script::LuaFunction());
        };
    };
    // Despite the names, each slot holds a single function: a second call replaces the first
    // instead of adding to it.
    util.Function("AddClickTriggerCallBack", setter(&Triggers::clickTriggerCallBack))
        .Doc("The function every behaviour calls after a click it delivers (nil: none).")
        .Function("AddDragTriggerCallBack", setter(&Triggers::dragTriggerCallBack))
        .Doc("The function every behaviour calls after a drag it delivers.")
        .Function("AddValueChangeCallBack", setter(&Triggers::toggleValueChangeCallBack))
        .Doc("The function every behaviour calls after a toggle change it delivers.");
}

// Scripts pass short keys throughout; the full per-user key is formed inside the Util functions. A
// script that passes a key already returned by GetKey would have the user prefix added again, so
// "7_volume" would become "7_7_volume" for user "7".
void BindSettings(script::Module util) {
    // GetInt takes its default as an optional because scripts may leave it out; the -1 filled in
    // here repeats the default of the native declaration, and the two must stay equal.
    util.Function("GetKey", [](std::string key) { return Util::GetKey(key); })
        .Doc("The stored key of a per-user key (\"USERID_KEY\").")
        .Function("HasKey", [](std::string key) { return Util::HasKey(key); })
        .Doc("Whether a per-user setting is stored.")
        .Function("GetInt",
                  [](std::string key, std::optional<int> fallback) { return Util::GetInt(key, fallback.value_or(-1)); })
        .Doc("A stored whole number; the default (-1 unless given) when absent or not a number.")
        .Function("SetInt", [](std::string key, int value) { Util::SetInt(key, value); })
        .Doc("Stores a whole number.")
        .Function("GetString", [](std::string key) { return Util::GetString(key); })
        .Doc("A stored text; \"\" when absent.")
        .Function("SetString", [](std::string key, std::string value) { Util::SetString(key, value); })
        .Doc("Stores a text.")
        .Function("RemoveData", [](std::string key) { Util::RemoveData(key); })
        .Doc("Removes a stored setting.");
}

void BindValues(script::Module util) {
    // Int, Float and Long take a raw script value rather than a typed parameter, so that one
    // function accepts nil, bools, both number kinds and texts. Scalar narrows the value first,
    // and a table or function raises there with its kind in the message, before any conversion
    // runs.
    util.Function("Int", [](Value value) { return Util::Int(Scalar(value)); })
        .Doc(
            "A 32-bit integer of a number (rounded, halves to even), a text or a bool; nil is 0. Raises for a text "
            "that is no whole number or a value out of range.")
        .Function("Float", [](Value value) { return Util::Float(Scalar(value)); })
        .Doc("A number of a number or a text, rounded to 2 decimals; raises for what has no numeric meaning.")
        .Function("Long", [](Value value) { return Util::Long(Scalar(value)); })
        .Doc("Int for 64 bits.")
        // Script numbers always take the float form.
        .Function("Random", [](float min, float max) { return Util::Random(min, max); })
        .Doc("A number from min to max.")
        .Function("AddTestProtocol", [](std::string line) { ProtocolCollect::Instance().InsertResviceProtocol(line); })
        .Doc("Records a received message's line for the protocol recorder.")
        .Function("AddSendProtocol", [](std::string line) { ProtocolCollect::Instance().InsertSendProtocol(line); })
        .Doc("Records a sent message's line for the protocol recorder.")
        .Function("GetTime", &Util::GetTime)
        .Doc("Milliseconds since 1970-01-01 UTC.")
        .Function("GetCurrentTime", &Util::GetCurrentTime)
        .Doc("Milliseconds since 1970-01-01 on the device's local clock.")
        .Function("GetTimeScale", &Util::GetTimeScale)
        .Doc("The base time scale of the game.")
        .Function("Encode", [](std::string text) { return Util::Encode(text); })
        .Doc("The Base64 of a text.")
        .Function("Decode", [](std::string text) { return Util::Decode(text); })
        .Doc("The text of a Base64; raises for what is not Base64.")
        .Function("IsNumeric", [](std::optional<std::string> text) { return Util::IsNumeric(View(text)); })
        .Doc("Whether a text is not empty and every character is numeric in the Unicode sense.")
        .Function("IsNumber", [](std::optional<std::string> text) { return Util::IsNumber(View(text)); })
        .Doc("Whether no character of a text lies outside 0 to 9 (true for \"\", false for nil).")
        .Function("GetFixText", [](std::string text) { return Util::GetFixText(text); })
        .Doc("The longest leading run of CJK ideographs, '_', ASCII letters and digits.")
        .Function("GetFileText", [](std::string path) { return Util::GetFileText(path); })
        .Doc("The text of a file, as UTF-8; raises when it cannot be read.")
        .Function("StringReplace",
                  [](std::string subject, std::string search, std::string replacement) {
                      // The three texts are the lambda's own copies, so nothing the script holds
                      // is changed; the script has to use the returned text.
                      return Util::StringReplace(subject, search, replacement);
                  })
        .Doc("Every occurrence of a text replaced; raises for an empty search.")
        .Function(
            "SetStringFormat",
            [](std::string format, VarArgs args) { return Util::SetStringFormat(format, FormatArgsOf(args.values)); })
        .Doc("The arguments formatted into \"{0}\", \"{1:F2}\" places.")
        .Function("SplitInt32",
                  [](int32_t value) {
                      // For 65538, which is 1 * 65536 + 2, the halves are 1 and 2, upper half
                      // first.
                      auto halves = Util::SplitInt32(value);
                      // Copied into a vector so that the script receives the pair as an array.
                      return std::vector<int32_t>(halves.begin(), halves.end());
                  })
        .Doc("The upper 16 bits (with sign) and the lower 16 bits of an integer, as an array of two.")
        .Function("CombineInt64", &Util::CombineInt64)
        .Doc("A 64-bit integer of a low and a high 32-bit half.")
        .Function("GetLeftShift", &Util::GetLeftShift)
        .Doc("The value's bit NUM - 1: 0 or the bit's weight.")
        .Function("GenerateCenterPath",
                  [](script::LuaTable table, engine::Vector3 start, engine::Vector3 end, float xoffset, float yoffset,
                     int count, float accuracy) {
                      // Both checks come before any point is computed, so a refused call leaves
                      // the table as it was.
                      if (!table) throw Error("GenerateCenterPath needs a table");
                      // An existing path is never overwritten: a second call with the same table
                      // raises until the script sets path to nil.
                      if (!table.Get(std::string_view("path")).IsNil()) throw Error("the table already holds a path");
                      // The points are gathered in a native list first and stored in one step at
                      // the end, so an error while computing them leaves the table without a
                      // half-filled path.
                      script::ValueList points;
                      for (auto& point : Util::CenterPathPoints(start, end, xoffset, yoffset, count, accuracy))
                          points.emplace_back(point);
                      table.Set(std::string_view("path"), Value(std::move(points)));
                  })
        .Doc(
            "Fills table.path with the points of a curve from start to end (offsets, count, accuracy); raises without "
            "a table or when it has a path.");
}

}  // namespace

// Runs once for each script state that gets the bindings. The helpers take the module by value and
// return nothing, yet all of them fill the same Util table, because a module is a handle to the
// table and not a copy of it.
void BindUtil(script::State& state) {
    auto util = state.Global().Sub("Util");
    util.Doc("The toolkit: logging, settings, numbers and texts, scene objects, the ground and the interface.");
    // Util keeps no instance state: scripts that construct it get an empty object.
    util.Function("New", [] { return script::ValueList{}; })
        .Doc("An empty object; the toolkit keeps no state of its own.");
    // The groups use distinct member names, so none replaces what another has bound; keep it that
    // way when adding a member.
    BindLogAndCalls(util);
    BindTriggerCallBacks(util);
    BindSettings(util);
    BindValues(util);
}

// Binds nothing by itself: it only puts the functions on the list applied to new script states. It
// therefore has to run before the state that needs the toolkit is created, as a state made earlier
// does not get these members. The scene object members have an entry of their own, apart from
// BindUtil.
void RegisterToolkitBindings() {
    ScriptBindings::Instance().Add("Util", BindUtil);
    RegisterInterfaceToolkitBindings();
    ScriptBindings::Instance().Add("Util.sceneObjects", BindSceneObjectToolkit);
}

}  // namespace kv
