/*
 * Tests what floats over entities and the interface: name plates, hit and skill texts, and toasts.
 * Most tests start a world with a list of animation kinds, send entity messages from a script, run
 * frames so that templates load and texts move, and then look at the objects under the _HUDText
 * holder. Plates and texts come from pools, so an object may be inactive, or serve another entity,
 * after its first use ends. The last fixtures drive the animation components directly. Frames have
 * a fixed length, 30 to the second, which is what the frame counts rest on.
 */
#include "ui/hud_part.h"
#include "assets/asset_pool.h"
#include "engine/gui/button.h"
#include "texts_world.h"
#include "ui/hud_text_entity.h"

namespace kv::testing {
namespace {

/// Floating texts of kind 0 live one second; kind 1 never ends by itself.
HUDTextAnimationDefines Kinds() {
    HUDTextAnimationDefine brief;
    brief.lifeTime = 1;
    // A kind is a place in this list, so the body "-1|0" picks the brief one and "-1|1" the
    // lasting one.
    return {brief, HUDTextAnimationDefine{}};
}

class NamePlates : public TextsWorld {
protected:
    NamePlates() {
        StartWorld(Kinds());
        // The setup function notes each call and hands back the parts of the plate that later
        // messages change. A template without a "name" child gets an empty table, so one function
        // serves different templates.
        Script(R"lua(
            function plateSetUp(go, name)
                answer("setup " .. name)
                if not go.transform:Find("name") then return {} end
                return {textHudName = go.transform:Find("name").sceneObject:GetComponent("Text"),
                        imageBloodBar = go.transform:Find("blood").sceneObject:GetComponent("Image"),
                        func_ClickCallback = function() answer("clicked") end}
            end
            function plate(key, template, variant)
                send("ENTITY_ADD_HUD_NAME", {prefabName = template or "NamePlate", entityType = variant or "",
                                             onAddHudPartDone = plateSetUp}, key)
            end
        )lua");
    }
    HudPart* PartOf(const std::string& key) {
        // Null when there is no such entity or it has no part of this type, so tests that expect a
        // plate check the part first.
        auto* entity = entities->Find(key);
        return entity ? dynamic_cast<HudPart*>(entity->GetPart(static_cast<int32_t>(PartName::HUD))) : nullptr;
    }
    /// Where the scene camera sees a world point, in screen pixels.
    engine::Vector2 Seen(engine::Vector3 world) {
        // The depth is dropped, as plates are compared with this point in x and y only.
        auto* camera = SceneCamera();
        const auto screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
};

TEST_F(NamePlates, ThePlateIsSetUpByItsScriptAndFollowsTheHeadOfItsEntity) {
    Script(R"lua(
        hero = spawn("CREATE_MONSTER", "2_1", V(1, 0, 5))
        plate("2_1")
    )lua");
    // The plate has to be loaded and set up before the name and the blood bar are sent.
    RunFrames(2);
    Script(R"lua(
        send("ENTITY_SET_HUD_NAME", "英雄", "2_1")
        send("ENTITY_UPDATE_HP_BLOODBAR", 0.25, "2_1")
    )lua");
    auto* part = PartOf("2_1");
    ASSERT_TRUE(part && part->plate());
    EXPECT_EQ(Answers(), "setup NamePlate");
    auto& plateObject = *part->plate();
    EXPECT_EQ(plateObject.transform().parent(), &Find("UI_Root/SceneRoot/_HUDText")->transform());
    EXPECT_EQ(plateObject.transform().Find("name")->sceneObject().GetComponent<engine::Text>()->text(), "英雄");
    EXPECT_FLOAT_EQ(plateObject.transform().Find("blood")->sceneObject().GetComponent<engine::Image>()->fillAmount(),
                    0.25f);

    Script("hero.transform.position = V(-2, 1, 8)");
    RunFrames(1);
    // The entity stands at height 1 and the plate hangs 2.2 above it when no height has been set,
    // so the point is at 3.2.
    const auto expected = Seen({-2, 1 + 2.2f, 8});
    EXPECT_NEAR(plateObject.transform().position().x, expected.x, 0.01);
    EXPECT_NEAR(plateObject.transform().position().y, expected.y, 0.01);

    Script(R"lua(send("ENTITY_SET_HUD_HEIGHT", V(0, 3, 0), "2_1"))lua");
    RunFrames(1);
    // The height sent replaces the 2.2 and is not added to it: 1 + 3 = 4.
    EXPECT_NEAR(plateObject.transform().position().y, Seen({-2, 4, 8}).y, 0.01);

    // The click reaches the function that the setup returned as func_ClickCallback.
    plateObject.GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_EQ(Answers(), "setup NamePlate,clicked");
}

TEST_F(NamePlates, PlatesAndTextsFromThePoolAreAsLargeAsTheirHolderMakesThem) {
    // The holder at half size, as the root canvas's scaling to the screen makes the interface's units.
    Find("UI_Root/SceneRoot/_HUDText")->transform().SetLocalScale(engine::Vector3(0.5f));
    // This hit is asked for while its template is still loading and the next one after it has
    // arrived, so both ways of making a text are measured.
    Script(R"lua(
        spawn("CREATE_MONSTER", "2_1", V(0, 0, 5))
        plate("2_1")
        send("ENTITY_ADD_HUD_BEGIN_HIT", "-120|1", "2_1")
    )lua");
    RunFrames(3);
    Script(R"lua(send("ENTITY_ADD_HUD_BEGIN_HIT", "-80|1", "2_1"))lua");
    RunFrames(1);
    auto* part = PartOf("2_1");
    ASSERT_TRUE(part && part->plate());
    EXPECT_NEAR(part->plate()->transform().lossyScale().x, 0.5f, 1e-5f);
    const auto* holder = &Find("UI_Root/SceneRoot/_HUDText")->transform();
    int texts = 0;
    // The holder also has the plate as a child, and may keep inactive pooled objects, so only
    // active objects with a text component count.
    for (auto* child : holder->children())
        if (child->sceneObject().activeSelf() && child->sceneObject().GetComponent<HudTextEntity>()) {
            ++texts;
            // The tolerance lets the scale run from 0.24 to 0.76, around the holder's 0.5.
            EXPECT_NEAR(child->lossyScale().x, 0.5f, 0.26f) << "a text may swell or shrink, not vanish";
        }
    EXPECT_EQ(texts, 2);
}

TEST_F(NamePlates, EachVerbSpawnsItsTemplateWithItsContent) {
    Script(R"lua(
        spawn("CREATE_MONSTER", "2_1", V(0, 0, 5))
        plate("2_1")
        send("ENTITY_ADD_HUD_BEGIN_HIT", "-120|1", "2_1")
    )lua");
    RunFrames(3);  // the templates arrive, and the hit asked for before them is shown
    // Each body ends with kind 1, whose texts do not end by themselves, so all of them are still
    // there to be read.
    Script(R"lua(
        send("ENTITY_ADD_HUD_CRIT_INFO", "ui/emoji/faces|smile|1234|1", "2_1")
        send("ENTITY_ADD_HUD_SKILL_INFO", "烈焰斩|1", "2_1")
        send("ENTITY_ADD_HUD_CONTINUE_KILL_INFO", "ui/emoji/faces|frown|7|1", "2_1")
        send("ENTITY_ADD_HUD_ATTACK_INFO", "ui/emoji/faces|smile|1", "2_1")
    )lua");
    RunFrames(2);
    // The early hit and the four texts sent after it.
    EXPECT_EQ(PartOf("2_1")->runningTexts(), 5u);
    const auto* holder = &Find("UI_Root/SceneRoot/_HUDText")->transform();
    // Keyed by object name, which tells the templates apart: a verb that used the wrong template
    // would show up as a missing or changed entry.
    std::map<std::string, std::string> shown;
    for (auto* child : holder->children()) {
        auto& object = child->sceneObject();
        if (!object.activeSelf() || !object.GetComponent<HudTextEntity>()) continue;
        auto* label = object.GetComponent<engine::Text>();
        auto* number = object.transform().Find("text_num");
        auto* image = object.GetComponent<engine::Image>();
        // A text on the object itself is the content. Otherwise a "text_num" child gives a number
        // to go with the image, and without that child the sprite's name stands alone.
        shown[object.name()] = label    ? label->text()
                               : number ? number->sceneObject().GetComponent<engine::Text>()->text() + " " +
                                              (image->sprite() ? image->sprite()->name() : "none")
                                        : (image->sprite() ? image->sprite()->name() : "none");
    }
    // The bodies ask for "smile" and "frown" and the sprites found are "Smile" and "Frown", so the
    // case of a name does not matter.
    const std::map<std::string, std::string> expected = {{"DamagePoint", "-120"},
                                                         {"DamagePoint2", "Smile"},
                                                         {"DamagePoint3", "1234 Smile"},
                                                         {"SkillwordItem", "烈焰斩"},
                                                         {"DamagePoint4", "7 Frown"}};
    EXPECT_EQ(shown, expected);
    auto* crit = Find("UI_Root/SceneRoot/_HUDText/DamagePoint3");
    EXPECT_EQ(dynamic_cast<engine::RectTransform&>(crit->transform()).sizeDelta(), engine::Vector2(32, 16))
        << "the image takes its sprite's size";
}

// A pooled object outlives the text it showed. An entity that still remembers the object must not
// end the text that it now shows for another entity.
TEST_F(NamePlates, ClearingEndsOnlyTheTextsThatAreStillTheEntitysOwn) {
    Script(R"lua(
        spawn("CREATE_MONSTER", "2_1", V(0, 0, 5))
        spawn("CREATE_MONSTER", "2_2", V(1, 0, 5))
        plate("2_1") plate("2_2")
    )lua");
    RunFrames(3);
    Script(R"lua(send("ENTITY_ADD_HUD_BEGIN_HIT", "-1|0", "2_1"))lua");
    // 40 frames are 1.33 seconds, past the one second that kind 0 lives.
    RunFrames(40);  // the short text ends and its object goes back to the pool
    EXPECT_EQ(PartOf("2_1")->runningTexts(), 0u);
    Script(R"lua(send("ENTITY_ADD_HUD_BEGIN_HIT", "-2|1", "2_2"))lua");
    RunFrames(1);
    ASSERT_EQ(PartOf("2_2")->runningTexts(), 1u) << "the pooled object now serves the second entity";

    // The first entity's own text is over, so clearing it must leave the second entity's running.
    Script(R"lua(send("ENTITY_CLEAR_HUD_ATTACK_INFO", nil, "2_1"))lua");
    EXPECT_EQ(PartOf("2_2")->runningTexts(), 1u);
    Script(R"lua(send("ENTITY_CLEAR_HUD_ATTACK_INFO", nil, "2_2"))lua");
    EXPECT_EQ(PartOf("2_2")->runningTexts(), 0u);

    // A hit every 2 frames with a life of 30 frames leaves about 15 alive at a time. A list that
    // kept ended texts would reach 200, far over the limit of 40.
    for (int i = 0; i < 200; ++i) {
        Script(R"lua(send("ENTITY_ADD_HUD_BEGIN_HIT", "-3|0", "2_1"))lua");
        RunFrames(2);
    }
    EXPECT_LT(PartOf("2_1")->heldTexts(), 40u) << "ended texts leave the list";
}

TEST_F(NamePlates, AnInvisibleEntityLosesItsTextsAndItsPlateUntilItIsSeenAgain) {
    Script(R"lua(
        hero = spawn("CREATE_MONSTER", "2_1", V(0, 0, 5))
        plate("2_1")
    )lua");
    RunFrames(3);
    Script(R"lua(send("ENTITY_ADD_HUD_BEGIN_HIT", "-5|1", "2_1"))lua");
    RunFrames(1);
    auto* part = PartOf("2_1");
    ASSERT_EQ(part->runningTexts(), 1u);
    // The visibility part keeps the entity's flag: out of the camera's sight is what makes it unseen.
    Script("hero.transform.position = V(0, 0, -30)");
    RunFrames(1);
    // The texts are ended, while the plate is only switched off and so can be shown again.
    EXPECT_EQ(part->runningTexts(), 0u);
    EXPECT_FALSE(part->plate()->activeSelf());
    Script("hero.transform.position = V(0, 0, 5)");
    RunFrames(1);
    EXPECT_TRUE(part->plate()->activeSelf());
    Script(R"lua(send("ENTITY_SET_HUD_DISPLAY", false, "2_1"))lua");
    RunFrames(1);
    EXPECT_FALSE(part->plate()->activeSelf()) << "only a shown plate comes back";
}

TEST_F(NamePlates, ChangingThePlateAndTheCollectLayout) {
    Script(R"lua(
        spawn("CREATE_MONSTER", "2_1", V(0, 0, 5))
        spawn("CREATE_MONSTER", "2_2", V(0, 0, 5))
        plate("2_1")
        plate("2_2", "CollectPlate", "collect")
    )lua");
    RunFrames(2);
    Script(R"lua(send("ENTITY_CHANGE_HUD", "NamePlate", "2_1"))lua");
    EXPECT_EQ(Answers(), "setup NamePlate,setup CollectPlate") << "the same template changes nothing";
    Script(R"lua(send("ENTITY_CHANGE_HUD", "CollectPlate", "2_1"))lua");
    RunFrames(2);
    EXPECT_EQ(PartOf("2_1")->plateTemplate(), "CollectPlate");

    // This message hides only the "other" child; the plate and its "content" child stay active.
    Script(R"lua(send("ENTITY_SET_HUD_COLLECT_DISPLAY", false, "2_2"))lua");
    RunFrames(1);
    auto* collect = PartOf("2_2")->plate();
    EXPECT_TRUE(collect->activeSelf());
    EXPECT_TRUE(collect->transform().Find("content")->sceneObject().activeSelf());
    EXPECT_FALSE(collect->transform().Find("other")->sceneObject().activeSelf());

    // Taken before the entity is removed. The pointer can still be read afterwards because the
    // pool switches the plate off and does not destroy it.
    auto* first = PartOf("2_1")->plate();
    Script(R"lua(send("REMOVE_ENTITY", nil, "2_1|0"))lua");
    RunFrames(2);
    EXPECT_FALSE(first->activeSelf()) << "the plate went back to its pool";
    EXPECT_TRUE(AssetPool::Instance().HasPool("CollectPlate"));
}

TEST_F(NamePlates, BadBodiesAreRefusedBeforeAnythingStarts) {
    Script(R"lua(spawn("CREATE_MONSTER", "2_1", V(0, 0, 5)) plate("2_1"))lua");
    RunFrames(3);
    // A crit body has four fields: bundle, sprite, number and kind. These have one, two and three,
    // and each must raise before any text is started.
    for (const char* body : {"'-1'", "'-1|x'", "'a|b|c'"})
        EXPECT_ANY_THROW(Script(std::string("send('ENTITY_ADD_HUD_CRIT_INFO', ") + body + ", '2_1')")) << body;
    EXPECT_EQ(PartOf("2_1")->runningTexts(), 0u);
}

TEST_F(NamePlates, TheKindIsTheFieldAfterTheContentWhateverFollows) {
    Script(R"lua(spawn("CREATE_MONSTER", "2_1", V(0, 0, 5)) plate("2_1"))lua");
    RunFrames(3);
    // Kind 0 ends after a second, kind 1 never: what is left after 40 frames tells which kind a text got.
    const struct {
        const char* body;
        size_t runningAfterASecond;
    } cases[] = {{"'-1|0|1'", 0}, {"'-1|1|0'", 1}, {"'-1|1|x'", 1}};
    // The three bodies put the kind second. "-1|0|1" gets kind 0 and is gone after the 40 frames,
    // "-1|1|0" gets kind 1 and stays, and the "x" in the last is not read as a kind, so it raises
    // nothing.
    for (const auto& c : cases) {
        // A kind 1 text from the case before would still be running and be counted again.
        Script(R"lua(send("ENTITY_CLEAR_HUD_ATTACK_INFO", nil, "2_1"))lua");
        Script(std::string("send('ENTITY_ADD_HUD_BEGIN_HIT', ") + c.body + ", '2_1')");
        RunFrames(40);
        EXPECT_EQ(PartOf("2_1")->runningTexts(), c.runningAfterASecond) << c.body;
    }
}

}  // namespace
}  // namespace kv::testing

namespace kv::testing {
namespace {

/// The texts' world without the name plates' bundle.
class NamePlatesWithoutTheirBundle : public TextsWorld {
protected:
    NamePlatesWithoutTheirBundle() {
        // Removed before the world starts, so the bundle is absent from the first lookup on.
        std::filesystem::remove_all(content / "game/bundles/ui/hud/hud.ab");
        StartWorld();
    }
};

TEST_F(NamePlatesWithoutTheirBundle, TheReportNamesThePlateAndWhereItsBundleWasLookedFor) {
    Script(R"lua(
        spawn("CREATE_MONSTER", "2_1", V(1, 0, 5))
        send("ENTITY_ADD_HUD_NAME", {prefabName = "GoblinPlate", entityType = "",
                                     onAddHudPartDone = function() answer("set up") end}, "2_1")
    )lua");
    RunFrames(3);
    // The setup function must not be called for a plate that was not made.
    EXPECT_EQ(Answers(), "");
    EXPECT_TRUE(
        logs.Contains("the interface item \"GoblinPlate\" is not made: its bundle ui/hud/hud.ab did not load "
                      "(looked for as " +
                      PackagePath("ui/hud/hud.ab")))
        << "the plate, the bundle and the first place it was looked for";
}

// A world whose kind 1 rises by 50 over its single second; kind 0 is there only to fill the first
// place.
class Toasts : public TextsWorld {
protected:
    Toasts() {
        HUDTextAnimationDefine rising;
        rising.lifeTime = 1;
        rising.offset = true;
        rising.offsetY = engine::Curve::Linear(0, 0, 1, 50);
        StartWorld({HUDTextAnimationDefine{}, rising});
    }
};

TEST_F(Toasts, AToastRisesForItsLifetimeAndCallsItsScriptOnce) {
    auto& toast = engine::SceneObject::Create<engine::RectTransform>("toast", &Find("UI_Root/LowRoot")->transform());
    toast.transform().SetPosition({100, 200, 0});
    engine::SceneObject::Create<engine::RectTransform>("label", &toast.transform()).AddComponent<engine::Text>();
    auto& animation = toast.AddComponent<UIMessageAnimation>();
    // The script returns a function, which is taken out of the result and set as the callback for
    // the end of the toast.
    animation.SetFuncCallback(Script("return function() answer('over') end")[0].Get<script::LuaFunction>()[0]);
    Script(R"lua(Util.SetUIMessageAnimationData(Engine.SceneObject.Find("UI_Root/LowRoot/toast"), 1, "获得金币"))lua");
    EXPECT_EQ(toast.transform().Find("label")->sceneObject().GetComponent<engine::Text>()->text(), "获得金币");
    RunFrames(15);
    // Half a second along a straight curve from 0 to 50 adds 25 to the starting height of 200. The
    // tolerance of 2 is a little more than one frame's rise, 50 / 30.
    EXPECT_NEAR(toast.transform().position().y, 225, 2);
    // This brings the total to 1.5 seconds, past the end; the 5 frames further on show that the
    // callback is not repeated.
    RunFrames(30);
    EXPECT_EQ(Answers(), "over");
    EXPECT_FALSE(animation.running());
    RunFrames(5);
    EXPECT_EQ(Answers(), "over") << "once";
    // The world has only kinds 0 and 1.
    EXPECT_ANY_THROW(animation.SetData(7, "x"));
}

}  // namespace
}  // namespace kv::testing

namespace kv::testing {
namespace {

// Texts made by hand, without an entity or a pool, so each test sets the kind, the stay and the
// target itself.
class FloatingTexts : public TextsWorld {
protected:
    FloatingTexts() {
        HUDTextAnimationDefine lasting;  // 0: never ends
        HUDTextAnimationDefine brief;    // 1: two seconds
        brief.lifeTime = 2;
        HUDTextAnimationDefine thrown;  // 2: rises and falls in the interface camera's units
        thrown.useVelocityType = true;
        thrown.startVelocity = {0, 5};
        HUDTextAnimationDefine scaled = lasting;  // 5: starts at its own scale
        scaled.startScale = {2, 2, 2};
        // Six kinds, 0 to 5. Kinds 3 and 4 share the define of kind 0, so where they behave
        // differently, the number itself makes the difference.
        StartWorld({lasting, brief, thrown, lasting, lasting, scaled});
        target = &engine::SceneObject::Create("target").transform();
    }
    HudTextEntity& Text(float stay = 0) {
        auto& object = engine::SceneObject::Create<engine::RectTransform>("text");
        auto& text = object.AddComponent<HudTextEntity>();
        text.stay = stay;
        return text;
    }
    engine::Transform* target = nullptr;
};

TEST_F(FloatingTexts, ATextLivesItsLifetimeAfterItsStay) {
    auto& forever = Text();
    forever.Init(0, forever.transform(), target, uiCamera, nullptr);
    engine::Ref<HudTextEntity> brief = &Text(0.5f);
    brief->Init(1, brief->transform(), target, uiCamera, nullptr);
    // The stay of 0.5 and the lifetime of 2 seconds make 75 frames: the text still runs after 74
    // and is gone after 77.
    RunFrames(74);  // just under 2.5 s
    ASSERT_TRUE(brief && brief->running());
    RunFrames(3);
    EXPECT_FALSE(brief) << "ended, and destroyed since no pool has its name";
    EXPECT_TRUE(forever.running());
    // There is no kind 9 among the six.
    EXPECT_ANY_THROW(Text().Init(9, forever.transform(), target, uiCamera, nullptr));
}

TEST_F(FloatingTexts, AThrownTextRisesStopsAndFallsInScaledTime) {
    auto& text = Text();
    text.Init(2, text.transform(), target, uiCamera, nullptr);
    const float start = text.transform().position().y;
    RunFrames(15);  // 0.5 s: the top of the throw
    const float top = text.transform().position().y;
    // The speed falls from 5 to 0 in half a second, 2.5 on average, which gives a rise of 1.25.
    EXPECT_NEAR(top - start, 1.25f, 0.1f);
    RunFrames(15);
    EXPECT_LT(text.transform().position().y, top);
    // With the time scale at 0 frames still run, but the text must stay where it is.
    Script("Engine.Time.timeScale = 0");
    const float frozen = text.transform().position().y;
    RunFrames(10);
    EXPECT_FLOAT_EQ(text.transform().position().y, frozen);
}

TEST_F(FloatingTexts, KindsThreeAndFiveRestartTheirScale) {
    auto& text = Text();
    // An odd scale stands for what a pooled object may bring from its last use.
    text.transform().SetLocalScale({7, 7, 7});
    text.Init(4, text.transform(), target, uiCamera, nullptr);
    EXPECT_EQ(text.transform().localScale(), engine::Vector3(7, 7, 7)) << "other kinds keep the pooled scale";
    // Kind 3 has the same define as kind 4, yet it goes back to scale 1 where kind 4 kept the 7;
    // kind 5 takes the 2 from its own define.
    text.Init(3, text.transform(), target, uiCamera, nullptr);
    EXPECT_EQ(text.transform().localScale(), engine::Vector3(1, 1, 1));
    text.Init(5, text.transform(), target, uiCamera, nullptr);
    EXPECT_EQ(text.transform().localScale(), engine::Vector3(2, 2, 2));
}

}  // namespace
}  // namespace kv::testing
