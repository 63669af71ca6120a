/*
 * Runs the interface once per frame from two engine hooks. At the start of a frame it copies the
 * engine's input into its own record, unless input was fed by hand; at draw time it advances
 * colour fades, then sorts, sizes, lays out, rebuilds and draws the canvases. Canvases and layout
 * groups register themselves and are held by references that can become empty, so the lists are
 * checked or purged before use. Layout requests gather in a pending list by layout root and are
 * worked off in one pass before the meshes are built.
 */
#include "engine/gui/gui_system.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/canvas_layer.h"
#include "engine/gui/canvas_renderer.h"
#include "engine/gui/canvas_scaler.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

GuiSystem::GuiSystem() {
    auto& engine = Engine::Current();
    m_drawing = std::make_unique<CanvasLayer>(*this);
    m_inputHook = engine.AddFrameHook(Engine::FramePoint::BeginFrame, [this] { ReadEngineInput(); });
    // Fades run first, so the colours they set are in place when the canvases are rebuilt and
    // drawn.
    m_drawHook = engine.AddFrameHook(Engine::FramePoint::Draw, [this] {
        RunColorTweens();
        DrawCanvases();
    });
}

GuiSystem::~GuiSystem() {
    // The hooks capture this and must be removed while the engine runs; without it there is
    // nothing left to remove them from.
    if (!Engine::Running()) return;
    Engine::Current().RemoveFrameHook(m_drawHook);
    Engine::Current().RemoveFrameHook(m_inputHook);
}

Vector2 GuiSystem::screenSize() const {
    const Device& device = Engine::Current().device();
    return {static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight())};
}

void GuiSystem::SetScreenSize(Vector2 size) {
    Engine::Current().device().SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

namespace {

PointerInput::TouchPhase PhaseOf(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return PointerInput::TouchPhase::Began;
        case TouchPhase::Moved: return PointerInput::TouchPhase::Moved;
        case TouchPhase::Stationary: return PointerInput::TouchPhase::Stationary;
        case TouchPhase::Ended: return PointerInput::TouchPhase::Ended;
        case TouchPhase::Canceled: return PointerInput::TouchPhase::Canceled;
    }
    // Reached only by a value outside the enum; Stationary neither starts nor ends a touch.
    return PointerInput::TouchPhase::Stationary;
}

}  // namespace

void GuiSystem::ReadEngineInput() {
    // The flag covers a single frame: hand-fed input is kept once, and the next frame reads the
    // engine again.
    if (m_inputFed) {  // fed by hand for this frame
        m_inputFed = false;
        return;
    }
    const Input& input = Engine::Current().input();
    m_input.mousePresent = true;
    m_input.mousePosition = Vector2(input.mousePosition());
    for (int button = 0; button < 3; ++button) {
        m_input.mouseButtons[button] = input.GetMouseButton(button);
        m_input.mouseButtonsPressed[button] = input.GetMouseButtonDown(button);
    }
    m_input.mouseScrollDelta = Vector2(0);
    m_input.touches.clear();
    for (const Touch& touch : input.touches())
        m_input.touches.push_back({touch.fingerId, touch.position, PhaseOf(touch.phase)});
    m_input.typing.clear();
    static const std::pair<Key, GuiKey> kEditingKeys[] = {
        {Key::Backspace, GuiKey::Backspace}, {Key::Delete, GuiKey::Delete},  {Key::LeftArrow, GuiKey::Left},
        {Key::RightArrow, GuiKey::Right},    {Key::Home, GuiKey::Home},      {Key::End, GuiKey::End},
        {Key::Return, GuiKey::Return},       {Key::Escape, GuiKey::Escape},  {Key::Tab, GuiKey::Tab},
        {Key::UpArrow, GuiKey::Up},          {Key::DownArrow, GuiKey::Down},
    };
    // Text and editing keys share one list in the order they were struck, so "a", Backspace, "b"
    // replays correctly. A stroke without a key carries text; keys missing from the table are
    // dropped.
    for (const Keystroke& stroke : input.keystrokes()) {
        if (stroke.key == Key::None) {
            m_input.typing.emplace_back(stroke.text);
            continue;
        }
        auto editing = std::ranges::find(kEditingKeys, stroke.key, &std::pair<Key, GuiKey>::first);
        if (editing != std::end(kEditingKeys)) m_input.typing.emplace_back(editing->second);
    }
}

GuiSystem& GuiSystem::Current() { return Engine::Current().Service<GuiSystem>(); }

void GuiSystem::RequestTextInput(bool active, Rect screenArea) {
    // Only a repeated "off" is swallowed. A repeated "on" goes through, as the screen area may
    // have changed.
    if (active == m_textInputActive && !active) return;
    m_textInputActive = active;
    if (m_textInputHook) m_textInputHook(active, screenArea);
}

