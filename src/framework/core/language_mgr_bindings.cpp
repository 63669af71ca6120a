#include "framework/core/core_bindings.h"
#include "framework/core/format_args.h"
#include "framework/core/language_mgr.h"
#include "script/state.h"

namespace kv {
void BindLanguageMgr(script::State& state) {
    state.Global()
        .Class<LanguageMgr>("LanguageMgr")
        .Constructor<>()
        .Method("Init", &LanguageMgr::Init)
        .StaticMethod("Get", [](std::string key) { return LanguageMgr::Get(key); })
        .StaticMethod("Get", [](std::string key,
                                script::VarArgs values) { return LanguageMgr::Get(key, FormatArgsOf(values.values)); })
        .StaticMethod("SetLanguage", [](std::string key, std::string value) { LanguageMgr::SetLanguage(key, value); })
        .ToString([](const LanguageMgr&) { return std::string("LanguageMgr"); });
}

}  // namespace kv
