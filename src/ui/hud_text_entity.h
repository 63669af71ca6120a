#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gui/image.h"
#include "engine/gui/text.h"
#include "engine/render/camera.h"
#include "script/lua_handles.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

class GameObjectPool;
struct HUDTextAnimationDefine;

/// A floating text over an entity (a damage number, a critical hit, a skill name): the name plate spawns its
/// pooled object, starts it with Init and fills its label or image; it then moves itself by its kind's
/// definition and goes back to its pool when its lifetime is over. Curves follow real time; the ballistic motion
/// follows the game's scaled time.
class HudTextEntity final : public engine::Component {
public:
    static constexpr std::string_view kName = "HudTextEntity";
    static void Describe(engine::ComponentTypeBuilder<HudTextEntity>& type);

    /// Starts the text of a kind on its object, following the target as the scene camera sees it. Raises kv::Error
    /// when there is no floating-text root or no such kind.
    void Init(int kind, engine::Transform& tr, engine::Transform* targetTrans, engine::Camera* uicamera,
              GameObjectPool* goPool);
    /// Ends the text now and hands its object back to its pool (or destroys it when it has none).
    void DestoryThis();

    void OnUpdate() override;

    bool running() const { return hasInit; }
    /// Counts the texts this object has carried: a holder of an older use can tell that the object moved on.
    uint64_t useCount() const { return m_useCount; }
    double movementStart() const { return startTime + stay; }

    engine::Text* label() const { return m_label.get(); }
    engine::Image* image() const { return m_image.get(); }

    float stay = 0;

private:
    bool CheckIfDead() const;
    engine::Vector3 ViewportToUiWorld(engine::Vector3 viewport) const;
    void RefreshFollowPoint();

    double startTime = 0;
    engine::Ref<engine::Text> m_label;
    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::Transform> cachedTransform;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::Camera> UICamera;
    engine::Ref<engine::Camera> _cameraScene;
    int type = 0;
    engine::Vector3 initScale{1, 1, 1};
    engine::Vector3 vec3_FollowWorldPoint{0, 0, 0};
    engine::Vector3 velocity{0, 0, 0};
    engine::Vector3 deltaVecByVelocity{0, 0, 0};
    bool hasInit = false;
    GameObjectPool* goPool = nullptr;  // kept, not used for the release
    uint64_t m_useCount = 0;
};

/// A toast of the interface: animates its object with a floating-text kind's scale, colour, drift and turn, from
/// where the object stood when the component was made, and calls a script function once when its lifetime is over.
class UIMessageAnimation final : public engine::Component {
public:
    static constexpr std::string_view kName = "UIMessageAnimation";

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override { funcCallback.Release(); }

    /// Writes the text, picks the kind and starts the toast. Raises kv::Error when there is no such kind.
    void SetData(int kind, const std::string& text);
    void SetFuncCallback(script::LuaFunction func) { funcCallback = std::move(func); }
    bool running() const { return bHasInit; }

private:
    double fStartTime = 0;
    int iType = 0;
    bool bHasInit = false;
    engine::Ref<engine::Text> m_text;
    engine::Vector3 vec3InitPos{0, 0, 0};
    script::LuaFunction funcCallback;
};

/// The scene camera of the entity registry as a camera, or null.
engine::Camera* SceneCamera();

}  // namespace kv
