#include "framework/core/language_mgr.h"

#include "engine/core/engine.h"
#include "framework/core/util_log.h"

namespace kv {

LanguageMgr::Table& LanguageMgr::TheTable() { return engine::Engine::Current().Service<Table>(); }

const std::string* LanguageMgr::Find(std::string_view key) {
    auto& table = TheTable().dicLangugeKeyValue;
    auto found = table.find(key);
    if (found != table.end()) return &found->second;
    Util::LogWarning("no this language key :" + std::string(key));
    return nullptr;
}

void LanguageMgr::Init() { Util::Log("LanguageMgr Init"); }

std::string LanguageMgr::Get(std::string_view key) {
    auto* found = Find(key);
    return found ? *found : "没有 Language 表：" + std::string(key);
}

std::string LanguageMgr::Get(std::string_view key, std::span<const text::FormatArg> args) {
    auto* found = Find(key);
    return found ? text::FormatComposite(*found, args) : "没有 Language 表 ：" + std::string(key);
}

void LanguageMgr::SetLanguage(std::string_view key, std::string_view value) {
    TheTable().dicLangugeKeyValue.try_emplace(std::string(key), std::string(value));
}

}  // namespace kv
