#include "framework/core/core_bindings.h"
#include "framework/core/format_args.h"
#include "framework/core/language_mgr.h"
#include "script/state.h"

namespace kv {
void BindLanguageMgr(script::State& state) {
    state.Global()
        .Class<LanguageMgr>("LanguageMgr")
        .Doc("The language table: texts by key.")
        .Constructor<>()
        .Doc("A handle on the one language table.")
        .Method("Init", &LanguageMgr::Init)
        .Doc("Prepares the table.")
        .StaticMethod("Get", [](std::string key) { return LanguageMgr::Get(key); })
        .Doc("The text of a key, with further arguments filled into its \"{0}\" places.")
        .StaticMethod("Get", [](std::string key,
                                script::VarArgs values) { return LanguageMgr::Get(key, FormatArgsOf(values.values)); })
        .StaticMethod("SetLanguage", [](std::string key, std::string value) { LanguageMgr::SetLanguage(key, value); })
        .Doc("Sets the text of a key; the first text a key gets stays.")
        .ToString([](const LanguageMgr&) { return std::string("LanguageMgr"); });
}

}  // namespace kv
