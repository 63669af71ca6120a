#include "framework/core/battery_level.h"

#include "base/error.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"

namespace kv {

BatteryLevel& BatteryLevel::Instance() { return engine::Engine::Current().Service<BatteryLevel>(); }

float BatteryLevel::GetBatteryLevel() {
    if (!canGet) return 1;
    std::error_code missing;
    if (!std::filesystem::exists(m_file, missing)) return 1;
    try {
        auto content = files::Read(m_file);
        auto percent = text::ParseNumber(content);
        if (!percent) throw Error("\"{}\" is not a number", text::Trim(content));
        return static_cast<float>(*percent * 0.01);
    } catch (const std::exception& e) {
        canGet = false;
        log::Warning(std::string("Failed to read battery power; ") + e.what());
        return 1;
    }
}

}  // namespace kv
