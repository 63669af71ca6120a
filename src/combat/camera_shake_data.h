#pragma once

#include "script/lua_handles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

/// One camera-shake preset. The scripts fill the preset table once; skill actions and cut scenes name a preset by
/// its 0-based place in it.
class CameraShakeData {
public:
    using List = std::vector<std::shared_ptr<CameraShakeData>>;

    CameraShakeData() = default;
    CameraShakeData(int32_t type, std::string magintude, float duration, int32_t method);

    /// The process-wide preset table.
    static List& m_lstShakeData();
    /// Fills an empty table with the presets among a table's values, in the order the runtime visits them
    /// (ascending for a sequence); other values are skipped. A filled table, or no table, leaves it as it is.
    static void initShakeData(const script::LuaTable& luaTable);

    int32_t type = 0;             // a ShakeType
    std::string magintude = "0";  // the magnitude text
    float duration = 0;           // seconds
    int32_t method = 0;           // the ease type
};

}  // namespace kv
