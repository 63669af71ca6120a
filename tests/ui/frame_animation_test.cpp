/*
 * Tests two effects on one interface image: stepping through a list of sprites, and flashing in a
 * colour. Scripts start both through the same functions the game uses. The sprite player is a
 * shared object that does not run with the engine's frames, so the fixture steps it by hand after
 * each one, while the flash is a component and needs only the frames.
 */
#include "ui/frame_animation.h"
#include "engine/gui/image.h"
#include "texts_world.h"
#include "ui/shake_color.h"

namespace kv::testing {
namespace {

class FrameAnimations : public TextsWorld {
protected:
    FrameAnimations() {
        StartWorld();
        auto& object =
            engine::SceneObject::Create<engine::RectTransform>("face", &Find("UI_Root/LowRoot")->transform());
        image = &object.AddComponent<engine::Image>();
        Script("face = Engine.SceneObject.Find('UI_Root/LowRoot/face')");
    }
    /// Runs frames with the player stepped as the game manager steps it, noting the sprite shown after each.
    std::string Shown(int frames) {
        // One character for each frame: "-" for a transparent image, else the first letter of its
        // sprite's name, or "?" without a sprite.
        std::string out;
        // The reference becomes empty when a script destroys the image, where the plain pointer
        // would dangle; such frames add no character.
        engine::Ref<engine::Image> shown = image;
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            FrameAnimation::Shared().updateFrameData();
            if (!shown) continue;
            out += image->color().a == 0 ? "-" : image->sprite() ? image->sprite()->name().substr(0, 1) : "?";
        }
        return out;
    }
    engine::Image* image = nullptr;
};

TEST_F(FrameAnimations, ImagesStepThroughTheirSpritesOnFramesDivisibleByTheSpacing) {
    Script(R"lua(Util.FramesAction({handleobj = face, abname = "ui/emoji/faces", sprites = {"smile", "frown"},
                                    UpdateSpace = "4"}))lua");
    // At most 4 hidden frames and then 4 for each sprite fit into 12.
    const std::string first = Shown(12);
    EXPECT_NE(first.find("SSSSFFFF"), std::string::npos) << "one frame every 4: " << first;
    EXPECT_LE(first.find_first_not_of('-'), 4u) << "hidden until the first step after loading";

    // Leaving out the spacing does not make the request a new one; the object, bundle and sprites
    // are the same.
    Script(R"lua(Util.FramesAction({handleobj = face, abname = "ui/emoji/faces", sprites = {"smile", "frown"}}))lua");
    EXPECT_NE(image->color().a, 0) << "the same request again changes nothing";
    Script(R"lua(Util.FramesAction({handleobj = face, abname = "ui/emoji/faces", sprites = {"frown", "smile"}}))lua");
    EXPECT_EQ(image->color().a, 0) << "a new list hides the image while it reloads";
    EXPECT_NE(Shown(8).find("FFFF"), std::string::npos) << "and restarts at its first frame with the old spacing";

    Script("Util.RemoveFrameAction(face)");
    Shown(4);
    EXPECT_EQ(FrameAnimation::Shared().count(), 0u);
    EXPECT_EQ(image->color().a, 1);
}

TEST_F(FrameAnimations, RequestsThatCannotRunAreDroppedOrRefused) {
    Script(
        R"lua(Util.FramesAction({handleobj = face, abname = "ui/emoji/none", sprites = {"a"}, UpdateSpace = 0}))lua");
    Shown(2);
    EXPECT_EQ(FrameAnimation::Shared().count(), 1u) << "frames that never load keep the entry while its image lives";
    Script("face:Destroy()");
    Shown(2);
    EXPECT_EQ(FrameAnimation::Shared().count(), 0u) << "an entry whose image is gone is dropped even unloaded";

    // The first table has no object, the second a number in its place, the third no bundle. They
    // are dropped without an error, while a spacing that is not a number raises.
    for (const char* table :
         {"{abname = 'ui/emoji/faces', sprites = {'a'}}", "{handleobj = 5, abname = 'x', sprites = {}}",
          "{handleobj = Engine.SceneObject.New('x'), sprites = {'a'}}"})
        Script(std::string("Util.FramesAction(") + table + ")");
    EXPECT_EQ(FrameAnimation::Shared().count(), 0u);
    EXPECT_ANY_THROW(
        Script(R"lua(Util.FramesAction({handleobj = face, abname = "x", sprites = {}, UpdateSpace = "often"}))lua"));
}

TEST_F(FrameAnimations, AColourFlashFadesInAndOutAndEndsTransparent) {
    Script("ShakeColor.StartShake(face, 2, Engine.Color.New(1, 0, 0, 1), 3)");
    auto* shake = image->sceneObject().GetComponent<ShakeColor>();
    ASSERT_TRUE(shake);
    // Half of the 2 seconds given: one second to fade in, one to fade out.
    EXPECT_FLOAT_EQ(shake->_onceTime, 1);
    // At 30 frames a second the three looks fall at 0.5, 1.5 and 7.5 seconds.
    RunFrames(15);
    EXPECT_GT(image->color().a, 0.5f) << "fading in during the first second";
    RunFrames(30);
    EXPECT_LT(image->color().a, 0.5f) << "fading out during the second";
    RunFrames(6 * 30);
    EXPECT_FALSE(shake->_canUpdate);
    EXPECT_EQ(image->color(), (engine::Color{1, 0, 0, 0}));

    // The scripts see every field: a flash without its image stands still.
    const auto seen = Script(R"lua(
        local shake = face:GetComponent("ShakeColor")
        local flashed = shake._damageImage == face:GetComponent("Image")
        ShakeColor.StartShake(face, 2, Engine.Color.New(1, 0, 0, 1), 3)
        shake._damageImage = nil
        return flashed)lua");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].IsTruthy());
    RunFrames(10);
    EXPECT_EQ(image->color(), (engine::Color{1, 0, 0, 0})) << "left at the start of the flash";
    EXPECT_TRUE(shake->_canUpdate);
}

}  // namespace
}  // namespace kv::testing
