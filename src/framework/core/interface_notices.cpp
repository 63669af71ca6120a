#include "framework/core/interface_notices.h"

#include "framework/core/lua_helper.h"
#include "framework/core/view.h"

namespace kv {

InterfaceNotices* InterfaceNotices::Find() { return dynamic_cast<InterfaceNotices*>(LuaHelper::GetInterfaceManager()); }

}  // namespace kv
