// Frames of 200 entities that cast without pause, nothing drawn: each one's skill shows an effect, shoots a
// bullet at its opponent, runs a damage check whose hit effect lands on the opponent, and leaves an
// after-image, once a second, the casts spread over the second. Reports the frame time and whether the number of
// live objects and the process's memory stay flat once the pools are warm.
#include "assets/asset_manager.h"
#include "assets/asset_pool.h"
#include "combat/combat_bindings.h"
#include "combat/ghost_motion_blur.h"
#include "combat/skill_action_manager.h"
#include "combat/skill_info.h"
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
#include <vector>

namespace {

using namespace kv;
using engine::Vector3;

constexpr int kCasters = 200;

const char* kScripts = R"lua(
    opponents = {}
    BattleMgr = {
        SkillCallBack = function(kind, number) return {opponents[number]}, 2 end,
        GetMonsterCurrentTarget = function(number) return opponents[number] end,
        BulletHitTarget = function() end,
    }
    AudioManager = { PlayFightSound = function() end }
    EntityMgr = { EntitySkillEffectPlaying = function() end }
)lua";

/// The base content of the source tree: KV_SOURCE_DIR, or the working folder.
std::filesystem::path BaseContent() {
    const char* source = std::getenv("KV_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content/base";
}

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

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
        auto* host = facade.GetManager<LuaManager>(ManagerName::Lua);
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
        for (const char* name : {"fx", "orb", "hit"}) {
            auto& object = engine::SceneObject::Create(name);
            AssetPool::Instance().InitPool(object, 1500, 1500, true, false);
        }
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("ShaderLevel/SL_Charactor/AlphaTest"));
        auto mesh = engine::Mesh::Cube(1);
        for (int i = 0; i < kCasters; ++i) {
            const std::string key = "2_" + std::to_string(i);
            auto& object = engine::SceneObject::Create(key);
            object.transform().SetPosition(Vector3(static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 6));
            object.AddComponent<engine::MeshFilter>().sharedMesh = mesh;
            object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
            blurs.push_back(&object.AddComponent<GhostMotionBlur>());
            manager->OnMessage(Message(std::string("CREATE_MONSTER"), engine::Ref<engine::SceneObject>(object), key));
        }
        host->lua()->DoString(R"lua(
            for i = 0, 199 do opponents[i] = Engine.SceneObject.Find("2_" .. ((i + 10) % 200)) end
        )lua");
        skill = std::make_shared<SkillInfo>();
        skill->_id = 7;
        skill->_actionSkillData = SampleActions();
    }

    /// The sample skill: an effect, a bullet at the opponent and a damage check with a hit effect and a sound.
    static SkillActionList SampleActions() {
        SkillActionList list;
        auto sub = [](int type, int duration, std::string data, std::string data1, std::string data2,
                      std::string data3) {
            auto action = std::make_shared<SkillActionData>();
            action->m_type = static_cast<SkillActionType>(type);
            action->m_fDuration = duration;
            action->m_strData = std::move(data);
            action->m_strData1 = std::move(data1);
            action->m_strData2 = std::move(data2);
            action->m_strData3 = std::move(data3);
            return action;
        };
        list.push_back(sub(2, 800, "fx/fx.ab|fx", "", "", ""));
        list.push_back(sub(8, 2000, "orb/orb.ab|orb", R"([{"m_type":1,"m_strData":"a|b"}])", "15", "1"));
        auto check = sub(0, 0, "", "", "", "");
        check->_events = ParseSubActions(
            R"([{"m_type":2,"m_fDelay":0.1,"m_strData":"hit/hit.ab|hit"},{"m_type":1,"m_strData":"a|b"}])");
        list.push_back(check);
        return list;
    }

    /// One frame: the casters whose turn it is cast, then the engine runs.
    void Frame() {
        const int64_t frame = engine.time().frameCount();
        for (int i = static_cast<int>(frame % 30); i < kCasters; i += 30) {
            auto* caster = manager->Find("2_" + std::to_string(i));
            if (!caster) continue;
            for (const auto& action : *skill->_actionSkillData) player.doAction(skill->_id, action, caster);
            blurs[static_cast<size_t>(i)]->CreateGhosts(Vector3(1, 0, 0), "0.5", engine::Color(1, 1, 1, 0.5f));
        }
        engine.RunFrame();
    }

    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    EntityManager* manager = nullptr;
    SkillActionManager player;
    std::shared_ptr<SkillInfo> skill;
    std::vector<GhostMotionBlur*> blurs;
};

void BM_CastingEntities(benchmark::State& state) {
    constexpr int kWarmUp = 300, kFrames = 900;
    double seconds = 0, objectGrowth = 0, memoryGrowth = 0;
    for (auto _ : state) {
        CastingWorld world;
        for (int i = 0; i < kWarmUp; ++i) world.Frame();
        const auto objects = static_cast<double>(world.engine.objects().size());
        const auto memory = static_cast<double>(ResidentBytes());
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) world.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / kFrames;
        objectGrowth += static_cast<double>(world.engine.objects().size()) - objects;
        memoryGrowth += static_cast<double>(ResidentBytes()) - memory;
        state.counters["objects"] = static_cast<double>(world.engine.objects().size());
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["frame_us"] = seconds / runs * 1e6;
    state.counters["object_growth"] = objectGrowth / runs;
    state.counters["rss_growth_kb"] = memoryGrowth / runs / 1024;
}
BENCHMARK(BM_CastingEntities)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
