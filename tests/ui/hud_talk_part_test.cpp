/*
 * Sends speech messages from Lua to one entity in a started world and checks the bubble objects
 * that result. The fixture spawns the entity, gives it the talk part and defines the script
 * function that sends content. The tests run a few frames after a message, because the bubble
 * arrives later than the call, and then read it through the part or count the children of the
 * shared bubble root.
 */
#include "ui/hud_talk_part.h"
#include "engine/animation/clip_player.h"
#include "engine/gui/text.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "texts_world.h"
#include "ui/hud_text_entity.h"

namespace kv::testing {
namespace {

class SpeechBubbles : public TextsWorld {
protected:
    SpeechBubbles() {
        StartWorld();
        // Arguments left out of `say` are nil, so the message table lacks those fields. A test
        // below relies on this to send a second text without an offset.
        Script(R"lua(
            hero = spawn("CREATE_MONSTER", "2_1", V(0, 0, 5))
            hero:AddComponent("MeshRenderer")
            send("ENTITY_ADD_HUD_TALK_PART", nil, "2_1")
            function say(content, duration, offsetY)
                send("ENTITY_SET_HUD_TALK_CONTENT", {content = content, duration = duration, offsetY = offsetY}, "2_1")
            end
        )lua");
    }
    // Looks the part up afresh at every call and gives null when the entity is gone or its part
    // has another type.
    HudTalkPart* Part() {
        auto* entity = entities->Find("2_1");
        return entity ? dynamic_cast<HudTalkPart*>(entity->GetPart(static_cast<int32_t>(PartName::HUDTalk))) : nullptr;
    }
    // Counts under the common root, not through the part, so it still works once the entity has
    // been removed.
    size_t Bubbles() { return Find("UI_Root/LowRoot/_HUDTalk")->transform().childCount(); }
};

TEST_F(SpeechBubbles, ABubbleIsSizedToItsTextAndEndsAfterItsUnscaledTime) {
    Script(R"lua(say("你好", 1))lua");
    RunFrames(2);
    auto* bubble = Part()->bubble();
    ASSERT_TRUE(bubble);
    auto* label = bubble->transform().Find("text")->sceneObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "你好");
    auto& background = dynamic_cast<engine::RectTransform&>(*bubble->transform().Find("image_background"));
    // The background exceeds the text by 20 in both directions: a text 60 wide gets a background
    // of 80.
    EXPECT_NEAR(background.sizeDelta().x, label->preferredWidth() + 20, 0.01) << "a short text";
    EXPECT_NEAR(background.sizeDelta().y, label->preferredHeight() + 20, 0.01);

    // Six characters repeated twelve times make 72, too many for one line. The expected 220 is the
    // same margin of 20 around a text 200 wide.
    Script(
        R"lua(send("ENTITY_SET_HUD_TALK_CONTENT", {content = string.rep("很长的一句话", 12), duration = 1}, "2_1"))lua");
    RunFrames(2);
    auto* wide = Part()->bubble();
    auto* wideLabel = wide->transform().Find("text")->sceneObject().GetComponent<engine::Text>();
    EXPECT_NEAR(dynamic_cast<engine::RectTransform&>(*wide->transform().Find("image_background")).sizeDelta().x, 220,
                0.01)
        << "a long text is as wide as its rectangle";
    EXPECT_GT(wideLabel->preferredHeight(), 2.0f * 20) << "and wraps";

