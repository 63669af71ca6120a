// Physics materials as bundle assets: their numbers, checked when the bundle opens.
#include "engine/bundles/physic_material_asset.h"

#include "base/error.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

// Puts the document into a bundle unchanged and opens it at once, so a faulty document throws from
// this call.
BundlePtr OpenWith(std::string_view material) {
    BundleWriter writer("props.ab");
    writer.AddAsset("Rubber", "assets/props/rubber.physicmat", AssetKind::PhysicMaterial, std::string(material));
    return Bundle::Open("props.ab", writer.Write());
}

TEST(PhysicMaterialAsset, KeepsTheNumbersItGivesAndLeavesOutTheRest) {
    Engine engine;
    auto rubber = OpenWith(R"({"dynamicFriction": 0.2, "bounciness": 0.9})")->LoadAsset<PhysicMaterialAsset>("Rubber");
    ASSERT_TRUE(rubber);
    // The comparison is exact, so the number must be stored as the float nearest to 0.2. The
    // friction left out below tests false instead of taking on a number.
    EXPECT_EQ(rubber->dynamicFriction, 0.2f);
    EXPECT_FALSE(rubber->staticFriction);
    EXPECT_EQ(rubber->bounciness, 0.9f);
    // The file ending is matched without regard to case.
    EXPECT_EQ(KindOfFile("Rubber.PhysicMat"), AssetKind::PhysicMaterial);
}

// Bounciness has a limit at both ends, so 1.5 is refused, while the frictions only have to be 0 or
// more. A member of an unknown name is refused as well, not passed over.
TEST(PhysicMaterialAsset, DamagedDocumentsAreRefusedWithThePlace) {
    const struct {
        const char* document;
        const char* problem;
    } cases[] = {
        {"[1, 2]", "a physics material is a JSON object"},
        {R"({"bounciness": 1.5})", "at /bounciness: needs 0 to 1"},
        {R"({"staticFriction": -1})", "at /staticFriction: needs 0 or more"},
        {R"({"dynamicFriction": "high"})", "at /dynamicFriction: needs a number"},
        {R"({"friction": 1})", "friction"},
    };
    for (const auto& each : cases) {
        try {
            // No asset is loaded here: opening the bundle alone must raise the error.
            OpenWith(each.document);
            ADD_FAILURE() << each.document << " was accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(each.problem), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("asset 'Rubber'"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kv::engine
