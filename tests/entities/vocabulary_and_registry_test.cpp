/*
 * Checks the vocabulary of entity messages, the registry that creates, addresses, ticks and
 * removes entities, and the controllers that can lock a player's movement. A script sends a verb
 * with a body and a key; the registry handles it itself or passes it to the entity under that key.
 * The tests then read the outcome from the manager in C++, from script variables, or from the
 * captured log. State carries over between script calls within one world, so the order of the
 * calls in a test matters. The start-up test builds its engine by hand instead of using
 * EntityWorld, to go through the game's own entrance.
 */
#include "assets/music_manager.h"
#include "assets/music_manager_bindings.h"
#include "assets/scene_audio_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_type.h"
#include "engine/render/render_types.h"
#include "entities/entity_controllers.h"
#include "entities/entity_message_name.h"
#include "entities/entity_world.h"
#include "framework/core/game_entrance.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <set>

namespace kv {
namespace {

using script::Value;
using testing::EntityWorld;
using testing::LogCapture;

TEST(EntityVocabulary, EveryNameStandsForItsOwnVerbAndNothingElseMatches) {
    std::set<std::string_view> texts;
    // Relies on the verbs being numbered from 0 without gaps, so that each index below the count
    // is a valid enumerator.
    for (size_t i = 0; i < kEntityMessageCount; ++i) {
        const auto verb = static_cast<EntityMsg>(i);
        const auto text = EntityMessageText(verb);
        texts.insert(text);
        EXPECT_EQ(LookupEntityMessage(text), verb) << text;
    }
    // A set drops duplicates, so two verbs sharing one text would make it smaller than 142. The
    // number has to be changed whenever a verb is added or removed.
    EXPECT_EQ(texts.size(), 142u);
    // The enumerator's name and its text differ here; scripts must send the text.
    EXPECT_EQ(EntityMessageText(EntityMsg::ENTITY_RESET_RENDER_QUALITY), "ENTITY_SET_RENDER_QUALITY");
    // Near misses: other letter case, an empty text, a trailing space and the beginning of a
    // longer verb. The lookup has to compare the whole text exactly.
    for (const char* other : {"Set_animate", "SET_ANIMATE", "", "ENTITY_MOVE_TO ", "ENTITY_MOVE"})
        EXPECT_EQ(LookupEntityMessage(other), EntityMsg::Unknown) << other;
}

TEST(EntityVocabulary, TheRegistryRoutesTheEntityVerbsOfItsTableAndNoOthers) {
    EntityWorld world;
    LogCapture log;
    // Sends every verb to a key that no entity has. A verb that the registry routes to an entity
    // leaves a complaint about the missing key in the log, so the complaints show which verbs are
    // routed.
    for (size_t i = 0; i < kEntityMessageCount; ++i) {
        const std::string name(EntityMessageText(static_cast<EntityMsg>(i)));
        world.Lua("pcall(send, '" + name + "', nil, '9_404')");  // bodies of the wrong kind may fail: that is all
    }
    size_t routed = 0;
    for (const auto& line : log.Lines())
        if (line.find("sendMessageToEntity no this entity :9_404") != std::string::npos) ++routed;
    // Like the 142 above, this figure must follow the registry's table when verbs are moved into
    // or out of it.
    EXPECT_EQ(routed, 79u) << "the verbs the registry hands to the entity under Type";
    // These belong to the vocabulary, yet scripts cannot reach an entity with them through the
    // registry: they must leave no complaint.
    for (const char* internal : {"ENTITY_SKILL_EVENT", "PLAY_ANIMATION_FINISH", "CHECK_CONTINUE_SKILL",
                                 "ENTITY_SET_RENDER_QUALITY", "ENTITY_BEING_TOUCH", "ENTITY_TRIGGERPART_TRIGGER_ENTER"})
        EXPECT_FALSE(log.Contains(std::string("Message:") + internal)) << internal;
}

TEST(EntityRegistry, StartUpRegistersItAndScriptsReachIt) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    RegisterEntityParts();
    RegisterMusicManager();
    engine::SceneObject::Create("GameManager");
    engine::SceneObject::Create("entry").AddComponent<GameEntrance>();
    // One frame lets the entrance component start; the managers are looked up only after it.
    engine.RunFrame();
    auto* manager = AppFacade::Instance().GetManager<EntityManager>(ManagerName::Entity);
    ASSERT_NE(manager, nullptr);
    auto* host = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
    // The source is set before InitStart, so that the scripts loaded at start come from the base
    // content.
    host->SetCodeSource(EntityWorld::ReadBaseScript);
    host->InitStart();
    // Returns the player's id and four truths, compared as one list below. The camera may be
    // missing either as nil or as a null object. The last two check that the entity's links lead
    // to the same managers that scripts get from LuaHelper.
    auto results = host->lua()->DoString(R"lua(
        local em = LuaHelper.GetEntityManager()
        em:OnMessage(Message.New("CREATE_MAIN_PLAYER", Engine.SceneObject.New("hero"), "1_7"))
        return em.MainPlayer.ID, em.MainPlayer:IsMainPlayer(), em.MainCamera == nil or Engine.IsNull(em.MainCamera),
            em.MainPlayer.entityManager == em,
            em.MainPlayer.musicManager ~= nil and em.MainPlayer.musicManager == LuaHelper.GetMusicManager()
    )lua");
    EXPECT_EQ(results, (script::ValueList{"1_7", true, true, true, true}));
}

TEST(EntityRegistry, DerivesKindsAndPlayerRolesFromIds) {
    EntityWorld world;
    world.Lua(R"lua(
        spawn("CREATE_MAIN_PLAYER", "1_1")
        spawn("CREATE_OTHER_PLAYER", "1_2")
        spawn("CREATE_MONSTER", "2_5")
        spawn("CREATE_UI_MODEL", "12_3")
        spawn("CREATE_NPC", "14_2")
        spawn("CREATE_MONSTER", "10_5")
        spawn("CREATE_NPC", "3_4")
    )lua");
    // The number before the underscore decides the type, not the verb: 10_5 is created by
    // CREATE_MONSTER and still counts as Cg, and 14_2 comes from CREATE_NPC and counts as Other.
    const struct {
        const char* key;
        EntityType type;
        bool main, other;
    } cases[] = {{"1_1", EntityType::Player, true, false},   {"1_2", EntityType::Player, false, true},
                 {"2_5", EntityType::Monster, false, false}, {"12_3", EntityType::UI_Model, false, false},
                 {"14_2", EntityType::Other, false, false},  {"10_5", EntityType::Cg, false, false}};
    for (const auto& c : cases) {
        auto* entity = world.manager->Find(c.key);
        ASSERT_NE(entity, nullptr) << c.key;
        EXPECT_EQ(entity->entityType, c.type) << c.key;
        EXPECT_EQ(entity->isMainPlayer, c.main) << c.key;
        EXPECT_EQ(entity->isOtherPlayer, c.other) << c.key;
    }
    EXPECT_NE(dynamic_cast<MainPlayerController*>(world.manager->Find("1_1")), nullptr);
    // A model for the interface is run by the monster's controller, although its type is UI_Model.
    EXPECT_NE(dynamic_cast<MonsterController*>(world.manager->Find("12_3")), nullptr);
    // "SET_MAIN_PLAYER" moves only the registry's pointer; the flags stay as the ids set them.
    world.Lua(R"lua(send("SET_MAIN_PLAYER", Engine.SceneObject.Find("1_2")))lua");
    EXPECT_EQ(world.manager->MainPlayer(), world.manager->Find("1_2"));
    EXPECT_TRUE(world.manager->Find("1_1")->isMainPlayer);
    EXPECT_TRUE(world.manager->Find("1_2")->IsAlive());
    EXPECT_TRUE(world.manager->Find("14_2")->IsAlive());  // by its first character alone
    // Made by the same verb as 14_2, but its id starts with 3, so it does not count as alive.
    EXPECT_FALSE(world.manager->Find("3_4")->IsAlive());
}

// A removal may carry a delay after a bar: "2_1|1.5" is the key 2_1 and the delay 1.5. Either way
// the key leaves the tick order at once; the delay only keeps the monster's object in the scene.
TEST(EntityRegistry, RemovalKeepsAMonsterOnADelayAndForgetsTheKeyForTicks) {
    EntityWorld world;
    world.Lua(R"lua(
        a = spawn("CREATE_MONSTER", "2_1")
        b = spawn("CREATE_MONSTER", "2_2")
        c = spawn("CREATE_NPC", "3_1")
        send("REMOVE_ENTITY", nil, "2_1|1.5")
        send("REMOVE_ENTITY", nil, "3_1")
    )lua");
    world.Frames(1);
    EXPECT_EQ(world.manager->TickOrder(), (std::vector<std::string>{"2_2"}));
    EXPECT_EQ(world.Eval("Engine.IsNull(a)"), Value(false));  // a monster removed with a delay stays in the scene
    EXPECT_EQ(world.Eval("Engine.IsNull(c)"), Value(true));
    {
        LogCapture log;
        world.Lua(R"lua(
            send("REMOVE_ENTITY", nil, "3_1")
            send("ENTITY_MOVE_TO", V(1, 0, 1), "3_1")
            send("REMOVE_ENTITY", nil, "9_9")
            send("NOT_A_VERB", nil, "2_2")
            send("ENTITY_SKILL_EVENT", "1|2", "2_2")
        )lua");
        EXPECT_TRUE(log.Contains("EntityManager sendMessageToEntity no this entity :3_1  Message:ENTITY_MOVE_TO"));
        // A key that never existed is reported, while the repeated removal of 3_1 is silent, so
        // the registry tells removed keys from unknown ones.
        EXPECT_TRUE(log.Contains("EntityManager removeEntity error no this key :9_9"));
        EXPECT_EQ(log.Lines().size(), 2u);  // the second removal and the unknown verbs say nothing
    }
    // Re-created under a removed key, an entity ticks at the end; under a live key, it takes the old one's place.
    world.Lua(R"lua(spawn("CREATE_NPC", "3_1") spawn("CREATE_MONSTER", "2_2"))lua");
    // 3_1 was removed and goes to the back, while 2_2 was still live and keeps the front, although
    // it was spawned last.
    EXPECT_EQ(world.manager->TickOrder(), (std::vector<std::string>{"2_2", "3_1"}));
    EXPECT_EQ(world.manager->Find("2_2")->sceneObject().name(), "2_2");
    // select(2, ...) picks the error text that pcall returns after its false. A delay that is no
    // number must be named in that text, and the entity must survive the failed call.
    EXPECT_EQ(world.Eval("select(2, pcall(send, 'REMOVE_ENTITY', nil, '2_2|soon'))").ToString().find("soon") !=
                  std::string::npos,
              true);
    EXPECT_NE(world.manager->Find("2_2"), nullptr);
}

TEST(EntityRegistry, WrongBodiesAreScriptErrorsThatChangeNothing) {
    EntityWorld world;
    // The third argument gives 2_1 a movement part from the start; 3_1 has none.
    world.Lua(R"lua(spawn("CREATE_MONSTER", "2_1", 3) spawn("CREATE_NPC", "3_1"))lua");
    // Besides wrong types, the list holds numbers that are no use as a place or time: 0/0 is not a
    // number and 1/0 is infinite. They have to be refused on arrival, before they reach a
    // position.
    const char* calls[] = {
        "send('CREATE_MONSTER', 5, '2_9')",
        "send('ENTITY_ADD_MOVE_PART', 'fast', '2_1')",
        "send('ENTITY_ADD_MOVE_PART', 4, '2_1')",  // a second movement part
        "send('ENTITY_MOVE_TO', 'there', '2_1')",
        "send('ENTITY_MOVE_TO', V(0/0, 0, 1), '2_1')",
        "send('ENTITY_MOVE_TO', V(1/0, 0, 1), '2_1')",
        "send('ENTITY_ADD_MOVE_PART', 0/0, '3_1')",
        "send('ENTITY_MOVE_ADD_MOVEOVER_CALLLBACK', 1, '2_1')",
        "send('ENTITY_OTER_PLAYER_TEAM_STATE', 'yes', '2_1')",
        "send('ENTITY_JUMP_TO2', {duration = 1}, '2_1')",
        "send('ENTITY_JUMP_TO2', {position = V(1, 0, 1), duration = 0/0}, '2_1')",
        "send('ENTITY_CHANGE_SPEED', 'quick', '2_1')",
    };
    for (const char* call : calls) {
        auto results = world.Lua(std::string("return pcall(function() ") + call + " end)");
        // The first result of pcall is false only if the call raised an error, so a message that
        // is silently ignored fails this check.
        EXPECT_EQ(results.at(0), Value(false)) << call;
    }
    // The refused CREATE_MONSTER must not leave a half-made 2_9 behind.
    EXPECT_EQ(world.manager->TickOrder(), (std::vector<std::string>{"2_1", "3_1"}));
    EXPECT_FALSE(world.manager->Find("2_1")->IsMoving());
    // The movement part with a speed of 0/0 was refused before anything was attached.
    EXPECT_EQ(world.manager->Find("3_1")->GetPart(0), nullptr);
}

/// An entity world whose scripts make camera objects with `camera(name)`.
struct CameraWorld : EntityWorld {
    // The render types are registered first, so that scripts can add a Camera by its name. The
    // helper is a global function and stays available to later script calls.
    CameraWorld() {
        engine::RegisterRenderTypes(engine.Service<engine::ComponentTypes>());
        Lua(R"lua(
            function camera(name)
                local object = Engine.SceneObject.New(name)
                object:AddComponent("Camera")
                return object
            end
        )lua");
    }
};

TEST(EntityRegistry, CameraSwitchesTellTheListenersAndTheCutSceneEndReturnsToThePreviousCamera) {
    CameraWorld world;
    world.Lua(R"lua(
        heard = {}
        EM:AddCameraChangeEvent(function(camera) heard[#heard + 1] = camera.name end)
        send("CG_END")                                           -- no cut scene: nothing to return to
        spawn("CREATE_MAIN_PLAYER", "1_1")
        follow = camera("follow")
        send("CREATE_MAIN_CAMERA", follow)
        send("CREATE_MAIN_CAMERA", follow)                       -- already current: no event
        first = camera("cg1")
        second = camera("cg2")
        send("CREATE_CG_CAMERA", first, "10_1")
        send("CREATE_CG_CAMERA", second, "10_2")
        send("CG_END")
    )lua");
    // The first CG_END and the repeated follow camera add nothing. The two cut-scene cameras add
    // one name each, and the last CG_END goes back one step, to cg1 and not to follow.
    EXPECT_EQ(world.Eval("table.concat(heard, ',')"), Value("follow,cg1,cg2,cg1"));
    EXPECT_EQ(world.Eval("EM.MainCamera.name"), Value("cg1"));
    // Only the current camera's object is active; the switch turns the others off.
    EXPECT_EQ(world.Eval("first.activeSelf and not second.activeSelf and not follow.activeSelf"), Value(true));
}

// The listener is a script function held by native code through a reference, so removal must match
// the function itself, not the handle made when it was added. Counting the references in the
// script registry shows whether the function is also released.
TEST(EntityRegistry, ACameraListenerIsRemovedByTheFunctionItWasAddedWith) {
    CameraWorld world;
    world.Lua(R"lua(
        heard = {}
        local function kept(camera) heard[#heard + 1] = "kept " .. camera.name end
        local function dropped(camera) heard[#heard + 1] = "dropped " .. camera.name end
        -- How many native handles hold the function: each is a reference in the registry.
        local function held(f)
            local n = 0
            for _, v in pairs(debug.getregistry()) do if v == f then n = n + 1 end end
            return n
        end
        EM:AddCameraChangeEvent(dropped)
        EM:AddCameraChangeEvent(kept)
        EM:RemoveCameraChangeEvent(dropped)
        EM:RemoveCameraChangeEvent(function() end)               -- never added: nothing to remove
        holds = held(dropped) .. " " .. held(kept)
        spawn("CREATE_MAIN_PLAYER", "1_1")
        send("CREATE_MAIN_CAMERA", camera("follow"))
        EM:RemoveCameraChangeEvent(kept)
        send("CREATE_CG_CAMERA", camera("cut"), "10_1")
        holds = holds .. ", " .. held(kept)
    )lua");
    EXPECT_EQ(world.Eval("table.concat(heard, ',')"), Value("kept follow"));
    // After the first removal `dropped` has 0 references and `kept` has 1; after the second `kept`
    // has 0 as well. The text joins these as "0 1, 0".
    EXPECT_EQ(world.Eval("holds"), Value("0 1, 0")) << "a removed listener is let go";
}

TEST(EntityRegistry, TheSceneCamerasClearToTheFogColour) {
    // The callback runs while the world is still being built, so it reaches the engine through
    // Engine::Current and not through `world`.
    EntityWorld world([] { engine::RegisterRenderTypes(engine::Engine::Current().Service<engine::ComponentTypes>()); });
    world.Lua(R"lua(
        Engine.RenderSettings.fogColor = Engine.Color.New(0.6, 0.7, 0.9, 0.5)
        spawn("CREATE_MAIN_PLAYER", "1_1")
        follow = Engine.SceneObject.New("follow")
        follow:AddComponent("Camera").clearFlags = 4
        cut = Engine.SceneObject.New("cut")
        cut:AddComponent("Camera")
        send("CREATE_MAIN_CAMERA", follow)
        send("CREATE_CG_CAMERA", cut, "10_1")
    )lua");
    // One camera starts with other clear flags and the other with its defaults; both must end up
    // the same, whether they arrive as main or as cut-scene camera.
    for (const char* camera : {"follow", "cut"}) {
        const std::string get = std::string(camera) + ":GetComponent('Camera')";
        EXPECT_EQ(world.Eval(get + ".clearFlags"), Value(2)) << camera << " clears to a solid colour";
        // Compared as text, which brings the alpha of 0.5 into the comparison.
        EXPECT_EQ(world.Eval("tostring(" + get + ".backgroundColor)"),
                  world.Eval("tostring(Engine.RenderSettings.fogColor)"))
            << camera << " clears to the fog, its alpha included";
    }
}

TEST(EntityRegistry, TheInitFinishCallbackRunsOnceWhenTheEntityStarts) {
    EntityWorld world;
    world.Lua(R"lua(
        started = 0
        spawn("CREATE_MONSTER", "2_1")
        send("ENTITY_ADD_FINISH_CALLBACK_LUAFUNC", function() started = started + 1 end, "2_1")
    )lua");
    world.Frames(3);
    world.Lua(R"lua(send("ENTITY_ADD_FINISH_CALLBACK_LUAFUNC", function() started = started + 10 end, "2_1"))lua");
    world.Frames(3);
    // The first callback adds 1 and the second would add 10, so the sum tells which ran: 2 would
    // mean the first ran twice, 11 that the late one was called.
    EXPECT_EQ(world.Eval("started"), Value(1));  // one handed in after the start is kept but never called
    EXPECT_EQ(world.Eval("Util.GetTerrainHeight(10, 3, -1) > 4.9 and Util.CheckWalkPoint(V(1, 0, 1)) == false"),
              Value(true));
}

TEST(EntityControllers, TheMainPlayersLockStopsWalkingOrdersOnly) {
    EntityWorld world;
    world.Lua(R"lua(
        spawn("CREATE_MAIN_PLAYER", "1_1", 5, V(4, 0, 4))
        send("MAIN_PLAYER_LOST_CONTROL")
        send("ENTITY_MOVE_TO", V(8, 0, 4), "1_1")
        send("MAIN_PLAYER_UNLOCK_MOVING", nil, "1_1")
        send("ENTITY_MOVE_TO", V(8, 0, 4), "1_1")
    )lua");
    // MAIN_PLAYER_UNLOCK_MOVING does not lift this lock, so both walking orders are dropped.
    EXPECT_FALSE(world.manager->Find("1_1")->IsMoving());
    world.Lua(R"lua(send("ENTITY_JUMP_TO", V(6, 1, 4), "1_1"))lua");
    world.Frames(90);
    // The jump gets through in spite of the lock and ends exactly on its target, height included.
    EXPECT_EQ(world.Position("1_1"), engine::Vector3(6, 1, 4));
    world.Lua(R"lua(
        send("MAIN_PLAYER_GET_CONTROL", nil, "anything")
        send("ENTITY_MOVE_TO", V(8, 0, 4), "1_1")
    )lua");
    // Control came back although the message named a key that belongs to no entity: the verb is
    // meant for the main player whatever the key.
    EXPECT_TRUE(world.manager->Find("1_1")->IsMoving());
}

TEST(EntityControllers, TheMainPlayerTakesOverTheListenerAndSetsHowFarTheAmbienceIsHeard) {
    EntityWorld world;
    // The music manager brings a listener of its own, which the player's must replace.
    world.facade.AddManager<MusicManager>(ManagerName::Music);
    auto* music = world.facade.GetManager<MusicManager>(ManagerName::Music);
    auto& ambience = engine::SceneObject::Create("ambience");
    auto& source = engine::SceneObject::Create("birds", &ambience.transform()).AddComponent<engine::AudioSource>();
    // Added after the source below it exists, so the source is there to be found when the distance
    // is set.
    ambience.AddComponent<SceneAudioManager>();
    world.Lua(R"lua(spawn("CREATE_MAIN_PLAYER", "1_1"))lua");
    auto* player = engine::SceneObject::Find("1_1");
    ASSERT_TRUE(player);
    const struct {
        const char* body;
        float distance;
    } cases[] = {{"nil", 5}, {"'12'", 12}, {"30", 30}, {"'far'", 10}};
    for (auto& c : cases) {
        world.Lua(std::string("send('MAIN_PLAYER_ADD_AUDIO_LISTENER', ") + c.body + ")");
        EXPECT_EQ(source.maxDistance, c.distance) << c.body;
    }
    EXPECT_TRUE(player->GetComponent<engine::AudioListener>());
    // The old listener is switched off, not removed.
    EXPECT_FALSE(music->listener->enabled()) << "one listener hears the world";
    EXPECT_EQ(source.spatialBlend, 1);
}

TEST(EntityControllers, ARoleModelsLockStopsEveryMoveUntilItStopsCasting) {
    EntityWorld world;
    world.Lua(R"lua(
        spawn("CREATE_ROLE_MODEL", "1_9", 5, V(4, 0, 4))
        send("ENTITY_MOVE_TO", V(8, 0, 4), "1_9")
        send("MAIN_PLAYER_LOST_CONTROL")
        send("MOVE_PART_STOP_MOVING", nil, "1_9")
    )lua");
    auto* model = dynamic_cast<RoleModelController*>(world.manager->Find("1_9"));
    ASSERT_NE(model, nullptr);
    // The walk began before the lock and goes on under it. The main player's lock lets a jump
    // through, but this one drops even the order to stop.
    EXPECT_TRUE(model->IsMoving());  // the stop was dropped too
    // The order counts: the end of casting lifts the lock first, and only then is the stop obeyed.
    world.Lua(R"lua(send("STOP_CASTING_SKILL", nil, "1_9") send("MOVE_PART_STOP_MOVING", nil, "1_9"))lua");
    EXPECT_FALSE(model->IsMoving());
}

}  // namespace
}  // namespace kv
