/*
 * Checks how templates and scenes become objects. Each test registers the test components with an
 * engine, writes JSON into a bundle in memory, loads it as a TemplateAsset or SceneAsset and calls
 * Instantiate. The tests then look at what the components recorded about their own creation and
 * enabling, which shows the order in which fields are set and objects wake. Others follow
 * references within an instance, across scene roots and into another bundle, or check that faulty
 * documents give a precise error and leave no objects behind.
 */
#include "engine/bundles/template_asset.h"

#include "base/error.h"
#include "engine/bundles/bundle.h"
#include "engine/bundles/bundle_directory.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/scene_object.h"
#include "support/content_folder.h"
#include "test_components.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using testing::Mover;

// The target names the child by its id "hand", not by its name "Hand", and does so before that
// child appears in the text. References can therefore only be resolved with the whole tree known.
constexpr std::string_view kHero = R"({
  "name": "Hero", "layer": 8, "tag": "Player",
  "components": [{"type": "Mover", "fields": {
      "speed": 2.5, "steps": 3, "label": "brave", "offset": [1, 2, 3], "tint": [1, 0, 0],
      "target": {"object": "hand", "component": "Transform"}, "icon": {"asset": "Face"},
      "waypoints": [1, 2.5]}}],
  "children": [
    {"name": "Hand", "id": "hand", "position": [0.5, 1, 0], "scale": [2, 2, 2]},
    {"name": "Cape", "active": false, "components": [{"type": "Mover"}]}
  ]
})";

// The face is always included, so the hero's icon can be resolved, and a test that passes its own
// text changes nothing but the template.
BundlePtr HeroBundle(std::string_view hero = kHero) {
    BundleWriter writer("model/hero.ab");
    writer.AddAsset("Hero", "assets/model/hero/hero.template", AssetKind::Template, std::string(hero));
    writer.AddAsset("Face", "assets/model/hero/face.png", AssetKind::Texture, std::string(kv::testing::kPngBytes));
    return Bundle::Open("model/hero.ab", writer.Write());
}

TEST(Template, BuildsTheTreeWithItsFieldsSetBeforeItWakes) {
    Engine engine;
    testing::RegisterTestTypes(engine);
    auto bundle = HeroBundle();
    auto hero = bundle->LoadAsset<TemplateAsset>("Hero");
    ASSERT_TRUE(hero);
    auto& holder = SceneObject::Create("holder");

    // Two instances come from one template, one below the holder and one as a root, so that
    // anything shared between them by mistake would show.
    SceneObject& first = hero->Instantiate(&holder.transform());
    SceneObject& second = hero->Instantiate();
    EXPECT_EQ(first.transform().parent(), &holder.transform());
    EXPECT_EQ(first.name(), "Hero");
    EXPECT_EQ(first.layer(), 8);
    EXPECT_EQ(first.tag(), "Player");
    EXPECT_TRUE(first.activeSelf());

    auto* mover = first.GetComponent<Mover>();
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->speed, 2.5f);
    // Mover records its speed in OnCreate and again when enabled; a field set too late would leave
    // another number here.
    EXPECT_EQ(mover->speedWhenCreated, 2.5f) << "fields are set before OnCreate";
    EXPECT_EQ(mover->speedWhenEnabled, 2.5f);
    EXPECT_EQ(mover->steps, 3);
    EXPECT_EQ(mover->label, "brave");
    EXPECT_EQ(mover->offset, Vector3(1, 2, 3));
    // The document gives three numbers, and the missing alpha becomes 1.
    EXPECT_EQ(mover->tint, (Color{1, 0, 0, 1}));
    // The icon is the very asset the bundle hands out, not a copy made for the instance.
    EXPECT_EQ(mover->icon, bundle->LoadAsset("Face"));
    EXPECT_EQ(mover->waypoints, (std::vector<double>{1, 2.5}));

    Transform* hand = first.transform().Find("Hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(mover->target.get(), hand) << "references point into the instance";
    EXPECT_EQ(hand->localPosition(), Vector3(0.5f, 1, 0));
    EXPECT_EQ(hand->localScale(), Vector3(2, 2, 2));
    // The second instance points to its own hand; a target resolved once for the template would
    // lead into the first.
    EXPECT_EQ(second.GetComponent<Mover>()->target.get(), second.transform().Find("Hand"));

    SceneObject& cape = first.transform().Find("Cape")->sceneObject();
    EXPECT_FALSE(cape.activeSelf());
    // The value -1 means the component was never enabled.
    EXPECT_EQ(cape.GetComponent<Mover>()->speedWhenEnabled, -1) << "an inactive object does not wake";
}

