// Frames of 200 entities that cast without pause, nothing drawn. Each casts once a second through its skill part
// ("ENTITY_CAST_SKILL", the casts spread over the second): the skill's clip fires its actions, which show an
// effect, shoot a bullet at the opponent, run a damage check whose hit effect lands on the opponent, and leave an
// after-image through the ghost part. Reports the frame time and whether the number of live objects and the
// process's memory stay flat once the pools are warm.
#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "assets/render_layers.h"
#include "combat/combat_bindings.h"
#include "combat/ghost_motion_blur.h"
#include "combat/skill_info.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "entities/entity_manager.h"
#include "entities/parts/part_registration.h"
#include "framework/core/delay_call_func_mgr.h"
#include "framework/core/facade.h"
#include "framework/core/lua_manager.h"
#include "framework/core/time_scale_mgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace kv;
using engine::Vector3;

// The script at the end of CastingWorld's constructor has this number written out, in its loop to
// 199 and its % 200, so they change together.
constexpr int kCasters = 200;

// The tables and the skill are globals because later chunks use them: the constructor fills
// opponents and hands out cast, and the benchmark reads seen. The blank before the closing ]] is
// needed, since Lua ends the string at the first ]] and would otherwise cut off the bracket that
// closes the JSON array.
const char* kScripts = R"lua(
    opponents = {}
    seen = {effects = 0, checks = 0, hits = 0}
    BattleMgr = {
        SkillBeginCallBack = function() end,
        SkillOverCallBack = function() end,
        SkillCallBack = function(kind, number) seen.checks = seen.checks + 1 return {opponents[number]}, 2 end,
        GetMonsterCurrentTarget = function(number) return opponents[number] end,
        BulletHitTarget = function() seen.hits = seen.hits + 1 end,
    }
    AudioManager = { PlayFightSound = function() end }
    EntityMgr = { EntitySkillEffectPlaying = function() seen.effects = seen.effects + 1 end }
    -- An effect, a bullet at the opponent, a damage check with a hit effect and a sound, an after-image.
    cast = SkillInfo.New({_id = 7, _ani_name = "Cast", _actions = [[ [
        {"m_type": 2, "m_fTriggerTime": 0.05, "m_fDuration": 800, "m_strData": "fx/fx.ab|fx"},
        {"m_type": 8, "m_fTriggerTime": 0.1, "m_fDuration": 2000, "m_strData": "orb/orb.ab|orb",
         "m_strData1": "[{\"m_type\":1,\"m_strData\":\"a|b\"}]", "m_strData2": "15", "m_strData3": "1"},
        {"m_type": 0, "m_fTriggerTime": 0.15,
         "m_strData": "[{\"m_type\":2,\"m_fDelay\":0.1,\"m_strData\":\"hit/hit.ab|hit\"},{\"m_type\":1,\"m_strData\":\"a|b\"}]"},
        {"m_type": 7, "m_fTriggerTime": 0.2, "m_strData": "1,0,0", "m_strData1": "0.5", "m_strData2": "1,1,1,0.5"}
    ] ]]})
)lua";

