#include "framework/core/core_component_types.h"

#include "engine/core/component_type.h"
#include "framework/core/app_view.h"
#include "framework/core/game_entrance.h"
#include "framework/core/language_localization.h"
#include "framework/core/lua_manager.h"
#include "framework/core/thread_manager.h"
#include "framework/core/timer_manager.h"

namespace kv {

void RegisterCoreComponentTypes(engine::ComponentTypes& types) {
    types.Register<GameEntrance>("GameEntrance");
    types.Register<LuaManager>("LuaManager");
    types.Register<TimerManager>("TimerManager");
    types.Register<ThreadManager>("ThreadManager");
    types.Register<AppView>("AppView");
    types.Register<LanguageLocalization>("LanguageLocalization");
}

}  // namespace kv
