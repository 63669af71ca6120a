// Animated skeletons: a frame of 10, 100 and 1,000 skeletons of 24 bones, each playing a looping clip with an event.
// The cost per skeleton (skeleton_ns) should stay flat as their number grows.
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using namespace kv::engine;

constexpr int kLimbs = 4;
constexpr int kBonesPerLimb = 6;
constexpr int kKeys = 8;

/// Counts the footsteps the clip's event reports.
class Feet : public Component {
public:
    static void Describe(ComponentTypeBuilder<Feet>& type) { type.Handler("Step", &Feet::Step); }
    void Step(std::string_view) { ++steps; }
    int steps = 0;
};

ClipCurve CurveOn(const std::string& path, std::string_view property, float phase, float scale) {
    ClipCurve curve;
    curve.path = path;
    ParseClipProperty(property, curve);
    for (int key = 0; key < kKeys; ++key) {
        const float time = static_cast<float>(key) / (kKeys - 1);
        curve.curve.AddKey({time, scale * std::sin(6.2831853f * time + phase), 0, 0});
    }
    return curve;
}

/// Every bone turns about x and z and moves along y, out of phase with its neighbours.
ClipPtr WalkClip() {
    auto clip = std::make_shared<AnimationClip>("Walk");
    clip->SetWrapMode(WrapMode::Loop);
    for (int limb = 0; limb < kLimbs; ++limb) {
        std::string path;
        for (int bone = 0; bone < kBonesPerLimb; ++bone) {
            path += (path.empty() ? "" : "/") + std::string("bone") + std::to_string(limb) + "_" + std::to_string(bone);
            const float phase = 0.3f * static_cast<float>(limb * kBonesPerLimb + bone);
            clip->AddCurve(CurveOn(path, "localRotation.x", phase, 0.3f));
            clip->AddCurve(CurveOn(path, "localRotation.z", phase + 1, 0.2f));
            clip->AddCurve(CurveOn(path, "localRotation.w", phase, 0.1f));
            clip->AddCurve(CurveOn(path, "localPosition.y", phase, 0.05f));
        }
    }
    clip->AddEvent({0.5f, "Step", "left"});
    return clip;
}

void MakeSkeleton(const ClipPtr& clip, int index) {
    auto& root = SceneObject::Create("skeleton" + std::to_string(index));
    for (int limb = 0; limb < kLimbs; ++limb) {
        Transform* parent = &root.transform();
        for (int bone = 0; bone < kBonesPerLimb; ++bone)
            parent =
                &SceneObject::Create("bone" + std::to_string(limb) + "_" + std::to_string(bone), parent).transform();
    }
    root.AddComponent<Feet>();
    auto& player = root.AddComponent<ClipPlayer>();
    player.AddClip(clip);
    player.Play("Walk");
    player.GetState("Walk")->SetTime(0.01f * static_cast<float>(index % 100));
}

void BM_AnimatedSkeletons(benchmark::State& state) {
    const int skeletons = static_cast<int>(state.range(0));
    Engine engine(EngineOptions{.fixedStep = true});
    engine.Service<ComponentTypes>().Register<Feet>("Feet");
    const ClipPtr clip = WalkClip();
    for (int i = 0; i < skeletons; ++i) MakeSkeleton(clip, i);
    for (int frame = 0; frame < 30; ++frame) engine.RunFrame();  // binds and warms up
    for (auto _ : state) engine.RunFrame();
    state.counters["skeletons"] = skeletons;
    // Nanoseconds of frame per skeleton: the inverse of skeletons animated per nanosecond.
    state.counters["skeleton_ns"] =
        benchmark::Counter(static_cast<double>(skeletons) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatedSkeletons)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
