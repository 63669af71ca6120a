/*
 * Builds small object trees, clones them with Instantiate and compares the copy with the original.
 * The component types below count their own enable and update calls, so a test can tell when a
 * hook ran as well as what was copied. Registration in ComponentTypes decides what can be cloned,
 * so the fixture registers the common types before a test body runs. SceneObject::Create takes no
 * engine, yet its objects show up in the count of the fixture's scene.
 */
#include "engine/core/clone.h"
#include "base/error.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

// The four described fields are the ones a clone has to carry over. The counters are left out of
// Describe, so a copy's counts start from zero and show only its own callbacks.
class Holder : public Component {
public:
    static void Describe(ComponentTypeBuilder<Holder>& type) {
        type.Field("speed", &Holder::m_speed)
            .Field("label", &Holder::m_label)
            .Field("target", &Holder::m_target)
            .Field("others", &Holder::m_others);
    }
    // Keeps the speed as it stood at creation. A copy whose fields were filled in after OnCreate
    // would show the default 1 here instead of the original's 4.
    void OnCreate() override { m_speedAtCreate = m_speed; }
    void OnEnable() override { ++m_enables; }
    void OnUpdate() override { ++m_updates; }

    float m_speed = 1;
    std::string m_label;
    Ref<Transform> m_target;
    std::vector<Ref<Object>> m_others;
    float m_speedAtCreate = 0;
    int m_enables = 0;
    int m_updates = 0;
};

// Stays out of the registry in every test, which makes any tree that holds it impossible to clone.
class Unlisted : public Component {};

/// Switches its object off when it is created.
class Hider : public Component {
public:
    void OnCreate() override { sceneObject().SetActive(false); }
    void OnEnable() override { ++m_enables; }
    int m_enables = 0;
};

// A transform with a field of its own, to show that a clone keeps the transform's derived type and
// not just its placement.
class Panel : public Transform {
public:
    static void Describe(ComponentTypeBuilder<Panel>& type) { type.Field("width", &Panel::m_width); }
    float m_width = 100;
};

class CloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Panel is missing here because the one test that needs it registers it itself.
        m_engine.Service<ComponentTypes>().Register<Holder>("Holder");
        m_engine.Service<ComponentTypes>().Register<Hider>("Hider");
    }
    Engine m_engine{EngineOptions{.fixedStep = true}};
};

TEST_F(CloneTest, CopiesTheTreeAndRemapsReferencesIntoIt) {
    auto& outside = SceneObject::Create("outside");
    auto& hero = SceneObject::Create("hero");
    hero.SetTag("Player");
    hero.SetLayer(5);
    hero.transform().SetLocalPosition({1, 2, 3});
    auto& hand = SceneObject::Create("hand", &hero.transform());
    auto& hidden = SceneObject::Create("hidden", &hero.transform());
    hidden.SetActive(false);
    auto& holder = hero.AddComponent<Holder>();
    holder.m_speed = 4;
    holder.m_label = "fast";
    holder.m_target = hand.transform();
    // One reference to the tree's root, one to an object outside and one to a component deeper in
    // the tree. The first and last must point into the copy, the middle one must not change.
    holder.m_others = {Ref<Object>(hero), Ref<Object>(outside), Ref<Object>(hand.AddComponent<Holder>())};
    hand.GetComponent<Holder>()->SetEnabled(false);
    auto& parent = SceneObject::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});

    SceneObject& copy = Instantiate(hero, &parent.transform());

    EXPECT_EQ(copy.name(), "hero");
    EXPECT_EQ(copy.tag(), "Player");
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_EQ(copy.transform().position(), Vector3(11, 2, 3));  // the original's local placement, under parent
    ASSERT_EQ(copy.transform().childCount(), 2u);
    SceneObject& handCopy = copy.transform().GetChild(0)->sceneObject();
    // Children keep their order, so index 0 is the hand and index 1 the hidden object.
    EXPECT_FALSE(copy.transform().GetChild(1)->sceneObject().activeSelf());

    auto* copied = copy.GetComponent<Holder>();
    ASSERT_NE(copied, &holder);
    EXPECT_EQ(copied->m_speed, 4);
    EXPECT_EQ(copied->m_speedAtCreate, 4);  // every field is set before OnCreate
    EXPECT_EQ(copied->m_label, "fast");
    EXPECT_EQ(copied->m_target.get(), &handCopy.transform());
    ASSERT_EQ(copied->m_others.size(), 3u);
    EXPECT_EQ(copied->m_others[0].get(), &copy);
    EXPECT_EQ(copied->m_others[1].get(), &outside);  // outside the tree: kept
    EXPECT_EQ(copied->m_others[2].get(), handCopy.GetComponent<Holder>());
    EXPECT_EQ(holder.m_target.get(), &hand.transform());  // the original is untouched

    // Counts the copy's own enabling. A count carried over from the original and then raised would
    // give 2.
    EXPECT_EQ(copied->m_enables, 1);
    EXPECT_FALSE(handCopy.GetComponent<Holder>()->enabled());
    EXPECT_EQ(handCopy.GetComponent<Holder>()->m_enables, 0);
    m_engine.RunFrame();
    EXPECT_EQ(copied->m_updates, 1);  // the copy takes part in the frame
    EXPECT_EQ(handCopy.GetComponent<Holder>()->m_updates, 0);
}

