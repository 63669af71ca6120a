// The hit flash, the fades and the after-images, read back from the drawn frame.
#include "combat/ghost_motion_blur.h"
#include "combat/render_effect.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/render_fixture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "entities/parts/shader_tool.h"

namespace kv::testing {
namespace {

using namespace engine;

class EffectPictures : public RenderTest {
protected:
    // The camera looks at the origin from five units away, so the body placed there covers the
    // centre pixel. The sun casts no shadows, which leaves the effects as the cause of a change in
    // brightness.
    EffectPictures() {
        MakeCamera({0, 0, -5}, {0, 0, 0});
        MakeSun({30, 0, 0}, LightShadows::None);
    }
    void Seconds(float seconds) {
        // Adding a half rounds to the nearest whole frame: 0.1 s gives 3 frames and 0.075 s, which
        // is 2.25, gives 2.
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i) m_engine->RunFrame();
    }
    /// Runs the effect as the render part does: one update a frame until it is done or the time is up.
    void Run(RenderEffet& effect, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f) && !effect.IsDone(); ++i) {
            // The frame runs first, so the update sees its time step. What the update writes to
            // the material is drawn by the frame after it.
            m_engine->RunFrame();
            effect.OnUpdate();
        }
    }
    Color Centre() { return Pixel(160, 120); }
};

TEST_F(EffectPictures, TheHitFlashBrightensTheBodyAndFadesBack) {
    auto material = MakeMaterial("ShaderLevel/SL_Charactor/AlphaTest", {0.4f, 0.1f, 0.1f, 1});
    MakeMesh("body", Mesh::Cube(2), material, {0, 0, 0});
    const float plain = Brightness(Centre());
    MaterialList skin{material};

    BeginHitEffect flash;
    // The material is in the second list only; a null first list is accepted.
    flash.Init(nullptr, &skin, ShaderType::AlphaTest);
    flash.Start();
    Run(flash, 0.1f);
    // The value rises in a straight line to 0.85 at half of 0.35 s. At 0.1 s it is 0.1 / 0.175 *
    // 0.85, about 0.49.
    EXPECT_NEAR(material->GetFloat("_AddValue"), 0.1f / 0.35f * 2 * 0.85f, 0.01f);
    Run(flash, 0.075f);
    EXPECT_GT(Brightness(Centre()), plain + 0.5f) << "near its peak at 0.175 s";
    // One second is only an upper bound, as the run stops once the flash is done.
    Run(flash, 1);
    EXPECT_TRUE(flash.IsDone());
    EXPECT_EQ(material->GetFloat("_AddValue"), 0);
    EXPECT_NEAR(Brightness(Centre()), plain, 0.02f);
}

TEST_F(EffectPictures, OtherShaderFamiliesDoNotFlashButAreReset) {
    auto material = MakeMaterial("ShaderLevel/SL_Charactor/SimpleRim", {0.4f, 0.1f, 0.1f, 1});
    MaterialList skin{material};
    BeginHitEffect rim;
    // Set before the effect starts, so that both a flash and a reset would show. At 0.15 s a
    // flashing material would stand near 0.73.
    material->SetFloat("_AddValue", 0.3f);
    rim.Init(nullptr, &skin, ShaderType::SimpleRim);
    rim.Start();
    Run(rim, 0.15f);
    EXPECT_FLOAT_EQ(material->GetFloat("_AddValue"), 0.3f) << "other shader families do not flash";
    Run(rim, 1);
    EXPECT_EQ(material->GetFloat("_AddValue"), 0) << "but are reset at the end";
}

TEST_F(EffectPictures, FadesShowAndHideTheBodyOverTime) {
    auto material = MakeMaterial("ShaderLevel/MainPlayerMainLight", {0.8f, 0.8f, 0.8f, 1});
    MakeMesh("body", Mesh::Cube(2), material, {0, 0, 0});
    // The null entry stands for an empty slot, which the fades have to pass over.
    MaterialList mesh{material, nullptr};

    FadeInEffect in;
    in.Init(&mesh, nullptr, ShaderType::MainPlayer);
    in.Start();
    // Starting swaps the shader at once, before any update, since the fade works through the
    // transparent shader's alpha.
    EXPECT_EQ(material->shader(), ShaderTool::TransparenEx());
    Run(in, 0.2f);
    const float early = Brightness(Centre());
    Run(in, 0.6f);
    const float later = Brightness(Centre());
    EXPECT_GT(later, early + 0.1f) << "the body comes out of the black background";
    Run(in, 1);
    EXPECT_TRUE(in.IsDone());
    EXPECT_EQ(material->shader(), ShaderTool::AlphaTest()) << "the character shader, whatever the body had before";
    const float shown = Brightness(Centre());

    FadeOutEffect out;
    out.Init(&mesh, nullptr, ShaderType::AlphaTest);
    out.Start();
    Run(out, 1.5f);
    // The fade-out takes two seconds: 1 - 1.5 / 2 = 0.25.
    EXPECT_NEAR(material->GetFloat("_AlphaValue"), 0.25f, 0.02f);
    EXPECT_LT(Brightness(Centre()), shown * 0.5f);
    Run(out, 1);
    EXPECT_EQ(out.GetStatus(), eRenderEffectStatus::Done);
    // Status and IsDone differ on purpose of the check: the status says the fade has run out,
    // while IsDone stays false, so the body remains hidden until End is called.
    EXPECT_FALSE(out.IsDone()) << "it stays current until the next effect";
    EXPECT_LT(Brightness(Centre()), 0.05f);
    out.End();
    EXPECT_EQ(material->shader(), ShaderTool::AlphaTest());
    // End only changes the material; a new frame has to be drawn before the pixel can show it.
    m_engine->RunFrame();
    EXPECT_NEAR(Brightness(Centre()), shown, 0.05f) << "ending it shows the body again";
}

TEST_F(EffectPictures, AfterImagesDriftAndFadeWhereTheBodyWas) {
    auto& body =
        MakeMesh("body", Mesh::Cube(1), MakeMaterial("ShaderLevel/SL_Charactor/AlphaTest", {0, 0, 1, 1}), {0, 0, 0});
    auto& ghosts = body.AddComponent<GhostMotionBlur>();
    // The first vector is the drift per second, so after 0.5 s the image stands 1.5 units to the
    // right.
    ghosts.CreateGhosts({3, 0, 0}, "1,0.5", {1, 0, 0, 1});
    body.transform().SetPosition({0, 5, 0});  // the body steps away; its after-image stays
    m_engine->RunFrame();
    const Color fresh = Centre();
    EXPECT_GT(fresh.r, 0.3f);
    EXPECT_LT(fresh.b, 0.1f) << "the ghost is its own colour, not the body's";
    SavePicture("combat_after_image");

    Seconds(0.5f);
    EXPECT_LT(Brightness(Centre()), 0.05f) << "it moved 1.5 units aside";
    // Half the view height at 5 units is 5 * tan(30°), about 2.89 units, and covers 120 pixels. So
    // 1.5 units are 1.5 / 2.89 * 120, about 62 pixels.
    const Color moved = Pixel(160 + 62, 120);  // 1.5 units right, 5 ahead, 60 degrees of view
    EXPECT_GT(moved.r, 0.05f);
    EXPECT_LT(moved.r, fresh.r) << "and faded on the way";
    Seconds(0.6f);
    EXPECT_LT(Pixel(160 + 62, 120).r, 0.02f) << "gone after its lifetime";
}

}  // namespace
}  // namespace kv::testing
