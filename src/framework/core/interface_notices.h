#pragma once

#include <string_view>

namespace kv {

/// How native code hands a named notice to the scripts' interface manager (`LuaInterfaceManager.OnMessage` and
/// `OnMessage2`). The application command router, registered as "InterfaceManager", provides it; layers below the
/// router reach it through Find.
class InterfaceNotices {
public:
    virtual ~InterfaceNotices() = default;

    virtual void SendMessageToLua(std::string_view name) = 0;
    virtual void SendMessageToLua2(std::string_view name, std::string_view data) = 0;

    /// The router registered as "InterfaceManager"; null when there is none, and the notice then reaches nobody.
    static InterfaceNotices* Find();
};

}  // namespace kv
