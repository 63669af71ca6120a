#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gui/canvas_renderer.h"

#include <string_view>
#include <vector>

namespace kv {

/// Sets the colour or the alpha of every canvas renderer below an object in one call, for fading a whole panel.
/// The renderers are those of the object and of its active descendants when the component is created; renderers
/// made or activated later are left alone.
class UICanvasRendererCtrl final : public engine::Component {
public:
    static constexpr std::string_view kName = "UICanvasRendererCtrl";

    void OnCreate() override;

    void SetColor(engine::Color newColor);
    void SetAlpha(float alpha);

    size_t rendererCount() const { return m_canvasRenderers.size(); }

private:
    void Collect(const engine::SceneObject& object);

    std::vector<engine::Ref<engine::CanvasRenderer>> m_canvasRenderers;
};

}  // namespace kv
