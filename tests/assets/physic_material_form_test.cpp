// A bundle's physics material in the physics' own form, given to a collider by a template.
#include "assets/bundle_asset_forms.h"
#include "engine/bundles/asset_forms.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// The template names its material by asset name alone, with no bundle, and the reference still
// resolves inside props.ab. The JSON sets dynamicFriction and bounciness, so staticFriction has to
// come from kDefaultFriction.
TEST(PhysicMaterialForm, ATemplateGivesItsColliderTheMaterialWithDefaultsForWhatItLeavesOut) {
    engine::Engine engine;
    // The asset forms and the collider type are registered before the bundle is opened, because
    // the JSON refers to both only by name.
    SetBundleAssetForms(engine.Service<engine::AssetForms>());
    engine::RegisterPhysicsComponents(engine.Service<engine::ComponentTypes>());
    engine::BundleWriter writer("props.ab");
    writer.AddAsset("Rubber", "assets/props/rubber.physicmat", engine::AssetKind::PhysicMaterial,
                    R"({"dynamicFriction": 0.2, "bounciness": 0.9})");
    writer.AddAsset("Ball", "assets/props/ball.template", engine::AssetKind::Template,
                    R"({"name": "Ball", "components": [{"type": "SphereCollider",
                        "fields": {"sharedMaterial": {"asset": "Rubber"}}}]})");
    auto bundle = engine::Bundle::Open("props.ab", writer.Write());

    engine::SceneObject& ball = bundle->LoadAsset<engine::TemplateAsset>("Ball")->Instantiate();
    const auto& material = ball.GetComponent<engine::SphereCollider>()->sharedMaterial;
    ASSERT_TRUE(material);
    // Comparing the pointers, not the values, shows that the collider and a direct load share one
    // material rather than two equal copies.
    EXPECT_EQ(material, bundle->LoadAsset<engine::PhysicMaterial>("Rubber"));
    EXPECT_EQ(material->name(), "Rubber");
    EXPECT_FLOAT_EQ(material->dynamicFriction, 0.2f);
    // The left-out field is compared with the named constant, so a changed default does not break
    // the test.
    EXPECT_FLOAT_EQ(material->staticFriction, engine::PhysicMaterial::kDefaultFriction);
    EXPECT_FLOAT_EQ(material->bounciness, 0.9f);
}

}  // namespace
}  // namespace kv
