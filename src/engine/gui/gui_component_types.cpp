#include "engine/core/component_type.h"
#include "engine/gui/button.h"
#include "engine/gui/canvas.h"
#include "engine/gui/canvas_scaler.h"
#include "engine/gui/dropdown.h"
#include "engine/gui/event_system.h"
#include "engine/gui/event_trigger.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/image.h"
#include "engine/gui/input_field.h"
#include "engine/gui/input_module.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/mask.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/shadow.h"
#include "engine/gui/slider.h"
#include "engine/gui/text.h"
#include "engine/gui/toggle.h"

namespace kv::engine {

void RegisterGuiComponentTypes(ComponentTypes& types) {
    types.Register<CanvasRenderer>("CanvasRenderer");
    types.Register<Canvas>("Canvas");
    types.Register<CanvasScaler>("CanvasScaler");
    types.Register<GraphicRaycaster>("GraphicRaycaster");
    types.Register<Image>("Image");
    types.Register<RawImage>("RawImage");
    types.Register<Text>("Text");
    types.Register<RectMask2D>("RectMask2D");
    types.Register<Mask>("Mask");
    types.Register<Shadow>("Shadow");
    types.Register<Outline>("Outline");
    types.Register<Button>("Button");
    types.Register<Toggle>("Toggle");
    types.Register<ToggleGroup>("ToggleGroup");
    types.Register<Slider>("Slider");
    types.Register<ScrollRect>("ScrollRect");
    types.Register<InputField>("InputField");
    types.Register<Dropdown>("Dropdown");
    types.Register<LayoutElement>("LayoutElement");
    types.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    types.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    types.Register<GridLayoutGroup>("GridLayoutGroup");
    types.Register<ContentSizeFitter>("ContentSizeFitter");
    types.Register<EventTrigger>("EventTrigger");
    types.Register<EventSystem>("EventSystem");
    types.Register<StandaloneInputModule>("StandaloneInputModule");
    types.Register<TouchInputModule>("TouchInputModule");
}

}  // namespace kv::engine