void GuiSystem::Register(Canvas& canvas) {
    for (auto& known : m_canvases)
        if (known.get() == &canvas) return;
    m_canvases.emplace_back(canvas);
}

void GuiSystem::Unregister(Canvas& canvas) {
    std::erase_if(m_canvases, [&](const Ref<Canvas>& known) { return known.get() == &canvas || !known; });
    // m_sorted holds raw pointers, so a canvas left in it would dangle.
    std::erase(m_sorted, &canvas);
}

void GuiSystem::RegisterLayoutGroup(LayoutGroup& group) {
    for (auto& known : m_layoutGroups)
        if (known.get() == &group) return;
    m_layoutGroups.emplace_back(group);
}

void GuiSystem::UnregisterLayoutGroup(LayoutGroup& group) {
    std::erase_if(m_layoutGroups, [&](const Ref<LayoutGroup>& known) { return known.get() == &group || !known; });
}

namespace {

// The sibling indices from the root down to this transform: its place in a depth-first walk.
void HierarchyPath(const Transform& transform, std::vector<size_t>& path) {
    path.clear();
    // Collected from the leaf upwards, then reversed. Paths compare element by element, so a
    // parent {1} sorts before its child {1, 0}, and both before {2}.
    for (const Transform* at = &transform; at; at = at->parent()) path.push_back(at->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}

// Whether the canvas's camera sits inside the canvas's own tree (the interface root carries its camera).
bool CarriesItsCamera(const Canvas& canvas, const Transform& rect) {
    // No camera, or one that is not a Component, gives a null pointer and counts as outside.
    auto* camera = dynamic_cast<const Component*>(canvas.worldCamera().get());
    return camera && camera->transform().IsChildOf(rect);
}

// A screen-space canvas covers the screen: sized to it over the scale factor, and laid on its screen plane.
void DriveScreenRect(Canvas& canvas, Vector2 screen) {
    auto* rect = canvas.rectTransform();
    if (!rect || canvas.renderMode() == Canvas::RenderMode::WorldSpace) return;
    const ScreenPlane plane = canvas.screenPlane();
    // The length of the plane's right vector serves as the world size of one pixel. With a 1920 by
    // 1080 screen and scale factor 2, the rectangle is 960 by 540 and its local scale is twice the
    // pixel size, so it still spans the whole screen.
    const float pixel = glm::length(plane.right);
    const float scale = canvas.scaleFactor();
    const Vector2 size = screen / scale;
    // The pivot is centred because the position set below is the screen's centre. Here and below,
    // a setter runs only on a difference, so a settled canvas is not changed anew each frame.
    if (rect->pivot() != Vector2(0.5f)) rect->SetPivot(Vector2(0.5f));
    if (rect->sizeDelta() != size) rect->SetSizeDelta(size);
    if (rect->localScale() != Vector3(scale * pixel)) rect->SetLocalScale(Vector3(scale * pixel));
    const Vector3 right = glm::normalize(plane.right), up = glm::normalize(plane.up);
    const Quaternion rotation = glm::quat_cast(glm::mat3(right, up, glm::cross(right, up)));
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    if (glm::abs(glm::dot(rect->rotation(), rotation)) < 1 - 1e-6f) rect->SetRotation(rotation);
    // Moving a canvas that carries its camera to its plane before that camera would move the camera as far
    // again, frame after frame: such a canvas stays where it stands, and its camera sees it from where it is.
    if (CarriesItsCamera(canvas, *rect)) return;
    const Vector3 centre = plane.WorldPoint(screen / 2.0f);
    if (glm::length(rect->position() - centre) > 1e-4f * std::max(1.0f, pixel)) rect->SetPosition(centre);
}

}  // namespace

void GuiSystem::SortCanvases() {
    // Empty references go first, because the loop below dereferences each one.
    std::erase_if(m_canvases, [](const Ref<Canvas>& canvas) { return !canvas; });
    m_sorted.clear();
    for (auto& canvas : m_canvases)
        if (canvas->IsActiveAndEnabled()) m_sorted.push_back(canvas.get());
    // The keys live on between frames, so sorting allocates nothing once the canvases are known.
    auto& keys = m_sortKeys;
    keys.resize(m_sorted.size());
    for (size_t i = 0; i < m_sorted.size(); ++i) {
        keys[i].canvas = m_sorted[i];
        keys[i].order = m_sorted[i]->sortingOrder();
        HierarchyPath(m_sorted[i]->transform(), keys[i].path);
    }
    // The sorting order decides; equal orders fall back to the place in the hierarchy, so parents
    // come before their children and earlier siblings before later ones.
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.path < b.path;
    });
    for (size_t i = 0; i < keys.size(); ++i) {
        m_sorted[i] = keys[i].canvas;
        keys[i].canvas->m_drawOrder = static_cast<int>(i);
    }
}

