#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/gui/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "entities/part.h"

#include <memory>
#include <string>
#include <string_view>

namespace kv {

/// A speech bubble over an entity: a text the scripts send, in a bubble from "hud/talkdialog.ab" sized to the
/// text, held over a bone of the model (or the entity itself) on the interface holder "_HUDTalk", and removed after
/// a time in unscaled seconds. It hides while the entity's renderer is seen by no camera, and follows whichever
/// camera is the scene camera. A bubble that arrives after the part was removed is destroyed.
class HudTalkPart final : public Part {
public:
    static constexpr std::string_view kBundle = "hud/talkdialog.ab";
    static constexpr std::string_view kTemplate = "EntityTalkDialog";

    HudTalkPart(MonoEntity& entity, const std::string& bindName);
    ~HudTalkPart() override;

    void OnLateUpdate() override;
    void OnMessage(const Message& message) override;
    void OnRemove() override;
    void ResetRender(engine::SceneObject& obj) override;

    engine::SceneObject* bubble() const { return _go.get(); }
    float timeLeft() const { return _fDuration; }
    engine::Vector3 offset() const { return _vec3Offset; }

private:
    void setTalkConent(std::string content, float duration);
    void OnBubbleLoaded(engine::SceneObject& bubble);
    void initTalkContent();
    void updateHudPosition();
    void DestroyBubble();

    std::shared_ptr<HudTalkPart*> m_self;  // cleared when the part goes, so a late bubble finds no part
    engine::Ref<engine::Renderer> _entityRender;
    engine::Ref<engine::Transform> _trTarget;
    engine::Ref<engine::RectTransform> _trHud;
    float _fOffsetX = 0;
    engine::Vector3 _vec3Offset{0, 0, 0};
    engine::Ref<engine::SceneObject> _go;
    std::string _strTalkContent;
    float _fDuration = 0;
    bool _bInit = false;
    engine::Ref<engine::Camera> _cameraUI;
    engine::Ref<engine::RectTransform> _trUIRoot;
};

}  // namespace kv