/// The base content of the source tree: KV_SOURCE_DIR, or the working folder.
std::filesystem::path BaseContent() {
    const char* source = std::getenv("KV_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content/base";
}

// The second number in statm is the resident size in pages, counted here as 4096 bytes each. If
// the file cannot be read the result is 0.
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// A running engine with the managers, pools and casters of one benchmark iteration. The engine
// member has an initializer, so it exists before the constructor's body creates any objects, and
// as the first member it is destroyed after the others. The host and manager pointers are borrowed
// from the facade.
struct CastingWorld {
    CastingWorld() {
        RegisterEntityParts();
        RegisterCombat();
        engine.Service<engine::ShaderLibrary>().LoadFolder(BaseContent() / "bundles/shaders.ab");
        engine::SceneObject::Create("GameManager");
        auto& facade = AppFacade::Instance();
        facade.AddManager<LuaManager>(ManagerName::Lua);
        facade.AddManager<AssetManager>(ManagerName::Asset);
        facade.AddManager<EntityManager>(ManagerName::Entity);
        host = facade.GetManager<LuaManager>(ManagerName::Lua);
        // Maps a script key to a source file by cutting off both ends: "assets/lua/a/b.lua.bytes"
        // is read from "lua/a/b.lua" in the base content. Keys of another form and files that do
        // not open give nullopt.
        host->SetCodeSource([](const std::string& key, bool) -> std::optional<std::string> {
            constexpr std::string_view prefix = "assets/lua/", suffix = ".lua.bytes";
            if (!key.starts_with(prefix) || !key.ends_with(suffix)) return std::nullopt;
            std::ifstream file(BaseContent() / "lua" /
                               (key.substr(prefix.size(), key.size() - prefix.size() - suffix.size()) + ".lua"));
            if (!file) return std::nullopt;
            return std::string(std::istreambuf_iterator<char>(file), {});
        });
        host->InitStart();
        host->lua()->DoString(kScripts);
        manager = facade.GetManager<EntityManager>(ManagerName::Entity);
        engine.AddFrameHook(engine::Engine::FramePoint::BeginFrame, [] {
            DelayCallFuncMgr::Instance().onUpdate();
            TimeScaleMgr::Instance().onUpdate();
            AssetPool::Instance().OnUpdate();
        });
        // These names are the parts after the bar in the action data of kScripts, such as
        // "fx/fx.ab|fx", and have to stay the same as those.
        for (const char* name : {"fx", "orb", "hit"}) {
            auto& object = engine::SceneObject::Create(name);
            AssetPool::Instance().InitPool(object, 1500, 1500, true, false);
        }
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("ShaderLevel/SL_Charactor/AlphaTest"));
        auto mesh = engine::Mesh::Cube(1);
        for (int i = 0; i < kCasters; ++i) {
            const std::string key = "2_" + std::to_string(i);
            auto& object = engine::SceneObject::Create(key);
            object.SetLayer(RenderLayers::Entity);
            // Rows of 20, 3 apart along x and 6 along z: caster 37 stands at x = 51, z = 6.
            object.transform().SetPosition(Vector3(static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 6));
            object.AddComponent<engine::MeshFilter>().sharedMesh = mesh;
            object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
            auto& clips = object.AddComponent<engine::ClipPlayer>();
            clips.playAutomatically = false;
            for (auto [name, length, wrap] :
                 {std::tuple{"Idle", 1.0f, engine::WrapMode::Loop}, std::tuple{"Cast", 0.5f, engine::WrapMode::Once}}) {
                // Each caster gets clips of its own, while the mesh and material are shared by
                // all. The clips have no curves, so their length is set by hand. "Cast" is the
                // _ani_name of the skill in kScripts.
                auto clip = std::make_shared<engine::AnimationClip>(name);
                clip->SetLength(length);
                clip->SetWrapMode(wrap);
                clips.AddClip(clip);
            }
            manager->OnMessage(Message(std::string("CREATE_MONSTER"), engine::Ref<engine::SceneObject>(object), key));
            // Built once and sent again and again by Frame, which relies on casts[i] belonging to
            // caster i. The "7" is the _id of the skill in kScripts.
            casts.emplace_back(std::string("ENTITY_CAST_SKILL"), std::string("7"), key);
        }
        // Runs after the loop because casters look up opponents made later than themselves: caster
        // 0 faces 2_10, and caster 195 wraps round to 2_5. The lookup works by key because each
        // object was named after its key.
        host->lua()->DoString(R"lua(
            local EM = LuaHelper.GetEntityManager()
            for i = 0, 199 do
                local key = "2_" .. i
                opponents[i] = Engine.SceneObject.Find("2_" .. ((i + 10) % 200))
                for _, verb in ipairs({"ENTITY_ADD_ANIMATE_PART", "ENTITY_ADD_SKILL_PART", "ENTITY_ADD_GHOST_PART"}) do
                    EM:OnMessage(Message.New(verb, nil, key))
                end
                EM:OnMessage(Message.New("ENTITY_ADD_SKILL", cast, key))
            end
        )lua");
    }

    /// One frame: the casters whose turn it is cast, then the engine runs.
    void Frame() {
        // Each caster's turn comes every 30 frames. When the frame count modulo 30 is 5, casters
        // 5, 35 and so on to 185 cast, seven in all; from 20 upwards it is six.
        const int64_t frame = engine.time().frameCount();
        for (int i = static_cast<int>(frame % 30); i < kCasters; i += 30)
            manager->OnMessage(casts[static_cast<size_t>(i)]);
        engine.RunFrame();
    }

    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    LuaManager* host = nullptr;
    EntityManager* manager = nullptr;
    std::vector<Message> casts;
};

void BM_CastingEntities(benchmark::State& state) {
    // Both are multiples of the 30-frame round, so the counts before and after the measured frames
    // are taken at the same point of the round. The 900 frames hold 30 casts by each caster.
    constexpr int kWarmUp = 300, kFrames = 900;
    double seconds = 0, objectGrowth = 0, memoryGrowth = 0;
    for (auto _ : state) {
        CastingWorld world;
        for (int i = 0; i < kWarmUp; ++i) world.Frame();
        const auto objects = static_cast<double>(world.engine.objects().size());
        const auto memory = static_cast<double>(ResidentBytes());
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) world.Frame();
        // Adds the mean time of one frame in this iteration, without the building of the world or
        // the warm-up.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / kFrames;
        objectGrowth += static_cast<double>(world.engine.objects().size()) - objects;
        memoryGrowth += static_cast<double>(ResidentBytes()) - memory;
        // Assigned and not summed, so this counter and those below show the last iteration's
        // world.
        state.counters["objects"] = static_cast<double>(world.engine.objects().size());
        // What the casts did, per measured second: effects, damage checks and bullet hits reported to the scripts,
        // and the after-images one caster holds.
        auto seen =
            world.host->lua()->DoString("return seen.effects, seen.checks, seen.hits").value_or(script::ValueList{});
        // The script counts from the world's first frame, so the span includes the warm-up: 1200
        // frames at 30 a second are 40 seconds, and 8000 counted effects would show as 200 per
        // second.
        const double span = (kWarmUp + kFrames) / 30.0;
        // A script that fails leaves the list empty, and the three rates are then left out.
        if (seen.size() == 3) {
            state.counters["effects_per_s"] = seen[0].ToNumber() / span;
            state.counters["checks_per_s"] = seen[1].ToNumber() / span;
            state.counters["hits_per_s"] = seen[2].ToNumber() / span;
        }
        auto* blur = engine::SceneObject::Find("2_0")->GetComponent<GhostMotionBlur>();
        state.counters["ghosts"] =
            blur ? static_cast<double>(blur->m_oActiveGhosts.size() + blur->m_oDeadGhosts.size()) : 0;
    }
    const auto runs = static_cast<double>(state.iterations());
    // The sum already holds seconds per frame, so dividing by the runs gives the mean: 0.002 and
    // 0.004 over two runs become 3000 microseconds.
    state.counters["frame_us"] = seconds / runs * 1e6;
    state.counters["object_growth"] = objectGrowth / runs;
    state.counters["rss_growth_kb"] = memoryGrowth / runs / 1024;
}
// The iteration count is fixed because each one builds a whole world and runs 1200 frames.
BENCHMARK(BM_CastingEntities)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
