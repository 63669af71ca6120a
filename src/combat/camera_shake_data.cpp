/*
 * Keeps the shake presets in a service of the current engine, so the table is reached through the
 * engine and not through a global of its own.
 */
#include "combat/camera_shake_data.h"

#include "engine/core/engine.h"
#include "script/value.h"

namespace kv {
namespace {

/// The preset table of the running client.
struct ShakePresets {
    CameraShakeData::List presets;
};

}  // namespace

CameraShakeData::CameraShakeData(int32_t type, std::string magintude, float duration, int32_t method)
    : type(type), magintude(std::move(magintude)), duration(duration), method(method) {}

CameraShakeData::List& CameraShakeData::m_lstShakeData() {
    return engine::Engine::Current().Service<ShakePresets>().presets;
}

void CameraShakeData::initShakeData(const script::LuaTable& luaTable) {
    auto& presets = m_lstShakeData();
    // A table that held no preset leaves the list empty, so a later call can still fill it.
    if (!presets.empty() || !luaTable) return;
    luaTable.ForEach([&presets](const script::Value&, const script::Value& value) {
        if (auto* record = value.Get<script::NativeObject>())
            if (auto preset = record->As<CameraShakeData>()) presets.push_back(std::move(preset));
    });
}

}  // namespace kv
