#include "ui/ui_component_types.h"

#include "engine/core/component_type.h"
#include "ui/show_fps.h"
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
}

}  // namespace kv
