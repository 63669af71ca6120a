#include "ui/tween_extras.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/texture.h"
#include "ui/tween_engine.h"

#include <algorithm>

namespace kv::TweenExtras {

using engine::SceneObject;

namespace {

constexpr const char* kFadeName = "TweenEngine Camera Fade";
constexpr int kPathSamplesPerSegment = 20;

/// The overlay and the lines drawn, kept by the running engine.
struct State {
    engine::Ref<SceneObject> fade;
    std::vector<std::pair<engine::Ref<SceneObject>, uint64_t>> lines;  // with the frame they were drawn in
};

State& Current() { return engine::Engine::Current().Service<State>(); }

engine::RawImage* FadeImage() {
    auto* fade = CameraFadeObject();
    return fade ? fade->GetComponent<engine::RawImage>() : nullptr;
}

uint64_t FrameCount() { return static_cast<uint64_t>(engine::Engine::Current().time().frameCount()); }

}  // namespace

std::shared_ptr<engine::Texture2D> CameraTexture(const engine::Color& color) {
    auto texture = std::make_shared<engine::Texture2D>("camera fade", 1, 1);
    texture->SetPixel(0, 0, color);
    texture->Apply();
    return texture;
}

SceneObject* CameraFadeObject() { return Current().fade.get(); }

SceneObject& CameraFadeAdd(std::shared_ptr<engine::Texture2D> texture, int depth) {
    if (auto* existing = CameraFadeObject()) return *existing;
    auto& fade = SceneObject::Create<engine::RectTransform>(kFadeName);
    auto& canvas = fade.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(depth);
    auto& cover = SceneObject::Create<engine::RectTransform>("cover", &fade.transform());
    auto& rect = dynamic_cast<engine::RectTransform&>(cover.transform());
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& image = cover.AddComponent<engine::RawImage>();
    image.SetTexture(texture ? texture : CameraTexture(engine::Color(0, 0, 0, 1)));
    image.SetRaycastTarget(false);
    image.canvasRenderer().SetColor(engine::Color(1, 1, 1, 0));
    Current().fade = &fade;
    return fade;
}

void CameraFadeTo(const TweenArgs& args) {
    if (auto* fade = CameraFadeObject()) TweenEngine::FadeTo(*fade, args);
}

void CameraFadeFrom(const TweenArgs& args) {
    if (auto* fade = CameraFadeObject()) TweenEngine::FadeFrom(*fade, args);
}

void CameraFadeDepth(int depth) {
    if (auto* fade = CameraFadeObject()) fade->GetComponent<engine::Canvas>()->SetSortingOrder(depth);
}

void CameraFadeSwap(std::shared_ptr<engine::Texture2D> texture) {
    if (auto* image = FadeImage(); image && texture) image->SetTexture(std::move(texture));
}

void CameraFadeDestroy() {
    if (auto* fade = CameraFadeObject()) fade->Destroy();
    Current().fade = {};
}

void Stab(SceneObject& target, const TweenArgs& raw) {
    const TweenArgs args = TweenArgs::Clean(raw);
    auto* value = args.Find("audioclip");
    auto* native = value ? value->Get<script::NativeObject>() : nullptr;
    auto clip = native ? native->As<engine::AudioClip>() : nullptr;
    if (!clip) return;
    auto* source = target.GetComponent<engine::AudioSource>();
    if (!source) source = &target.AddComponent<engine::AudioSource>();
    source->pitch = args.Float("pitch", 1);
    const float volume = args.Float("volume", 1);
    const float delay = args.Float("delay", 0);
    if (delay <= 0) {
        source->PlayOneShot(clip, volume);
        return;
    }
    source->Invoke(delay, [source = engine::Ref<engine::AudioSource>(source), clip, volume] {
        if (source) source->PlayOneShot(clip, volume);
    });
}

void DrawLine(const std::vector<engine::Vector3>& points, const engine::Color& color) {
    auto& state = Current();
    const uint64_t frame = FrameCount();
    std::erase_if(state.lines, [frame](auto& entry) {
        if (entry.second == frame) return false;
        if (entry.first) entry.first->Destroy();
        return true;
    });
    auto& line = SceneObject::Create("TweenEngine Line");
    auto& renderer = line.AddComponent<engine::LineRenderer>();
    renderer.positions = points;
    renderer.startWidth = renderer.endWidth = 0.05f;
    renderer.startColor = renderer.endColor = color;
    state.lines.emplace_back(&line, frame);
}

void DrawPath(const std::vector<engine::Vector3>& points, const engine::Color& color) {
    if (points.size() < 2) return DrawLine(points, color);
    std::vector<engine::Vector3> curve;
    const int samples = kPathSamplesPerSegment * static_cast<int>(points.size() - 1);
    for (int i = 0; i <= samples; ++i)
        curve.push_back(TweenEngine::PointOnPath(points, static_cast<float>(i) / static_cast<float>(samples)));
    DrawLine(curve, color);
}

size_t DrawnLineCount() {
    auto& lines = Current().lines;
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [](auto& entry) { return entry.first && !entry.first->IsDestroying(); }));
}

}  // namespace kv::TweenExtras