TEST_F(CloneTest, RefusesUnregisteredComponentsBeforeMakingAnything) {
    auto& hero = SceneObject::Create("hero");
    hero.AddComponent<Holder>();
    // The unregistered component sits on the child, so a clone that checked types as it went would
    // already have made the root's copy when it failed.
    SceneObject::Create("hand", &hero.transform()).AddComponent<Unlisted>();
    const size_t before = m_engine.scene().objectCount();
    try {
        Instantiate(hero);
        FAIL() << "cloned an unregistered component";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Unlisted"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("hero/hand"), std::string::npos) << e.what();
    }
    EXPECT_EQ(m_engine.scene().objectCount(), before);
}

TEST_F(CloneTest, CopiesIntoItsOwnSubtreeOnce) {
    auto& hero = SceneObject::Create("hero");
    auto& hand = SceneObject::Create("hand", &hero.transform());
    SceneObject& copy = Instantiate(hero, &hand.transform());
    // Two originals and two copies. A clone that walked the live tree while adding to it would
    // meet its own copy under the hand and go on copying.
    EXPECT_EQ(m_engine.scene().objectCount(), 4u);
    EXPECT_EQ(copy.transform().childCount(), 1u);
    EXPECT_EQ(hand.transform().childCount(), 1u);
}

TEST_F(CloneTest, CopiesAnInactiveObjectInactive) {
    auto& hero = SceneObject::Create("hero");
    auto& holder = hero.AddComponent<Holder>();
    hero.SetActive(false);
    SceneObject& copy = Instantiate(hero);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.GetComponent<Holder>()->m_enables, 0);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Holder>()->m_enables, 1);
    // The original was enabled once, when the component was added to a still active object;
    // neither cloning nor waking the copy touches it.
    EXPECT_EQ(holder.m_enables, 1);
}

TEST_F(CloneTest, ACopyThatSwitchesItselfOffWhenCreatedStaysOff) {
    auto& original = SceneObject::Create("ambience");
    original.AddComponent<Hider>();
    // Adding Hider has just switched the original off, so it is switched on again. Otherwise the
    // copy would be inactive merely because its source was.
    original.SetActive(true);
    auto& child = SceneObject::Create("child", &original.transform());
    child.AddComponent<Holder>();
    SceneObject& copy = Instantiate(original);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.GetComponent<Hider>()->m_enables, 0);
    // The child is active itself but sits under a switched-off parent, so its OnEnable must not
    // have run even briefly during the clone.
    EXPECT_EQ(copy.transform().Find("child")->sceneObject().GetComponent<Holder>()->m_enables, 0);
}

TEST_F(CloneTest, CopiesARegisteredTransformTypeWithItsFields) {
    m_engine.Service<ComponentTypes>().Register<Panel>("Panel");
    auto& window = SceneObject::Create<Panel>("window");
    auto& panel = dynamic_cast<Panel&>(window.transform());
    panel.m_width = 640;
    panel.SetLocalScale({2, 2, 2});
    SceneObject& copy = Instantiate(window);
    // The pointer form of the cast gives null when the copy has only a plain transform, and the
    // assertion then stops the test before the dereference.
    auto* copied = dynamic_cast<Panel*>(&copy.transform());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_width, 640);
    EXPECT_EQ(copied->localScale(), Vector3(2, 2, 2));
    EXPECT_THROW(window.AddComponent("Panel"), Error);  // a transform comes only with its object
}

}  // namespace
}  // namespace kv::engine