// The order of steps matters: the scaler runs before the screen rectangle is sized from the scale
// factor, layouts run once the root sizes are known, and meshes are built last from the final
// rectangles.
void GuiSystem::ForceUpdateCanvases() {
    SortCanvases();
    for (auto* canvas : m_sorted) {
        if (!canvas->isRootCanvas()) continue;
        if (auto* scaler = canvas->sceneObject().GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
            scaler->Apply(*canvas, screenSize(), m_screenDpi);
        DriveScreenRect(*canvas, screenSize());
    }
    // Catches changes among a group's children that nobody reported, such as a graphic being
    // destroyed, which skips its own layout request.
    for (auto& group : m_layoutGroups)
        if (group && group->IsActiveAndEnabled() && group->ChildrenChanged())
            if (auto* rect = group->rectTransform()) MarkLayoutForRebuild(*rect);
    RunLayouts();
    for (auto* canvas : m_sorted) canvas->Rebuild();
}

void GuiSystem::DrawCanvases() {
    ForceUpdateCanvases();
    m_lastDrawCalls = 0;
    for (auto* canvas : m_sorted) {
        // Batches are counted even when no drawer is set.
        m_lastDrawCalls += canvas->mesh().batches.size();
        if (m_drawer) m_drawer(*canvas, canvas->mesh());
    }
}

void GuiSystem::StartColorTween(CanvasRenderer& renderer, Color target, float duration, bool ignoreTimeScale,
                                bool useAlpha) {
    // Without useAlpha the target takes the renderer's present alpha, so the fade leaves
    // transparency alone.
    if (!useAlpha) target.a = renderer.GetColor().a;
    // A repeated request for the same target keeps the running fade and its timing; the new
    // duration is ignored. Otherwise the old fade is removed, so a renderer has at most one.
    for (auto& tween : m_tweens)
        if (tween.renderer.get() == &renderer && tween.to == target && duration > 0) return;  // already on its way
    std::erase_if(m_tweens, [&](const ColorTween& tween) { return tween.renderer.get() == &renderer; });
    if (renderer.GetColor() == target) return;
    // Setting the colour at once also keeps zero durations out of the list, where RunColorTweens
    // divides by them.
    if (duration <= 0) {
        renderer.SetColor(target);
        return;
    }
    m_tweens.push_back(
        {Ref<CanvasRenderer>(renderer), renderer.GetColor(), target, duration, 0, ignoreTimeScale, useAlpha});
}

void GuiSystem::RunColorTweens() {
    if (m_tweens.empty()) return;
    auto& time = Engine::Current().time();
    for (auto& tween : m_tweens) {
        if (!tween.renderer) continue;
        tween.elapsed += tween.ignoreTimeScale ? time.unscaledDeltaTime() : time.deltaTime();
        // After 0.1 of 0.4 seconds t is 0.25, so an alpha going from 1 to 0 stands at 0.75. The
        // clamp makes an overshooting last step land on the target before the fade is removed
        // below.
        const float t = std::clamp(tween.elapsed / tween.duration, 0.0f, 1.0f);
        const Color& a = tween.from;
        const Color& b = tween.to;
        tween.renderer->SetColor(
            {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t});
    }
    std::erase_if(m_tweens, [](const ColorTween& tween) { return !tween.renderer || tween.elapsed >= tween.duration; });
}

void GuiSystem::MarkLayoutForRebuild(RectTransform& rect) {
    // Rectangles change while layouts run; taking requests then would queue the same work again
    // for the next pass.
    if (m_layingOut) return;
    RectTransform& root = FindLayoutRoot(rect);
    // Elements under the same layout root share one entry, so the root is laid out once however
    // many of them changed.
    for (auto& pending : m_pendingLayouts)
        if (pending.get() == &root) return;
    m_pendingLayouts.emplace_back(root);
}

void GuiSystem::ForceRebuildLayoutImmediate(RectTransform& rect) {
    // The former value is restored rather than false, so a call made from within RunLayouts does
    // not switch requests back on too early.
    const bool was = m_layingOut;
    m_layingOut = true;
    RebuildLayout(rect);
    m_layingOut = was;
}

void GuiSystem::RunLayouts() {
    if (m_pendingLayouts.empty()) return;
    // Swapping lets both vectors keep their storage between frames and leaves the loop a list that
    // new requests do not touch.
    m_layoutScratch.swap(m_pendingLayouts);
    m_pendingLayouts.clear();
    m_layingOut = true;
    // Roots that are gone or inactive are dropped, not kept for later; a graphic asks for layout
    // again when it is enabled.
    for (auto& root : m_layoutScratch)
        if (root && root->sceneObject().activeInHierarchy()) RebuildLayout(*root);
    m_layingOut = false;
    m_layoutScratch.clear();
}

}  // namespace kv::engine