TEST(Template, ScenesBuildEveryRootAndReferAcrossThem) {
    Engine engine;
    testing::RegisterTestTypes(engine);
    BundleWriter writer("scene/town.ab");
    writer.AddAsset("Town", "assets/scene/town/town.scene", AssetKind::Scene, R"({"objects": [
        {"name": "Gate", "id": "gate"},
        {"name": "Guard", "components": [{"type": "Mover", "fields": {"target": {"object": "gate", "component": "Transform"}}}]}
    ]})");
    auto town = Bundle::Open("scene/town.ab", writer.Write())->LoadAsset<SceneAsset>("Town");
    ASSERT_TRUE(town);
    auto roots = town->Instantiate();
    ASSERT_EQ(roots.size(), 2u);
    // The guard is a root of its own and still finds the gate by id. The roots come back in
    // document order, with the gate at 0.
    EXPECT_EQ(roots[1]->GetComponent<Mover>()->target.get(), &roots[0]->transform());
}

TEST(Template, WhatOnCreateDoesToARootsActivationStands) {
    Engine engine;
    testing::RegisterTestTypes(engine);
    // A turn of 1 or 0 makes Switcher set its object active or inactive while being created, and
    // -1 leaves it alone. In the second case the document says inactive, OnCreate switches the
    // object on, and it must end active.
    const struct {
        bool active;
        int turn;
        bool expected;
    } cases[] = {{true, 0, false}, {false, 1, true}, {true, -1, true}, {false, -1, false}};
    for (auto [active, turn, expected] : cases) {
        // The text has no outer braces, so the same root can serve as a whole template and as one
        // entry of a scene. Doubled braces are literal ones in the format string.
        const std::string root = fmt::format(R"("name": "Root", "active": {}, "components": [{{"type": "Switcher",
            "fields": {{"turn": {}}}}}], "children": [{{"name": "Child", "components": [{{"type": "Mover"}}]}}])",
                                             active, turn);
        BundleWriter writer("scene/town.ab");
        writer.AddAsset("Root", "assets/scene/town/root.template", AssetKind::Template, "{" + root + "}");
        writer.AddAsset("Town", "assets/scene/town/town.scene", AssetKind::Scene, R"({"objects": [{)" + root + "}]}");
        auto bundle = Bundle::Open("scene/town.ab", writer.Write());
        SceneObject* built[] = {&bundle->LoadAsset<TemplateAsset>("Root")->Instantiate(),
                                bundle->LoadAsset<SceneAsset>("Town")->Instantiate().at(0).get()};
        for (SceneObject* object : built) {
            const std::string label =
                fmt::format("active {}, turned {}, {}", active, turn, object == built[0] ? "template" : "scene");
            EXPECT_EQ(object->activeSelf(), expected) << label;
            // The exact count matters: a root switched off in OnCreate must never have been
            // enabled, and one that ends active must be enabled once, not twice.
            EXPECT_EQ(object->GetComponent<testing::Switcher>()->enables, expected ? 1 : 0) << label;
            auto* child = object->transform().Find("Child");
            // The child's Mover keeps its default speed of 1 and notes it only when enabled, so
            // this shows that children follow the state the root ends in.
            EXPECT_EQ(child->sceneObject().GetComponent<Mover>()->speedWhenEnabled, expected ? 1 : -1) << label;
        }
    }
}

