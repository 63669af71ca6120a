// Opening bundles and building templates, the two costs of a load.
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using namespace kv::engine;

class Spinner : public Component {
public:
    static void Describe(ComponentTypeBuilder<Spinner>& type) {
        // TreeTemplate writes these names as keys under "fields", so a rename has to be made in
        // both places.
        type.Field("speed", &Spinner::speed).Field("axis", &Spinner::axis).Field("target", &Spinner::target);
    }
    float speed = 0;
    Vector3 axis{0, 1, 0};
    Ref<Transform> target;
};

/// A template of one root with `children` children, each with a component of three fields.
std::string TreeTemplate(int children) {
    std::string nodes;
    // The doubled braces are fmt's escape for literal ones, and a comma goes before each child but
    // the first. Child 3 becomes Part3 with the id p3 at x = 3, and its target names the id of the
    // root, a reference to another object.
    for (int i = 0; i < children; ++i)
        nodes += fmt::format(R"({}{{"name": "Part{}", "id": "p{}", "position": [{}, 0, 0], "components": [{{"type":
            "Spinner", "fields": {{"speed": 2.5, "axis": [0, 0, 1], "target": {{"object": "root",
            "component": "Transform"}}}}}}]}})",
                             i ? "," : "", i, i, i);
    return fmt::format(R"({{"name": "Root", "id": "root", "children": [{}]}})", nodes);
}

std::string TreeBundle(int assets, int children) {
    BundleWriter writer("bench.ab");
    for (int i = 0; i < assets; ++i)
        writer.AddAsset(fmt::format("Tree{}", i), fmt::format("assets/bench/tree{}.template", i), AssetKind::Template,
                        TreeTemplate(children));
    return writer.Write();
}

void BM_OpenBundleOfTwentyTemplates(benchmark::State& state) {
    // Written once, outside the loop, so that the time to build the bundle is not measured.
    std::string bytes = TreeBundle(20, 20);
    for (auto _ : state) benchmark::DoNotOptimize(Bundle::Open("bench.ab", bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_OpenBundleOfTwentyTemplates);

void BM_InstantiateTemplateOfTwentyObjects(benchmark::State& state) {
    Engine engine;
    // The template refers to its components by the name "Spinner", so the type is registered
    // before the first instantiation.
    engine.Service<ComponentTypes>().Register<Spinner>("Spinner");
    auto tree = Bundle::Open("bench.ab", TreeBundle(1, 20))->LoadAsset<TemplateAsset>("Tree0");
    for (auto _ : state) {
        tree->Instantiate().Destroy();
        // The frame is timed along with the making and destroying of 21 objects, the root and its
        // 20 children.
        engine.RunFrame();
    }
}
BENCHMARK(BM_InstantiateTemplateOfTwentyObjects);

}  // namespace
