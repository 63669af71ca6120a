#include "ui/ui_component_types.h"

#include "engine/core/component_type.h"
#include "ui/debug_overlays.h"
#include "ui/hud_root.h"
#include "ui/hud_text_entity.h"
#include "ui/rich_text.h"
#include "ui/shake_color.h"
#include "ui/show_fps.h"
#include "ui/text_mesh_effects.h"
#include "ui/ui_canvas_renderer_ctrl.h"
#include "ui/ui_depth.h"

#include <string>

namespace kv {

namespace {
template <class T>
void RegisterOnce(engine::ComponentTypes& types) {
    if (!types.Find(T::kName)) types.Register<T>(std::string(T::kName));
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
}

}  // namespace kv
