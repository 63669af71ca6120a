/*
 * Looks up shaders and one physics material by fixed names, and switches particle objects on and
 * off. What is found goes into a ShaderSlots service of the current engine, so all callers share
 * one handle per slot, and a failed lookup leaves its slot empty for the next request to try
 * again. The particle functions keep no state: they walk the object's tree on every call.
 */
#include "entities/parts/shader_tool.h"

#include "assets/resource_manager.h"
#include "base/log.h"
#include "engine/bundles/bundle.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physic_material.h"
#include "engine/render/particle_system.h"

#include <array>

namespace kv {

namespace {

// Indexes into ShaderSlots::shaders. kSlotCount has to stay last, as it gives the array its size.
enum Slot : size_t {
    kUIGrey,
    kUIGreyDefault,
    kSimpleRim,
    kAlpha,
    kTransparentEx,
    kAlphaTest,
    kDiffuseAlphaCut,
    kMainPlayer,
    kUIModel,
    kMount,
    kMobileDiffuse,
    kSixSplat,
    kFourSplat,
    kSlotCount
};

/// The running client's cache slots.
struct ShaderSlots {
    std::array<engine::ShaderPtr, kSlotCount> shaders;
    std::shared_ptr<engine::PhysicMaterial> maxPhysicMat;
};

/// The built-in resources ship as this bundle of the installed package.
constexpr std::string_view kBuiltInPhysics = "builtin/physics";

// Gives null when there is no resource manager, when the bundle is not there, or when loading
// throws. A throw is logged as a warning here and goes no further, so MaxPhysicMat can treat all
// of these cases alike.
std::shared_ptr<engine::PhysicMaterial> LoadBuiltInPhysicMaterial(std::string_view name) {
    auto* manager = ResourceManager::Current();
    if (!manager) return nullptr;
    try {
        auto bundle = manager->LoadAssetBundle(kBuiltInPhysics);
        if (!bundle) return nullptr;
        return bundle->LoadAsset<engine::PhysicMaterial>(name);
    } catch (const std::exception& e) {
        log::Warning("{}", e.what());
        return nullptr;
    }
}

engine::ShaderPtr Lookup(Slot slot, std::string_view name, std::string_view missing) {
    // A reference into the service, so the assignment below fills the cache slot itself.
    auto& held = engine::Engine::Current().Service<ShaderSlots>().shaders[slot];
    if (held) return held;
    held = engine::Shader::Find(name);
    if (!held) log::Error(missing);
    return held;
}

/// The material animators of the keyframed effects, known by their registered type name.
bool IsMaterialAnimation(const engine::Component& component) {
    // Without a type registry, or for a type it does not know, the component does not count as a
    // material animation.
    auto* types = engine::Engine::Current().FindService<engine::ComponentTypes>();
    auto* type = types ? types->Of(component) : nullptr;
    return type && type->name == "AnimateForMaterial";
}

// Visits parents before children and stops at an inactive object, which cuts off everything below
// it. The visitor should only collect: if it deactivated an object, the walk would find that
// object's children inactive and skip them.
template <class Visit>
void VisitActive(engine::SceneObject& object, const Visit& visit) {
    if (!object.activeInHierarchy()) return;
    visit(object);
    for (auto* child : object.transform().children()) VisitActive(child->sceneObject(), visit);
}

void CollectMaterialAnimations(engine::SceneObject& go, std::vector<engine::SceneObject*>& out) {
    VisitActive(go, [&out](engine::SceneObject& object) {
        for (auto& component : object.components())
            if (!component->IsDestroying() && IsMaterialAnimation(*component)) {
                // Leaving the visitor at the first match lists an object once, even if it carries
                // several material animations.
                out.push_back(&object);
                return;
            }
    });
}

}  // namespace

// clang-format off
engine::ShaderPtr ShaderTool::UIGreyShader() { return Lookup(kUIGrey, "ShaderLevel/UI/ETC1Alpha/UIGrey", "No this shader :ShaderLevel/UI/ETC1Alpha/UIGrey, info jqx!"); }
engine::ShaderPtr ShaderTool::UIGreyDefaultShader() { return Lookup(kUIGreyDefault, "ShaderLevel/Default_GREY", "No this shader :ShaderLevel/Default_GREY, info jqx!"); }
engine::ShaderPtr ShaderTool::SimpleRimAlphaTest() { return Lookup(kSimpleRim, "ShaderLevel/SL_Charactor/SimpleRim", "No this shader :m_shaderSimpleRimShader, info jqx!"); }
engine::ShaderPtr ShaderTool::Alpha() { return Lookup(kAlpha, "Unlit/Transparent", "No this shader :m_shaderAlpha, info jqx!"); }
engine::ShaderPtr ShaderTool::TransparenEx() { return Lookup(kTransparentEx, "ShaderLevel/SL_04_TransparentEx", "No this shader :m_shaderGlow, info jqx!"); }
engine::ShaderPtr ShaderTool::AlphaTest() { return Lookup(kAlphaTest, "ShaderLevel/SL_Charactor/AlphaTest", "No this shader :m_shaderAlphaCut, info jqx!"); }
engine::ShaderPtr ShaderTool::DiffuseAlphaCut() { return Lookup(kDiffuseAlphaCut, "ShaderLevel/SL_Charactor/SL_8_DiffuseAlphaTest", "No this shader :m_strDiffuseAlphaCutShaderName, info jqx!"); }
engine::ShaderPtr ShaderTool::MainPlayerShader() { return Lookup(kMainPlayer, "ShaderLevel/MainPlayerMainLight", "No this shader :MainPlayerShader, info jqx!"); }
engine::ShaderPtr ShaderTool::UIModelShader() { return Lookup(kUIModel, "ShaderLevel/UI/UIModel", "No this shader :UIModelShader, info jqx!"); }
engine::ShaderPtr ShaderTool::MainPlayerEffectMount() { return Lookup(kMount, "ShaderLevel/MainPlayerSuperMount", "No this shader :UIModelShader, info jqx!"); }
engine::ShaderPtr ShaderTool::MobileDiffuseColor() { return Lookup(kMobileDiffuse, "ShaderLevel/Moblie/DiffuseColor", "No this shader :UIModelShader, info jqx!"); }
engine::ShaderPtr ShaderTool::TerrainSixSplatEx() { return Lookup(kSixSplat, "ShaderLevel/Terrain/TerrainSixSplatEx", "No this shader info jqx :ShaderLevel/Terrain/TerrainSixSplatEx"); }
// The four-splat slot holds the six-splat shader too.
engine::ShaderPtr ShaderTool::TerrainFourSplatEx() { return Lookup(kFourSplat, "ShaderLevel/Terrain/TerrainSixSplatEx", "No this shader info jqx :ShaderLevel/Terrain/TerrainSixSplatEx"); }
// clang-format on

std::shared_ptr<engine::PhysicMaterial> ShaderTool::PhyMatTool::MaxPhysicMat() {
    auto& held = engine::Engine::Current().Service<ShaderSlots>().maxPhysicMat;
    // Only a found material is kept. After a failure the next call goes through the bundle again
    // and logs again.
    if (held) return held;
    held = LoadBuiltInPhysicMaterial("MaxPhysicMat");
    if (!held) log::Error("No this mat :MaxPhyMat, info jqx!");
    return held;
}

// Matches by case-sensitive parts of the name. "ShaderLevel/MainPlayerSuperMount" contains "Super"
// and gives false, while "ShaderLevel/MainPlayerMainLight" gives true. The "Super" test has to
// agree with IsMountEffectShader.
bool ShaderTool::IsNotParticleShader(const engine::Shader& shader) {
    const std::string& name = shader.name();
    return name != "ShaderLevel/ETC1Alpha/AdditiveNoSoft" && name != "ShaderLevel/ETC1Alpha/AlphaBlendedNoSoft" &&
           name.find("Particle") == std::string::npos && name.find("Super") == std::string::npos;
}

bool ShaderTool::IsMountEffectShader(const engine::Shader& shader) {
    return shader.name().find("Super") != std::string::npos;
}

void ParticleTool::ShowAllPartices(engine::SceneObject& go) {
    for (auto* particles : go.GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->sceneObject().SetActive(true);
    // Collected only after the particle objects are active, because the walk skips inactive
    // branches: an animation below a particle object that was just switched on is found this way.
    std::vector<engine::SceneObject*> animated;
    CollectMaterialAnimations(go, animated);
    for (auto* object : animated) object->SetActive(true);
}

void ParticleTool::HideAllPartices(engine::SceneObject& go) {
    // All targets are gathered before the first one is switched off. If a particle object were
    // deactivated at once, the walk for material animations would no longer enter its children,
    // and those would keep their own active flag.
    std::vector<engine::SceneObject*> targets;
    for (auto* particles : go.GetComponentsInChildren<engine::ParticleSystem>(false))
        targets.push_back(&particles->sceneObject());
    // An object with both a particle system and a material animation is listed twice; deactivating
    // it a second time changes nothing.
    CollectMaterialAnimations(go, targets);
    for (auto* object : targets) object->SetActive(false);
}

}  // namespace kv
