#pragma once

#include "framework/core/view.h"
#include "script/value.h"

#include <string>
#include <string_view>

namespace kv {

/// What the scripts reach of the managers and two lookups. Every getter asks the registry anew.
struct LuaHelper {
    /// The class table of a full class name ("ZuravodadO.ByteBuffer"), or nil.
    static script::Value GetType(std::string_view className);
    static View* GetResManager();
    static View* GetNetManager();
    static View* GetMusicManager();
    static View* GetHttpManager();
    static View* GetAssetManager();
    static View* GetEntityManager();
    static View* GetInterfaceManager();
    /// Writes the text and its length through the gated log, then calls the function with the text.
    static void OnJsonCallFunc(const std::string& data, const script::LuaFunction& func);
};

}  // namespace kv
