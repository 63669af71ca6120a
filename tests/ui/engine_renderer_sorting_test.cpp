// Sorting of 3D content inside panels, on the engine's own renderers.
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "ui/renderer_sorting.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using engine::SceneObject;

// One renderer sits on the object itself, one on an inactive child and one outside the tree. The
// outside one keeps its 3, which shows that the call walks down from the object and does not touch
// the whole scene.
TEST(EngineRendererSorting, EveryRendererBelowTheObjectInactiveOnesIncludedTakesTheOrder) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    auto& effect = SceneObject::Create("effect");
    auto& sparks = effect.AddComponent<engine::ParticleSystem>();
    auto& hidden = SceneObject::Create("hidden", &effect.transform());
    // Switched off before the call, so a search that skips inactive objects would leave the mesh
    // at its old order.
    hidden.SetActive(false);
    auto& mesh = hidden.AddComponent<engine::MeshRenderer>();
    auto& outside = SceneObject::Create("outside").AddComponent<engine::MeshRenderer>();
    outside.sortingOrder = 3;

    RendererSorting::Current().SetSortingOrderBelow(effect, 11);
    EXPECT_EQ(sparks.sortingOrder, 11);
    EXPECT_EQ(mesh.sortingOrder, 11);
    EXPECT_EQ(outside.sortingOrder, 3);
}

}  // namespace
}  // namespace kv
