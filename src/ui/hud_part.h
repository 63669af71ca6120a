#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/gui/image.h"
#include "engine/gui/text.h"
#include "engine/render/camera.h"
#include "entities/part.h"
#include "script/lua_handles.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class HudTextEntity;

/// An entity's name plate on the interface layer (name text, blood bar, an optional click handler), set up by a
/// script function that receives the plate and hands back an init table, and the floating combat texts over the
/// entity's head. After every frame's updates it projects the entity's head point through the scene camera and the
/// interface camera and moves the plate there. Plates and texts are pooled interface objects of "hud/hud.ab".
///
/// A floating text asked for before its template has arrived is started once the template is there; clearing
/// the texts ends only those the part started that are still running as its own.
class HudPart final : public Part {
public:
    static constexpr std::string_view kBundle = "hud/hud.ab";
    /// The five floating-text templates, in loading order.
    static constexpr std::array<std::string_view, 5> kTextTemplates = {"DamagePoint", "DamagePoint2", "DamagePoint3",
                                                                       "SkillwordItem", "DamagePoint4"};

    /// The part of an entity: plate template name, set-up function and plate variant ("collect" for the
    /// collect-point layout).
    HudPart(MonoEntity& entity, std::string prefabName, script::LuaFunction onAddHudPartDone, std::string entityType);
    ~HudPart() override;

    void OnLateUpdate() override;
    void OnMessage(const Message& message) override;
    void OnRemove() override;

    /// Nothing is traced: AddBugLog keeps nothing, so GetBugLog is always the empty text.
    static void AddBugLog(std::string_view) {}
    static std::string GetBugLog() { return {}; }

    engine::SceneObject* plate() const { return m_go.get(); }
    const std::string& plateTemplate() const { return m_prefabName; }
    /// The floating texts this part started that still run as its own.
    size_t runningTexts() const;
    size_t heldTexts() const { return lstHUD.size(); }
    size_t pendingTexts() const { return m_pending.size(); }

private:
    /// A floating text waiting for its template.
    struct PendingText {
        size_t templateIndex;
        int kind;
        std::vector<std::string> fields;
    };
    /// A started text, and the use of its pooled object that is this part's.
    struct OwnText {
        engine::Ref<HudTextEntity> text;
        uint64_t use;
    };

    void LoadPlate(const std::string& name);
    void SetUpPlate(engine::SceneObject& object);
    void ApplyInitTable(const script::LuaTable& table);
    void setHudPos();
    void StartText(size_t templateIndex, int kind, const std::vector<std::string>& fields);
    void AddText(std::string_view verb, size_t templateIndex, const Message& message, size_t fieldCount);
    void StartPendingTexts();
    void ClearAttackHud();
    /// Ends the texts that are still this entity's own.
    void EndRunningTexts();
    void ReturnPlate();
    static void InitAssetPool();

    std::shared_ptr<HudPart*> m_self;  // cleared when the part goes, so late loads find no part
    engine::Ref<engine::SceneObject> m_go;
    std::string m_prefabName;
    std::string _entityType;
    bool isCollectRoot = false;
    engine::Ref<engine::Transform> _trCollectColRoot;
    engine::Ref<engine::Transform> _trCollectNameRoot;
    script::LuaFunction onAddHudPartCallback;
    script::LuaFunction onHudClickCallback;
    engine::Ref<engine::Transform> _trTargetTransform;
    engine::Vector3 _vec3RelativePos{0, 2.2f, 0};
    engine::Ref<engine::Camera> _cameraScene;
    engine::Ref<engine::Camera> _cameraUI;
    engine::Vector3 _posInScreen{0}, _posWorldInUICamera{0};
    engine::Ref<engine::Text> _textHudName;
    engine::Ref<engine::Image> _imageBloodBar;
    std::vector<OwnText> lstHUD;
    std::vector<PendingText> m_pending;
    bool bDisplay = true;
    bool bCollectNameDisplay = true;
};

/// The interface camera: the world camera of the interface root's canvas, or null.
engine::Camera* InterfaceCamera();

}  // namespace kv
