/*
 * Drives a ClipPlayer from Lua through what BindAnimation adds and checks the effect on the C++
 * side. The chunk defines global functions that are then called on one player. Their order
 * matters: Drive, the frame, Switch and Halt each start from the state that the step before left.
 */
#include "script/engine/clip_player_bindings.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "script/state.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

ClipPtr Clip(std::string name, WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->SetWrapMode(mode);
    ClipCurve curve;
    ParseClipProperty("localPosition.x", curve);
    // Rises from 0 at time 0 to 10 at time 1, so x moves 10 units per second of clip time.
    curve.curve = Curve::Linear(0, 0, 1, 10);
    clip->AddCurve(std::move(curve));
    return clip;
}

TEST(ClipPlayerBindings, ScriptsPlayFadeStopAndSetTheSpeed) {
    Engine engine{EngineOptions{.fixedStep = true}};
    auto& hero = SceneObject::Create("hero");
    auto& player = hero.AddComponent<ClipPlayer>();
    player.AddClip(Clip("Run", WrapMode::Loop));
    player.AddClip(Clip("Jump", WrapMode::Once));
    script::State state;
    BindAnimation(state);
    state.DoString(R"(
        function Drive(player)
            assert(player:Play("Run"))
            assert(not player:Play("Fly"))
            player.speed = 3
            return player:IsPlaying(), player:IsPlaying("Jump"), player.speed, player:HasClip("Jump")
        end
        function Switch(player)
            assert(player:CrossFade("Jump", 0.1))
            assert(player:AddEvent("Jump", 0.5, "Land", "soft"))
            player:Stop("Run")
            return player:IsPlaying("Run"), player.isPlaying
        end
        function Halt(player) player:Stop() return player.isPlaying end
    )");
    auto driven = state.Call("Drive", &player);
    ASSERT_TRUE(driven);
    EXPECT_EQ(*driven, (script::ValueList{true, false, 3, true}));
    engine.RunFrame();
    // With a fixed step of 1/30 s this is 10 * 3 / 30 = 1.
    EXPECT_NEAR(hero.transform().localPosition().x, 1, 1e-4f);  // a frame at three times the speed
    // Run is stopped, but Jump, started by the fade in the same function, goes on, so isPlaying
    // stays true.
    EXPECT_EQ(*state.Call("Switch", &player), (script::ValueList{false, true}));
    EXPECT_EQ(player.GetClip("Jump")->Events().at(0).functionName, "Land");
    EXPECT_EQ(*state.Call("Halt", &player), (script::ValueList{false}));
}

}  // namespace
}  // namespace kv::engine
