/*
 * Checks ray queries against the physics world: what a hit reports, how layer, length and trigger
 * filters narrow it, and how bad input is turned away. Apart from the terrain test, objects stand
 * on the z axis and rays start at the origin. Many casts follow a change with no frame run in
 * between, so a query has to see the latest transforms and collider fields. The table tests build
 * one collider per case on a new object, then destroy it and run a frame, because anything left
 * standing would be hit by the next case's ray.
 */
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kv::engine {
namespace {

const Vector3 kAhead(0, 0, 1);

class Raycasts : public ::testing::Test {
protected:
    PhysicsWorld& world() { return PhysicsWorld::Current(); }
    SceneObject& At(const char* name, Vector3 position) {
        auto& object = SceneObject::Create(name);
        object.transform().SetPosition(position);
        return object;
    }
    // Two triangles in the plane z = 0. The cross product of their edges points along +z, the way
    // kAhead runs, yet the shape test expects a normal of -1, so the reported normal has to be
    // turned to face the ray.
    std::shared_ptr<CollisionMesh> Quad() {
        return std::make_shared<CollisionMesh>("quad",
                                               std::vector<Vector3>{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                                               std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
    }

    // Declared in the fixture so that each test gets an engine of its own, and
    // PhysicsWorld::Current() has a world to return before the test body starts.
    Engine engine{EngineOptions{.fixedStep = true}};
};

TEST_F(Raycasts, EachShapeIsHitOnItsSurfaceWithANormalTowardsTheRay) {
    const struct {
        const char* shape;
        std::function<void(SceneObject&)> make;
        float distance;
    } cases[] = {
        {"box", [](SceneObject& o) { o.AddComponent<BoxCollider>().size = Vector3(2); }, 4},
        {"box off centre",
         [](SceneObject& o) {
             // The centre is an offset from the object: 5 - 1 puts the box at z = 4, and half its
             // size of 2 brings the near face to 3.
             auto& box = o.AddComponent<BoxCollider>();
             box.size = Vector3(2);
             box.center = Vector3(0, 0, -1);
         },
         3},
        {"scaled box",
         [](SceneObject& o) {
             // The collider keeps its default size of 1, and the object's scale doubles it, so the
             // near face lies at 5 - 1 = 4.
             o.transform().SetLocalScale(Vector3(2));
             o.AddComponent<BoxCollider>();
         },
         4},
        {"turned box",
         [](SceneObject& o) {
             // The ray through the centre of a box turned by 30 degrees meets a face 1 / cos 30,
             // about 1.155, before the centre, hence a distance of about 3.845.
             o.transform().SetEulerAngles(Vector3(0, 30, 0));
             o.AddComponent<BoxCollider>().size = Vector3(2);
         },
         5 - 1 / std::cos(glm::radians(30.0f))},
        {"sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 1; }, 4},
        {"upright capsule",
         [](SceneObject& o) {
             // Upright, the height does not matter to a level ray: only the default radius of 0.5
             // does, giving 4.5.
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.height = 3;
         },
         4.5f},
        {"lengthwise capsule",
         [](SceneObject& o) {
             auto& capsule = o.AddComponent<CapsuleCollider>();
             capsule.height = 3;
             // Direction 2 lays the capsule along z. Its height includes the round ends, so the
             // tip lies 3 / 2 before the centre, at 3.5.
             capsule.direction = 2;
         },
         3.5f},
        {"mesh", [this](SceneObject& o) { o.AddComponent<MeshCollider>().sharedMesh = Quad(); }, 5},
        {"convex mesh",
         [this](SceneObject& o) {
             // The quad has no thickness, so this case also covers a convex shape built from
             // points that all lie in one plane.
             auto& mesh = o.AddComponent<MeshCollider>();
             mesh.sharedMesh = Quad();
             mesh.convex = true;
         },
         5},
    };
    for (const auto& c : cases) {
        auto& object = At(c.shape, Vector3(0, 0, 5));
        c.make(object);
        auto hit = world().Raycast(Vector3(0), kAhead);
        ASSERT_TRUE(hit) << c.shape;
        // Round shapes are cast to within a centimetre.
        EXPECT_NEAR(hit->distance, c.distance, 1e-2f) << c.shape;
        EXPECT_NEAR(hit->point.z, c.distance, 1e-2f) << c.shape;
        EXPECT_EQ(hit->object.get(), &object) << c.shape;
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address. The turned box's face leans away from the ray, so its normal has a
        // z of only -0.866.
        EXPECT_NEAR(hit->normal.z, c.shape == std::string("turned box") ? -std::cos(glm::radians(30.0f)) : -1, 1e-3f)
            << c.shape;
        // The frame after Destroy comes before the check that the ray now misses.
        object.Destroy();
        engine.RunFrame();
        EXPECT_FALSE(world().Raycast(Vector3(0), kAhead)) << c.shape << " is gone";
    }
}

TEST_F(Raycasts, TerrainIsHitAtItsSampledHeight) {
    // The grid starts at the object's position and runs towards +x and +z, so it covers 0 to 10 on
    // both axes.
    auto& ground = At("ground", Vector3(0));
    // Three by three samples five units apart; the height rises by 1 with each column.
    ground.AddComponent<TerrainCollider>().SetHeights(3, 3, Vector2(5, 5), {0, 1, 2, 0, 1, 2, 0, 1, 2});
    // Height is x / 5 whatever z is: x = 2.5 lies halfway between the samples 0 and 1 and gives
    // 0.5, and x = 9.9 gives 1.98. The last two points sit close to opposite corners, where a
    // mix-up of rows and columns would show.
    const struct {
        float x, z, height;
    } cases[] = {{5, 5, 1}, {2.5f, 7, 0.5f}, {9.9f, 0.1f, 1.98f}, {0.1f, 9.9f, 0.02f}};
    for (const auto& c : cases) {
        auto hit = world().Raycast(Vector3(c.x, 10, c.z), Vector3(0, -1, 0));
        ASSERT_TRUE(hit) << c.x << "," << c.z;
        EXPECT_NEAR(hit->point.y, c.height, 1e-3f) << c.x << "," << c.z;
        // A slope of 1 in 5 gives a unit normal with y = 5 / sqrt(26), about 0.98.
        EXPECT_GT(hit->normal.y, 0.9f);
    }
    EXPECT_FALSE(world().Raycast(Vector3(11, 10, 5), Vector3(0, -1, 0)));  // beside the grid
}

TEST_F(Raycasts, LayerMasksTriggersAndAllHits) {
    auto& near = At("near", Vector3(0, 0, 5));
    near.AddComponent<BoxCollider>().size = Vector3(2);
    auto& far = At("far", Vector3(0, 0, 10));
    far.AddComponent<BoxCollider>().size = Vector3(2);
    far.SetLayer(8);
    // Along the ray the surfaces now lie at 1.5 for the zone, with its default radius of 0.5, at 4
    // for near and at 9 for far.
    auto& zone = At("zone", Vector3(0, 0, 2));
    auto& trigger = zone.AddComponent<SphereCollider>();
    trigger.isTrigger = true;

    EXPECT_EQ(world().Raycast(Vector3(0), kAhead)->object.get(), &zone);  // triggers count by default
    EXPECT_EQ(world().Raycast(Vector3(0), kAhead, 100, PhysicsWorld::kAllLayers, TriggerHits::Ignore)->object.get(),
              &near);
    // Only far is on layer 8, so the ray passes through the two nearer objects on layer 0.
    EXPECT_EQ(world().Raycast(Vector3(0), kAhead, 100, 1u << 8)->object.get(), &far);
    // This mask leaves out layer 0, so far is the one candidate, and its face at 9 lies beyond the
    // limit of 3.5.
    EXPECT_FALSE(world().Raycast(Vector3(0), kAhead, 3.5f, ~(1u << 0)));
    EXPECT_FALSE(world().Raycast(Vector3(0), kAhead, 1.4f));  // short of the trigger

    // This sets the default for queries that don't say how to treat triggers. The last check
    // passes TriggerHits::Collide, which overrides it and brings the zone back as a third hit.
    world().queriesHitTriggers = false;
    auto all = world().RaycastAll(Vector3(0), kAhead);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[0].distance, 4, 2e-3f);
    EXPECT_NEAR(all[1].distance, 9, 2e-3f);
    EXPECT_EQ(world().RaycastAll(Vector3(0), kAhead, 100, PhysicsWorld::kAllLayers, TriggerHits::Collide).size(), 3u);
}

TEST_F(Raycasts, CollidersFollowTheirTransformsAndActivation) {
    auto& crate = At("crate", Vector3(0, 0, 5));
    auto& box = crate.AddComponent<BoxCollider>();
    // Moved after the collider was added and with no frame run, so the query itself has to pick up
    // the new place: 8 - 0.5 = 7.5.
    crate.transform().SetPosition(Vector3(0, 0, 8));
    EXPECT_NEAR(world().Raycast(Vector3(0), kAhead)->distance, 7.5f, 2e-3f);
    // A changed field must reach the shape as well: half of 4 brings the near face to 8 - 2 = 6.
    box.size = Vector3(4);
    EXPECT_NEAR(world().Raycast(Vector3(0), kAhead)->distance, 6, 2e-3f);
    crate.SetActive(false);
    EXPECT_FALSE(world().Raycast(Vector3(0), kAhead));
    crate.SetActive(true);
    // The object is active again here, so the miss below comes from the collider's own switch
    // alone.
    box.SetEnabled(false);
    EXPECT_FALSE(world().Raycast(Vector3(0), kAhead));
    box.SetEnabled(true);
    EXPECT_TRUE(world().Raycast(Vector3(0), kAhead));
}

TEST_F(Raycasts, CollidersAddedByNameTakeTheirDeclaredFields) {
    auto& types = engine.Service<ComponentTypes>();
    // The names have to be registered before AddComponent can look them up.
    RegisterPhysicsComponents(types);
    auto& crate = At("crate", Vector3(0, 0, 5));
    Component& box = crate.AddComponent("BoxCollider");
    // With the centre set below, the box spans z = 6 - 2 to 6 + 2, so the ray meets it at 4. A
    // field left at its default would give another distance.
    types.Of(box)->FindField("size")->set(box, Vector3(4));
    types.Of(box)->FindField("center")->set(box, Vector3(0, 0, 1));
    EXPECT_NEAR(world().Raycast(Vector3(0), kAhead)->distance, 4, 2e-3f);
    types.Of(box)->FindField("isTrigger")->set(box, true);
    EXPECT_FALSE(world().Raycast(Vector3(0), kAhead, 100, PhysicsWorld::kAllLayers, TriggerHits::Ignore));
    Component& body = crate.AddComponent("Rigidbody");
    // The value is passed as int64_t, not as the bare enumerator. With everything frozen the crate
    // must not fall during the frame, so its position can be compared exactly.
    types.Of(body)->FindField("constraints")->set(body, int64_t{kFreezeAll});
    engine.RunFrame();
    EXPECT_EQ(crate.transform().position(), Vector3(0, 0, 5));
}

TEST_F(Raycasts, BadShapesPlacementsAndRaysWriteOneLineAndHitNothing) {
    const struct {
        const char* what;
        std::function<void(SceneObject&)> make;
    } cases[] = {
        {"zero box", [](SceneObject& o) { o.AddComponent<BoxCollider>().size = Vector3(0); }},
        {"box of no number", [](SceneObject& o) { o.AddComponent<BoxCollider>().size = Vector3(NAN, 1, 1); }},
        {"negative sphere", [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = -1; }},
        {"capsule without radius", [](SceneObject& o) { o.AddComponent<CapsuleCollider>().radius = 0; }},
        {"capsule along no axis", [](SceneObject& o) { o.AddComponent<CapsuleCollider>().direction = 5; }},
        {"empty mesh", [](SceneObject& o) { o.AddComponent<MeshCollider>(); }},
        {"mesh with a stray index",
         [](SceneObject& o) {
             // Two vertices allow the indices 0 and 1, so 7 points past the end and the mesh must
             // be refused before it is read.
             o.AddComponent<MeshCollider>().sharedMesh = std::make_shared<CollisionMesh>(
                 "bad", std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}}, std::vector<uint32_t>{0, 1, 7});
         }},
        {"one-sample terrain",
         [](SceneObject& o) {
             o.AddComponent<TerrainCollider>().SetHeights(1, 1, {1, 1}, {0});
         }},
        {"short terrain",
         [](SceneObject& o) {
             // A grid of 2 by 2 needs four heights but gets two.
             o.AddComponent<TerrainCollider>().SetHeights(2, 2, {1, 1}, {0, 0});
         }},
        {"terrain of no number",
         [](SceneObject& o) {
             o.AddComponent<TerrainCollider>().SetHeights(2, 2, {1, 1}, {0, NAN, 0, 0});
         }},
        {"scale of no number",
         [](SceneObject& o) {
             o.transform().SetLocalScale(Vector3(INFINITY));
             o.AddComponent<BoxCollider>();
         }},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the error counts apart.
        testing::LogCapture log;
        auto& object = At(c.what, Vector3(0, 0, 5));
        c.make(object);
        // Three frames and a ray give the bad shape several chances to be reported, so a count of
        // one shows that the line isn't repeated.
        for (int frame = 0; frame < 3; ++frame) engine.RunFrame();
        EXPECT_FALSE(world().Raycast(Vector3(0), kAhead)) << c.what;
        EXPECT_EQ(log.Errors().size(), 1u) << c.what;
        // The object is named after the case, so this checks that the line says which object is at
        // fault.
        EXPECT_TRUE(log.Contains(c.what)) << c.what;
        object.Destroy();
        engine.RunFrame();
    }

    testing::LogCapture log;
    auto& lost = At("lost", Vector3(0, 0, 5));
    lost.AddComponent<BoxCollider>();
    // The shape is valid here and only the placement is bad, which is why the collider can come
    // back once the position is a number again: 5 - 0.5 = 4.5.
    lost.transform().SetPosition(Vector3(NAN, 0, 5));
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame();
    EXPECT_FALSE(world().Raycast(Vector3(0, 0, 0), Vector3(0, 0, NAN)));
    EXPECT_FALSE(world().Raycast(Vector3(0), Vector3(0)));
    EXPECT_EQ(log.Errors().size(), 3u);  // the placement once, the ray of no number, the ray of no direction
    lost.transform().SetPosition(Vector3(0, 0, 5));
    EXPECT_NEAR(world().Raycast(Vector3(0), kAhead)->distance, 4.5f, 2e-3f);
}

}  // namespace
}  // namespace kv::engine
