// After-image timing, recycling and the shared container.
#include "combat/ghost_motion_blur.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/render_fixture.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace kv::testing {
namespace {

using namespace engine;

// Provides a white cube with a blur component and a short way to run frames. The engine steps 30
// frames a second, so a ghost with a lifetime of 1 is shown for about 30 frames.
class Ghosts : public RenderTest {
protected:
    Ghosts() {
        // The body stands at the origin, so the length of a ghost's position is the distance it
        // has moved.
        body = &MakeMesh("body", Mesh::Cube(1), MakeMaterial("ShaderLevel/SL_Charactor/AlphaTest", {1, 1, 1, 1}),
                         {0, 0, 0});
        blur = &body->AddComponent<GhostMotionBlur>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_engine->RunFrame();
    }
    // New ghosts go to the back of the active list. The result is null both for an empty list and
    // for a reference whose ghost has been destroyed.
    MotionBlurGhost* Newest() { return blur->m_oActiveGhosts.empty() ? nullptr : blur->m_oActiveGhosts.back().get(); }

    SceneObject* body = nullptr;
    GhostMotionBlur* blur = nullptr;
};

// The distance is the speed times the moving time, for example 1 unit a second for 0.2 s, although
// that ghost stays visible for 0.8 s. The two slow cases lie on either side of the least speed
// that moves a ghost: 0.071 stays put and 0.141 moves.
TEST_F(Ghosts, MoveForTheirMovingTimeAndFadeOverTheirLifetime) {
    const struct {
        const char* time;
        Vector3 velocity;
        float movedAfterASecond;
        int framesShown;
    } cases[] = {
        {"0.5", {1, 0, 0}, 0.5f, 15},
        {"0.8,0.2", {1, 0, 0}, 0.2f, 24},
        {"1", {0.05f, 0, 0.05f}, 0, 30},  // too slow to move
        {"1", {0.1f, 0, 0.1f}, 0.1414f, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        blur->CreateGhosts(c.velocity, c.time, {1, 1, 1, 1});
        auto* ghost = Newest();
        ASSERT_TRUE(ghost);
        int shown = 0;
        Vector3 last = ghost->transform().position();
        for (; shown < 60 && ghost->sceneObject().activeSelf(); ++shown) {
            // Taken before the frame runs, so it is the last place where the ghost was still
            // visible. That can be one frame short of the full way, 0.033 at speed 1, which the
            // tolerance of 0.04 covers.
            last = ghost->transform().position();
            Frames(1);
        }
        EXPECT_NEAR(shown, c.framesShown, 1);
        EXPECT_NEAR(glm::length(last), c.movedAfterASecond, 0.04f);
    }
}

TEST_F(Ghosts, FadeTheirColourAndAreReused) {
    blur->CreateGhosts({0, 0, 0}, "1", {1, 0, 0, 0.5f});
    auto* first = Newest();
    ASSERT_TRUE(first && first->m_rMaterial);
    EXPECT_EQ(first->m_rMaterial->color(), Color(1, 0, 0, 0.5f));
    Frames(15);
    // The fade scales the alpha the ghost was given: 0.5 after 15 of 30 frames is 0.25.
    EXPECT_NEAR(first->m_rMaterial->color().a, 0.25f, 0.02f) << "halfway through its lifetime";
    // After 24 frames in all the first ghost is still active, so the next one cannot reuse it and
    // needs an object of its own.
    Frames(9);
    blur->CreateGhosts({0, 0, 0}, "1", {1, 1, 1, 1});
    auto* second = Newest();
    EXPECT_NE(second, first) << "two ghosts 0.3 s apart are two objects";
    // Longer than the 30 frames of the newer ghost, so both have moved from the active to the idle
    // list.
    Frames(40);
    EXPECT_EQ(blur->m_oActiveGhosts.size(), 0u);
    EXPECT_EQ(blur->m_oDeadGhosts.size(), 2u);
    auto material = first->m_rMaterial;
    blur->CreateGhosts({0, 0, 0}, "1", {1, 1, 1, 1});
    EXPECT_EQ(Newest(), first) << "the first idle one comes back";
    EXPECT_EQ(first->m_rMaterial, material) << "with its material copy";
    EXPECT_TRUE(first->sceneObject().activeSelf());
    EXPECT_EQ(first->sceneObject().name(), "body (SceneObject)_Ghost") << "named after the text form of the body";
    EXPECT_EQ(first->transform().parent(), &GhostMotionBlur::ghostContainer());

    blur->CreateGhosts({0, 0, 0}, "soon", {1, 1, 1, 1});
    blur->CreateGhosts({0, 0, 0}, "", {1, 1, 1, 1});
    blur->CreateGhosts({0, 0, 0}, "1,later", {1, 1, 1, 1});
    // The one active ghost is the one made before the three bad texts. In "1,later" a valid
    // lifetime does not save the text.
    EXPECT_EQ(blur->m_oActiveGhosts.size(), 1u) << "a time text with a part that is no number makes no ghost";
}

TEST_F(Ghosts, ASkinnedBodyIsFrozenInItsCurrentPose) {
    auto mesh = std::make_shared<Mesh>("arm");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    BoneWeight weight;
    weight.boneIndex = {0, 0, 0, 0};
    weight.weight = {1, 0, 0, 0};
    mesh->SetBoneWeights({weight, weight, weight});
    // With an identity bind pose and full weight on the one bone, a baked vertex is simply its own
    // position moved by the bone: vertex 0 goes from the origin to x 2.
    mesh->SetBindposes({Matrix4(1)});
    mesh->SetTriangles({0, 1, 2});
    auto& root = SceneObject::Create("rider");
    auto& skin = root.AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = mesh;
    auto& bone = SceneObject::Create("bone", &root.transform());
    bone.transform().SetLocalPosition({2, 0, 0});
    skin.bones.emplace_back(bone.transform());
    auto& skinBlur = root.AddComponent<GhostMotionBlur>();
    skinBlur.CreateGhosts({0, 0, 0}, "1", {1, 1, 1, 1});
    ASSERT_EQ(skinBlur.m_oActiveGhosts.size(), 1u);
    auto* ghost = skinBlur.m_oActiveGhosts[0].get();
    // A reference to the filter's own pointer, so the last check would also notice if a later
    // frame put in another mesh.
    const auto& shown = ghost->sceneObject().GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_TRUE(shown);
    EXPECT_NE(shown, mesh) << "the ghost shows a mesh of its own";
    EXPECT_NEAR(shown->vertices()[0].x, 2, 1e-4) << "in the pose of the moment";
    // A ghost that shared the live mesh or was baked again would now show x 5.
    bone.transform().SetLocalPosition({5, 0, 0});
    Frames(1);
    EXPECT_NEAR(shown->vertices()[0].x, 2, 1e-4) << "and keeps it";
}

TEST_F(Ghosts, TheContainerComesBackAfterItsSceneWent) {
    blur->CreateGhosts({0, 0, 0}, "1", {1, 1, 1, 1});
    auto* container = SceneObject::Find("GhostContainer");
    ASSERT_TRUE(container);
    container->Destroy();  // a scene change takes it with every ghost
    Frames(1);
    // The blur still lists the ghost that went with the old container. The new ghost must be a
    // live object under a newly made container.
    blur->CreateGhosts({0, 0, 0}, "1", {1, 1, 1, 1});
    auto* again = SceneObject::Find("GhostContainer");
    ASSERT_TRUE(again);
    ASSERT_TRUE(Newest());
    EXPECT_EQ(Newest()->transform().parent(), &again->transform());
    // The component goes with the body while its ghost is still fading. When the ghost's time is
    // up there is no idle list to return to, so it has to destroy itself.
    body->Destroy();
    Frames(40);
    EXPECT_EQ(again->transform().childCount(), 0u) << "ghosts whose owner is gone are destroyed, not kept";
}

TEST_F(Ghosts, TheTrailPlacesFadingGhostsAlongTheRecentPath) {
    // 0.4 s is 12 frames, and the bound on the history below leaves room for two entries more.
    blur->persistenceDuration = 0.4f;
    blur->quality = 4;
    for (int i = 0; i < 12; ++i) {
        body->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        // The position has to be recorded before the ghosts are placed, because they are placed
        // from the history.
        blur->UpdateTransformHistory();
        blur->UpdateGhosts();
        Frames(1);
    }
    EXPECT_LE(blur->m_oTransformHistory.size(), 14u) << "the history keeps only the persistence window";
    ASSERT_FALSE(blur->m_oActiveGhosts.empty());
    for (auto& ref : blur->m_oActiveGhosts) {
        auto* ghost = ref.get();
        ASSERT_TRUE(ghost);
        // The body ends at x 1.1, after 11 steps of 0.1.
        EXPECT_LT(ghost->transform().position().x, 1.1f + 1e-4f) << "behind the body";
        EXPECT_LE(ghost->m_rMaterial->color().a, 1.0f);
    }
    blur->DestroyGhosts(blur->m_oActiveGhosts.size());
    EXPECT_TRUE(blur->m_oActiveGhosts.empty());
}

}  // namespace
}  // namespace kv::testing