TEST(Template, RefersToAssetsOfOtherLoadedBundles) {
    Engine engine;
    testing::RegisterTestTypes(engine);
    BundleWriter shared("ui/common.ab");
    shared.AddAsset("Face", "assets/ui/common/face.png", AssetKind::Texture, std::string(kv::testing::kPngBytes));
    BundleWriter writer("ui/bag.ab");
    writer.AddAsset("Cell", "assets/ui/bag/cell.template", AssetKind::Template,
                    R"({"name": "Cell", "components": [{"type": "Mover", "fields": {
                        "icon": {"asset": "Face", "bundle": "ui/common.ab", "kind": "texture"}}}]})");
    // The bundle opens although the one it refers to is absent; such a reference is looked up only
    // when the cell is loaded.
    auto bag = Bundle::Open("ui/bag.ab", writer.Write());
    try {
        bag->LoadAsset("Cell");
        ADD_FAILURE() << "a reference into a bundle that is not loaded resolved";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("refers to bundle 'ui/common.ab', which is not loaded"), std::string::npos)
            << e.what();
    }

    auto common = Bundle::Open("ui/common.ab", shared.Write());
    // Other bundles are reached through this finder, which answers null for a name it does not
    // know.
    engine.Service<BundleDirectory>().SetFinder(
        [&](std::string_view key) { return key == "ui/common.ab" ? common : nullptr; });
    // This is the same bundle that failed above, so a failed load must not be remembered.
    auto cell = bag->LoadAsset<TemplateAsset>("Cell");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Instantiate().GetComponent<Mover>()->icon, common->LoadAsset("Face"));
}

// The child with the id "hand" gives the fields something valid to point to, so that a case fails
// for its own fault alone, while "foot" matches no object.
std::string WithMoverFields(std::string_view fields) {
    return fmt::format(R"({{"name": "Hero", "components": [{{"type": "Mover", "fields": {{{}}}}}],
                          "children": [{{"name": "Hand", "id": "hand"}}]}})",
                       fields);
}

TEST(Template, WrongFieldsGiveAnErrorNamingBundleAssetAndField) {
    // The cases range from unknown names and wrong types to bad references and a broken tree. A
    // target of "hand" without a component means the object itself, which does not fit a field
    // that holds a Transform.
    const struct {
        std::string json;
        std::vector<std::string> fragments;
    } cases[] = {
        {R"({"name": "Hero", "components": [{"type": "Flyer"}]})",
         {"unknown component type 'Flyer'", "/components/0/type"}},
        {WithMoverFields(R"("sped": 2)"), {"component 'Mover' has no field 'sped'"}},
        {WithMoverFields(R"("speed": "fast")"), {"field 'Mover.speed'", "needs a number"}},
        {WithMoverFields(R"("steps": 1.5)"), {"field 'Mover.steps'", "whole number"}},
        {WithMoverFields(R"("offset": [1, 2])"), {"field 'Mover.offset'", "3 numbers"}},
        {WithMoverFields(R"("target": {"object": "hand"})"), {"field 'Mover.target'", "another kind of object"}},
        {WithMoverFields(R"("target": {"object": "foot"})"), {"/fields/target/object", "names no object"}},
        {WithMoverFields(R"("icon": {"asset": "Nothing"})"), {"/fields/icon", "asset 'Nothing'"}},
        {WithMoverFields(R"("icon": 7)"), {"field 'Mover.icon'", "asset reference"}},
        {R"({"name": "Hero", "children": {"name": "x"}})", {"/children", "array of scene objects"}},
        {R"({"name": "Hero", "layer": 40})", {"/layer", "0 to 31"}},
        {R"({"name": "Hero", "components": [{"type": "Transform"}, {"type": "Transform"}]})", {"a second transform"}},
        {R"({"name": "Hero", "colour": 1})", {"/colour", "not a member"}},
    };
    // One engine serves every case, so objects left behind by one failed build would be carried
    // into the next.
    Engine engine;
    testing::RegisterTestTypes(engine);
    for (auto& c : cases) {
        size_t before = engine.scene().objectCount();
        try {
            // Opening, loading and instantiating all stand in the try block, because the faults
            // come to light at different stages.
            auto hero = HeroBundle(c.json)->LoadAsset<TemplateAsset>("Hero");
            ASSERT_TRUE(hero);
            hero->Instantiate();
            ADD_FAILURE() << c.json << " was built";
        } catch (const Error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("bundle 'model/hero.ab'"), std::string::npos) << what;
            EXPECT_NE(what.find("'Hero'"), std::string::npos) << what;
            for (auto& fragment : c.fragments) EXPECT_NE(what.find(fragment), std::string::npos) << what;
        }
        // A frame is run before counting, so that objects whose removal waits for the frame are
        // gone as well.
        engine.RunFrame();
        EXPECT_EQ(engine.scene().objectCount(), before) << "a failed build leaves nothing: " << c.json;
    }
}

}  // namespace
}  // namespace kv::engine
