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
    switch (value.kind()) {
        case Value::Kind::Nil: return std::monostate{};
        case Value::Kind::Bool: return *value.Get<bool>();
        case Value::Kind::Number: return *value.Get<double>();
        case Value::Kind::Int64: return *value.Get<int64_t>();
        case Value::Kind::String: return *value.Get<std::string>();
        default: throw Error("a {} has no numeric meaning", Value::KindName(value.kind()));
    }
}

std::optional<std::string_view> View(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

void BindLogAndCalls(script::Module util) {
    util.Function("Log", [](std::string text) { Util::Log(text); })
        .Function("LogWarning", [](std::string text) { Util::LogWarning(text); })
        .Function("LogError", [](std::string text) { Util::LogError(text); })
        .Function("CallMethod", [](std::string module, std::string func,
                                   VarArgs args) { return Util::CallMethod(module, func, args.values); })
        .Function("CallMethodV2", [](std::string name, VarArgs args) { return Util::CallMethodV2(name, args.values); })
        .Function("ClearMemory", &Util::ClearMemory)
        .Function("ClearLuaMemory", &Util::ClearLuaMemory)
        .Function("LuaPath", [](std::string name) { return Util::LuaPath(name); })
        .Function("AddLuaPath", [](std::string path) { Util::AddLuaPath(path); })
        .Function("SearchLuaPath", [](std::string name) { return Util::SearchLuaPath(name); })
        .Function("RemoveLuaPath", [](std::string path) { Util::RemoveLuaPath(path); })
        .Function("BeginSample", [](std::string name) { Util::BeginSample(name); })
        .Function("EndSample", &Util::EndSample)
        .Function("GetPlatform", &Util::GetPlatform)
        .Function("GetLanguage", &Util::GetLanguage)
        .Function("GetBatterLevel", &Util::GetBatterLevel)
        .Function("GetHudPartBugLog", &HudPart::GetBugLog)
        .Set("isApplePlatform", Util::isApplePlatform());
}

/// The process-wide functions that every behaviour calls after it delivers a click, a drag or a toggle change.
void BindTriggerCallBacks(script::Module util) {
    using Triggers = LuaBehaviour::Triggers;
    auto setter = [](script::LuaFunction Triggers::*field) {
        return [field](std::optional<script::LuaFunction> function) {
            LuaBehaviour::triggers().*field = function.value_or(script::LuaFunction());
        };
    };
    util.Function("AddClickTriggerCallBack", setter(&Triggers::clickTriggerCallBack))
        .Function("AddDragTriggerCallBack", setter(&Triggers::dragTriggerCallBack))
        .Function("AddValueChangeCallBack", setter(&Triggers::toggleValueChangeCallBack));
}

void BindSettings(script::Module util) {
    util.Function("GetKey", [](std::string key) { return Util::GetKey(key); })
        .Function("HasKey", [](std::string key) { return Util::HasKey(key); })
        .Function("GetInt",
                  [](std::string key, std::optional<int> fallback) { return Util::GetInt(key, fallback.value_or(-1)); })
        .Function("SetInt", [](std::string key, int value) { Util::SetInt(key, value); })
        .Function("GetString", [](std::string key) { return Util::GetString(key); })
        .Function("SetString", [](std::string key, std::string value) { Util::SetString(key, value); })
        .Function("RemoveData", [](std::string key) { Util::RemoveData(key); });
}

void BindValues(script::Module util) {
    util.Function("Int", [](Value value) { return Util::Int(Scalar(value)); })
        .Function("Float", [](Value value) { return Util::Float(Scalar(value)); })
        .Function("Long", [](Value value) { return Util::Long(Scalar(value)); })
        // Script numbers always take the float form.
        .Function("Random", [](float min, float max) { return Util::Random(min, max); })
        .Function("AddTestProtocol", [](std::string line) { ProtocolCollect::Instance().InsertResviceProtocol(line); })
        .Function("AddSendProtocol", [](std::string line) { ProtocolCollect::Instance().InsertSendProtocol(line); })
        .Function("GetTime", &Util::GetTime)
        .Function("GetCurrentTime", &Util::GetCurrentTime)
        .Function("GetTimeScale", &Util::GetTimeScale)
        .Function("Encode", [](std::string text) { return Util::Encode(text); })
        .Function("Decode", [](std::string text) { return Util::Decode(text); })
        .Function("IsNumeric", [](std::optional<std::string> text) { return Util::IsNumeric(View(text)); })
        .Function("IsNumber", [](std::optional<std::string> text) { return Util::IsNumber(View(text)); })
        .Function("GetFixText", [](std::string text) { return Util::GetFixText(text); })
        .Function("GetFileText", [](std::string path) { return Util::GetFileText(path); })
        .Function("StringReplace",
                  [](std::string subject, std::string search, std::string replacement) {
                      return Util::StringReplace(subject, search, replacement);
                  })
        .Function(
            "SetStringFormat",
            [](std::string format, VarArgs args) { return Util::SetStringFormat(format, FormatArgsOf(args.values)); })
        .Function("SplitInt32",
                  [](int32_t value) {
                      auto halves = Util::SplitInt32(value);
                      return std::vector<int32_t>(halves.begin(), halves.end());
                  })
        .Function("CombineInt64", &Util::CombineInt64)
        .Function("GetLeftShift", &Util::GetLeftShift)
        .Function("GenerateCenterPath", [](script::LuaTable table, engine::Vector3 start, engine::Vector3 end,
                                           float xoffset, float yoffset, int count, float accuracy) {
            if (!table) throw Error("GenerateCenterPath needs a table");
            if (!table.Get(std::string_view("path")).IsNil()) throw Error("the table already holds a path");
            script::ValueList points;
            for (auto& point : Util::CenterPathPoints(start, end, xoffset, yoffset, count, accuracy))
                points.emplace_back(point);
            table.Set(std::string_view("path"), Value(std::move(points)));
        });
}

}  // namespace

void BindUtil(script::State& state) {
    auto util = state.Global().Sub("Util");
    // Util keeps no instance state: scripts that construct it get an empty object.
    util.Function("New", [] { return script::ValueList{}; });
    BindLogAndCalls(util);
    BindTriggerCallBacks(util);
    BindSettings(util);
    BindValues(util);
}

void RegisterToolkitBindings() {
    ScriptBindings::Instance().Add("Util", BindUtil);
    RegisterInterfaceToolkitBindings();
    ScriptBindings::Instance().Add("Util.sceneObjects", BindSceneObjectToolkit);
}

}  // namespace kv
