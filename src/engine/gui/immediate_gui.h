#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect.h"
#include "engine/gui/text_anchor.h"
#include "engine/gui/text_generator.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// How an immediate-mode label or button draws its text.
struct GuiStyle {
    int fontSize = 14;
    Color textColor{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
};

/// A component that draws debug overlays with the immediate-mode interface: its OnGUI runs once a frame, after
/// the canvases, while it is active and enabled.
class GuiBehaviour : public Component {
public:
    virtual void OnGUI() = 0;
    void OnEnable() override;
    void OnDisable() override;
};

/// The immediate-mode interface of the debug overlays: labels and buttons placed by screen rectangles measured
/// from the upper left corner, drawn over everything and rebuilt every frame.
class ImmediateGui {
public:
    ImmediateGui();
    ImmediateGui(const ImmediateGui&) = delete;
    ~ImmediateGui();

    static ImmediateGui& Current();

    /// The colour that tints what is drawn next.
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    void Label(Rect rect, std::string_view text, const GuiStyle* style = nullptr);
    /// Draws a button; true in the frame in which a press that began on it is released on it.
    bool Button(Rect rect, std::string_view text, const GuiStyle* style = nullptr);

    struct DrawnLabel {
        Rect rect;
        std::string text;
        Color color;
    };
    /// What the last pass drew.
    const std::vector<DrawnLabel>& labels() const { return m_labels; }
    const CanvasMesh& mesh() const { return m_mesh; }

    using Drawer = std::function<void(const CanvasMesh& mesh)>;
    void SetDrawer(Drawer drawer) { m_drawer = std::move(drawer); }

    /// Runs every overlay's OnGUI and draws the result.
    void RunPass();

private:
    friend class GuiBehaviour;
    void AddText(Rect screenRect, std::string_view text, const GuiStyle& style, Color color);
    void AddQuad(Rect screenRect, Color color);
    Rect ToScreen(Rect topLeftRect) const;

    std::vector<Ref<GuiBehaviour>> m_behaviours;
    std::vector<DrawnLabel> m_labels;
    CanvasMesh m_mesh;
    TextGenerator m_generator;
    Color m_color{1, 1, 1, 1};
    Drawer m_drawer;
    int m_hook = 0;
    bool m_wasDown = false;
    bool m_down = false, m_released = false;
    Vector2 m_pressAt{0}, m_pointer{0};
};

}  // namespace kv::engine