    // A time scale of 0 stops scaled time, so a countdown that used it would leave the bubble up
    // for good. The bubble must survive 2 + 20 frames and be gone 15 frames later.
    Script("Engine.Time.timeScale = 0");
    RunFrames(20);
    EXPECT_TRUE(Part()->bubble());
    RunFrames(15);
    EXPECT_FALSE(Part()->bubble()) << "a second of real time is over";
}

TEST_F(SpeechBubbles, ANewTextReplacesTheOldAndTheOffsetStays) {
    // Both messages go out before a frame runs, so the second replaces a bubble that may not have
    // arrived yet. It carries no offset, and the 1.5 of the first must remain.
    Script(R"lua(say("one", 5, 1.5) say("two", 5))lua");
    RunFrames(3);
    EXPECT_EQ(Bubbles(), 1u);
    EXPECT_EQ(Part()->bubble()->transform().Find("text")->sceneObject().GetComponent<engine::Text>()->text(), "two");
    EXPECT_FLOAT_EQ(Part()->offset().y, 1.5f);
    // The second removal finds no bubble left and must change nothing.
    Script(R"lua(send("ENTITY_REMOVE_TALK_HUD", nil, "2_1") send("ENTITY_REMOVE_TALK_HUD", nil, "2_1"))lua");
    RunFrames(1);
    EXPECT_EQ(Bubbles(), 0u);
    Script(R"lua(say("zero", 0))lua");
    RunFrames(3);
    EXPECT_EQ(Bubbles(), 0u) << "a bubble of no time goes at its first late update";
}

TEST_F(SpeechBubbles, ABubbleThatArrivesAfterItsPartWasRemovedIsDestroyed) {
    // The entity goes in the same script run as the request, before a frame could deliver the
    // bubble.
    Script(R"lua(say("late", 5) send("REMOVE_ENTITY", nil, "2_1|0"))lua");
    RunFrames(4);
    EXPECT_EQ(Bubbles(), 0u);
}

TEST_F(SpeechBubbles, ABubbleHidesWhileItsEntityIsOffScreenAndItsTimeRunsOn) {
    auto* hero = Find("2_1");
    // The fixture adds a renderer without a mesh; the quad gives the cameras something to see.
    hero->AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Quad(1);
    Script(R"lua(say("看这里", 2))lua");
    RunFrames(3);
    auto* bubble = Part()->bubble();
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->activeSelf());
    auto& rect = dynamic_cast<engine::RectTransform&>(bubble->transform());
    // The bubble's x is its left edge, so half the background's width is added to get its centre.
    // The screen point loses 640, half the screen's width: an entity drawn at 640 expects a centre
    // of 0, which puts a background of 100 at -50.
    const auto screen = SceneCamera()->WorldToScreenPoint(hero->transform().position());
    EXPECT_NEAR(
        rect.anchoredPosition().x +
            dynamic_cast<engine::RectTransform&>(*bubble->transform().Find("image_background")).sizeDelta().x / 2,
        screen.x - 640, 1)
        << "centred over its entity";
    hero->transform().SetPosition({-500, 0, -50});  // behind the scene camera, outside every view
    RunFrames(1);
    EXPECT_FALSE(bubble->activeSelf());
    // The same bubble object is kept while hidden, and the frames spent off screen are taken from
    // its two seconds.
    const float left = Part()->timeLeft();
    RunFrames(3);
    EXPECT_LT(Part()->timeLeft(), left);
    hero->transform().SetPosition({0, 0, 5});
    RunFrames(1);
    EXPECT_TRUE(bubble->activeSelf());
}

TEST_F(SpeechBubbles, AfterTheModelIsReplacedTheBubbleFollowsTheNewOnesRendererAndBone) {
    // The hero stands behind the scene camera, where no camera sees it; the new model is seen, its bone apart.
    auto& model = engine::SceneObject::Create("model");
    model.AddComponent<engine::MeshRenderer>();
    model.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Quad(1);
    model.AddComponent<engine::ClipPlayer>();
    // The bone is two units to the side of the model, so a bubble that followed the model's own
    // position would miss the x checked at the end.
    auto& bone = engine::SceneObject::Create("Bip001", &model.transform());
    bone.transform().SetPosition({2, 0, 5});
    Script(R"lua(
        hero.transform.position = V(-500, 0, -50)
        say("这边", 2)
        send("ENTITY_RESET_RENDER", 5, "2_1")  -- no model: nothing changes
    )lua");
    RunFrames(3);
    ASSERT_TRUE(Part()->bubble());
    EXPECT_FALSE(Part()->bubble()->activeSelf()) << "the hero is not seen";
    // The hero itself stays out of view; the bubble can only show if visibility is now asked of
    // the new model's renderer.
    Script(R"lua(send("ENTITY_RESET_RENDER", Engine.SceneObject.Find("model"), "2_1"))lua");
    RunFrames(1);
    auto* bubble = Part()->bubble();
    EXPECT_TRUE(bubble->activeSelf());
    auto& rect = dynamic_cast<engine::RectTransform&>(bubble->transform());
    const auto screen = SceneCamera()->WorldToScreenPoint(bone.transform().position());
    EXPECT_NEAR(
        rect.anchoredPosition().x +
            dynamic_cast<engine::RectTransform&>(*bubble->transform().Find("image_background")).sizeDelta().x / 2,
        screen.x - 640, 1)
        << "centred over the bone";
}

TEST_F(SpeechBubbles, BadBodiesAreIgnoredOrRefused) {
    // A body that is no table and a table without a duration are both dropped silently.
    Script(
        R"lua(send("ENTITY_SET_HUD_TALK_CONTENT", "text", "2_1") send("ENTITY_SET_HUD_TALK_CONTENT", {content = "x"}, "2_1"))lua");
    RunFrames(2);
    EXPECT_EQ(Bubbles(), 0u);
    // A duration of the wrong type is not dropped like the bodies above: the error travels back
    // through the script call.
    EXPECT_ANY_THROW(Script(R"lua(say("x", "soon"))lua"));
}

}  // namespace
}  // namespace kv::testing
