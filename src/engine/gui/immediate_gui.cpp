/*
 * Collects debug labels and buttons into one mesh each frame and hands it to a drawer. Enabled
 * behaviours register themselves with the service; its draw hook runs RunPass, which first works
 * out the pointer state, then empties the last pass's output and calls each OnGUI. Label and
 * Button calls made there append quads and text in call order, so later ones lie on top. Callers
 * measure from the upper left, while the mesh has y pointing up, and ToScreen converts between the
 * two.
 */
#include "engine/gui/immediate_gui.h"

#include "base/log.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/font.h"
#include "engine/gui/gui_system.h"

#include <algorithm>

namespace kv::engine {

void GuiBehaviour::OnEnable() {
    auto& behaviours = ImmediateGui::Current().m_behaviours;
    // Enabling twice must not list a behaviour twice, or its OnGUI would run twice a pass.
    for (auto& known : behaviours)
        if (known.get() == this) return;
    behaviours.emplace_back(this);
}

void GuiBehaviour::OnDisable() {
    // Looks the service up instead of calling Current(), which would create it just to remove an
    // entry. Entries whose component is gone are swept out as well.
    if (auto* gui = Engine::Current().FindService<ImmediateGui>())
        std::erase_if(gui->m_behaviours,
                      [this](const Ref<GuiBehaviour>& known) { return !known || known.get() == this; });
}

ImmediateGui::ImmediateGui() {
    GuiSystem::Current();  // its drawing hook runs first, so overlays land on top
    m_hook = Engine::Current().AddFrameHook(Engine::FramePoint::Draw, [this] { RunPass(); });
}

ImmediateGui::~ImmediateGui() {
    if (Engine::Running()) Engine::Current().RemoveFrameHook(m_hook);
}

ImmediateGui& ImmediateGui::Current() { return Engine::Current().Service<ImmediateGui>(); }

Rect ImmediateGui::ToScreen(Rect r) const {
    const float screenHeight = GuiSystem::Current().screenSize().y;
    // On a screen 600 high, a rectangle at y 10 with height 20 gets its lower edge at 600 - 10 -
    // 20 = 570.
    return {r.x, screenHeight - r.y - r.height, r.width, r.height};
}

void ImmediateGui::AddQuad(Rect r, Color color) {
    const auto base = static_cast<uint32_t>(m_mesh.vertices.size());
    // Clamped before the cast, because converting a float outside the byte's range is undefined.
    const uint8_t rgba[4] = {static_cast<uint8_t>(std::clamp(color.r, 0.0f, 1.0f) * 255),
                             static_cast<uint8_t>(std::clamp(color.g, 0.0f, 1.0f) * 255),
                             static_cast<uint8_t>(std::clamp(color.b, 0.0f, 1.0f) * 255),
                             static_cast<uint8_t>(std::clamp(color.a, 0.0f, 1.0f) * 255)};
    // Plain quads share the current batch while it has no texture; otherwise a new one starts at
    // the present end of the indices. Each batch is thus one unbroken run, and the drawing order
    // is kept.
    if (m_mesh.batches.empty() || m_mesh.batches.back().texture)
        m_mesh.batches.push_back({nullptr, nullptr, static_cast<uint32_t>(m_mesh.indices.size()), 0});
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (auto corner : corners) m_mesh.vertices.push_back({{corner, 0}, {rgba[0], rgba[1], rgba[2], rgba[3]}, {0, 0}});
    for (uint32_t index : {1u, 2u, 3u, 3u, 0u, 1u}) m_mesh.indices.push_back(base + index);
    m_mesh.batches.back().indexCount += 6;
}

void ImmediateGui::AddText(Rect screenRect, std::string_view text, const GuiStyle& style, Color tint) {
    auto font = DefaultFont();
    if (!font) return;
    TextGenerationSettings settings;
    settings.font = font;
    settings.fontSize = style.fontSize;
    settings.textAnchor = style.alignment;
    settings.horizontalOverflow = style.wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.generationExtents = screenRect.size();
    // Glyph positions are generated relative to the rectangle's lower left corner, which is added
    // to each vertex below.
    settings.pivot = Vector2(0);
    settings.color = {style.textColor.r * tint.r, style.textColor.g * tint.g, style.textColor.b * tint.b,
                      style.textColor.a * tint.a};
    m_generator.Populate(text, settings);
    const auto& verts = m_generator.verts();
    if (verts.empty()) return;
    AssetPtr atlas = font->atlas();
    if (m_mesh.batches.empty() || m_mesh.batches.back().texture != atlas)
        m_mesh.batches.push_back({atlas, nullptr, static_cast<uint32_t>(m_mesh.indices.size()), 0});
    // Four vertices make one glyph quad; an incomplete group at the end is ignored.
    for (size_t i = 0; i + 3 < verts.size(); i += 4) {
        const auto base = static_cast<uint32_t>(m_mesh.vertices.size());
        for (size_t k = 0; k < 4; ++k) {
            const UIVertex& v = verts[i + k];
            CanvasVertex out;
            out.position = v.position + Vector3(screenRect.min(), 0);
            out.color[0] = static_cast<uint8_t>(std::clamp(v.color.r, 0.0f, 1.0f) * 255);
            out.color[1] = static_cast<uint8_t>(std::clamp(v.color.g, 0.0f, 1.0f) * 255);
            out.color[2] = static_cast<uint8_t>(std::clamp(v.color.b, 0.0f, 1.0f) * 255);
            out.color[3] = static_cast<uint8_t>(std::clamp(v.color.a, 0.0f, 1.0f) * 255);
            out.uv = v.uv0;
            m_mesh.vertices.push_back(out);
        }
        for (uint32_t index : {1u, 2u, 3u, 3u, 0u, 1u}) m_mesh.indices.push_back(base + index);
        m_mesh.batches.back().indexCount += 6;
    }
}

void ImmediateGui::Label(Rect rect, std::string_view text, const GuiStyle* style) {
    const GuiStyle plain;
    const GuiStyle& used = style ? *style : plain;
    const Color drawn{used.textColor.r * m_color.r, used.textColor.g * m_color.g, used.textColor.b * m_color.b,
                      used.textColor.a * m_color.a};
    // The record keeps the caller's rectangle and the tinted colour. AddText gets the untinted
    // style because it multiplies by the tint itself.
    m_labels.push_back({rect, std::string(text), drawn});
    AddText(ToScreen(rect), text, used, m_color);
}

bool ImmediateGui::Button(Rect rect, std::string_view text, const GuiStyle* style) {
    const Rect screen = ToScreen(rect);
    // The background goes in before the text so that the text lands on top of it.
    AddQuad(screen, {0.2f * m_color.r, 0.2f * m_color.g, 0.2f * m_color.b, 0.8f * m_color.a});
    GuiStyle centred = style ? *style : GuiStyle{};
    centred.alignment = TextAnchor::MiddleCenter;
    m_labels.push_back({rect, std::string(text), m_color});
    AddText(screen, text, centred, m_color);
    // Both ends of the press must lie on the button: pressing here and letting go elsewhere, or
    // the reverse, does nothing.
    return m_released && screen.Contains(m_pressAt) && screen.Contains(m_pointer);
}

void ImmediateGui::RunPass() {
    // The primary pointer: the first finger, else the mouse's left button.
    const PointerInput& input = GuiSystem::Current().pointerInput();
    // The pointer state has to be settled before any OnGUI runs, since Button answers from it
    // during the call.
    bool down = input.mouseButtons[0];
    // Pressed and released between two frames: a whole click in this one.
    bool clicked = !down && !m_wasDown && input.mouseButtonsPressed[0];
    m_pointer = input.mousePosition;
    if (!input.touches.empty()) {
        const auto& touch = input.touches.front();
        m_pointer = touch.position;
        down = touch.phase != PointerInput::TouchPhase::Ended && touch.phase != PointerInput::TouchPhase::Canceled;
        clicked = false;
    }
    // A click within one frame sets both the press position and the release here, so Button can
    // report it in this same pass.
    if ((down && !m_wasDown) || clicked) m_pressAt = m_pointer;
    m_released = (!down && m_wasDown) || clicked;
    m_wasDown = down;

    m_labels.clear();
    m_mesh.vertices.clear();
    m_mesh.indices.clear();
    m_mesh.batches.clear();
    // A tint lasts until it is changed, also from one behaviour to the next, so each pass starts
    // from white.
    m_color = {1, 1, 1, 1};
    std::erase_if(m_behaviours, [](const Ref<GuiBehaviour>& known) { return !known; });
    // OnGUI may enable or disable behaviours, which edits m_behaviours; looping over a copy keeps
    // the iteration valid. One disabled during the pass is skipped by the check below, and one
    // enabled joins in the next pass.
    const auto behaviours = m_behaviours;
    for (auto& behaviour : behaviours) {
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        // One failing overlay is logged and the others still run; whatever it added before
        // throwing stays in the mesh.
        try {
            behaviour->OnGUI();
        } catch (const std::exception& e) {
            log::Error("OnGUI of {} failed: {}", behaviour->name(), e.what());
        }
    }
    if (m_drawer && !m_mesh.indices.empty()) m_drawer(m_mesh);
}

}  // namespace kv::engine
