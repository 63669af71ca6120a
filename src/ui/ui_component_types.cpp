/*
 * Enters the interface components in the engine's type table, each under a name that is looked up
 * first, so a name already present keeps its entry and a repeated call adds nothing.
 * RegisterUiComponentTypes is the one entry point; it registers its own list and then passes the
 * same table to RegisterWidgetTypes for the rest.
 */
#include "ui/ui_component_types.h"

#include "engine/core/component_type.h"
#include "ui/debug_overlays.h"
#include "ui/hud_root.h"
#include "ui/hud_text_entity.h"
#include "ui/loop_list.h"
#include "ui/rich_text.h"
#include "ui/scroll_listeners.h"
#include "ui/shake_color.h"
#include "ui/show_fps.h"
#include "ui/skill_cool_down_animate.h"
#include "ui/text_mesh_effects.h"
#include "ui/touch_listeners.h"
#include "ui/tween_action.h"
#include "ui/tween_engine.h"
#include "ui/ui_canvas_renderer_ctrl.h"
#include "ui/ui_center_on_child.h"
#include "ui/ui_depth.h"
#include "ui/ui_joy_stick.h"

#include <string>

namespace kv {

namespace {
// Gives each type a plain function of one common signature, so that the table in
// RegisterWidgetTypes can pair a name with a function pointer. It does not look the name up
// itself; the caller has to.
template <class T>
void RegisterType(engine::ComponentTypes& types, const char* name) {
    types.Register<T>(name);
}

// Needs a static kName in T, which becomes the key. A new component with such a name takes one
// more line in the lists below.
template <class T>
void RegisterOnce(engine::ComponentTypes& types) {
    if (!types.Find(T::kName)) types.Register<T>(std::string(T::kName));
}

void RegisterWidgetTypes(engine::ComponentTypes& types) {
    // These three names are spelled out here instead of being read from kName, so the loop does
    // the lookup that RegisterOnce does for the others.
    for (auto [name, registerType] : {std::pair{"TweenEngine", &RegisterType<TweenEngine>},
                                      std::pair{"TweenFixedStep", &RegisterType<TweenFixedStep>},
                                      std::pair{"TweenLateStep", &RegisterType<TweenLateStep>}})
        if (!types.Find(name)) registerType(types, name);
    RegisterOnce<TweenAction>(types);
    RegisterOnce<TweenEventDelegate>(types);
    RegisterOnce<SkillCoolDownAnimate>(types);
    RegisterOnce<LoopList>(types);
    RegisterOnce<UIHelper>(types);
    RegisterOnce<UIPageEnterExitCallback>(types);
    RegisterOnce<ScrollViewListener>(types);
    RegisterOnce<UICenterOnChild>(types);
    RegisterOnce<UICenterOnChildV2>(types);
    RegisterOnce<UI_JoyStick>(types);
    RegisterOnce<GUI_EventTriggrListener>(types);
    RegisterOnce<UIModelDrag>(types);
    RegisterOnce<VoiceDragUpListener>(types);
    RegisterOnce<CustomStandaloneInputModule>(types);
    RegisterOnce<CustomTouchInputModule>(types);
    RegisterOnce<TipsPanel>(types);
    RegisterOnce<PopTipsItem>(types);
    RegisterOnce<UISelectMedicine>(types);
}

}  // namespace

void RegisterUiComponentTypes(engine::ComponentTypes& types) {
    RegisterOnce<UIDepth>(types);
    RegisterOnce<UICanvasRendererCtrl>(types);
    RegisterOnce<ShowFPS>(types);
    RegisterOnce<RichText>(types);
    RegisterOnce<ShakeColor>(types);
    RegisterOnce<Gradient>(types);
    RegisterOnce<LetterSpacing>(types);
    RegisterOnce<Empty4Raycast>(types);
    RegisterOnce<HUDRoot>(types);
    RegisterOnce<HudTextEntity>(types);
    RegisterOnce<UIMessageAnimation>(types);
    RegisterOnce<ShowLuaInfo>(types);
    RegisterOnce<Test>(types);
    RegisterOnce<testChangeSprite>(types);
    RegisterOnce<testLua>(types);
    RegisterWidgetTypes(types);
}

}  // namespace kv
