/*
 * Applies each quality switch where it takes effect: fog and skin weights in the render system,
 * the other-player flags in AppConst, the weather choice in the stored settings, the loading delay
 * in the asset manager. Other-player and weather changes are also announced to the interface
 * scripts when an InterfaceNotices exists. The scene effects object is the one thing held between
 * calls, so hiding has to come before showing can do anything.
 */
#include "framework/app/quality_manager.h"

#include "assets/asset_manager.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "framework/core/app_const.h"
#include "framework/core/facade.h"
#include "framework/core/interface_notices.h"
#include "framework/core/util_settings.h"

namespace kv {
namespace {

constexpr std::string_view kShowWeather = "SETTING_SHOW_WEATHER";

}  // namespace

QualityManager& QualityManager::Instance() { return engine::Engine::Current().Service<QualityManager>(); }

void QualityManager::SetVisibleFog(bool visible) {
    auto& settings = engine::RenderSystem::Get().settings();
    if (settings.fog != visible) settings.fog = visible;
}

void QualityManager::SetVisibleOtherPlayer(bool visible) {
    AppConst::Instance().HideOtherPlayer = !visible;
    // The message carries the hidden state, like HideOtherPlayer: hiding sends "1", showing "0".
    // The flag is set first, so a receiver that reads it finds the new value.
    if (auto* notices = InterfaceNotices::Find())
        notices->SendMessageToLua2("SET_VISIBLE_OTHER_PLAYER", visible ? "0" : "1");
}

void QualityManager::SetVisibleOthersEffect(bool visible) { AppConst::Instance().IsBlockOtherPlayerEffect = !visible; }

void QualityManager::SetVisibleWeather(bool visible) {
    // A setting never stored reads as 1, so asking for visible weather on fresh settings returns
    // here with no write and no message.
    if (visible == (Util::GetInt(kShowWeather, 1) == 1)) return;
    Util::SetInt(kShowWeather, visible ? 1 : 0);
    if (auto* notices = InterfaceNotices::Find()) notices->SendMessageToLua("SET_SCREEN_WEATHER_STATUS");
}

void QualityManager::SetSceneEffectVisible(bool visible) {
    auto* effects = cacheEffectObj.get();
    // Showing never searches; it only reactivates an object that an earlier hide cached.
    if (visible) {
        if (effects && !effects->activeSelf()) effects->SetActive(true);
        return;
    }
    if (!effects) {
        // A scene change destroys the effects object: look for the new scene's each time until one is found.
        effects = engine::SceneObject::Find("SceneRoot/texiao");
        if (!effects) effects = engine::SceneObject::Find("SceneRoot/effect");
        cacheEffectObj = engine::Ref<engine::SceneObject>(effects);
    }
    if (effects && effects->activeSelf()) effects->SetActive(false);
}

void QualityManager::SetAniamteBlendWeight(int count) {
    engine::RenderSystem::Get().quality().skinWeights =
        count == 4 ? engine::SkinWeights::FourBones : engine::SkinWeights::TwoBones;
}

void QualityManager::SetDelayLoadFrameCount(int delay) {
    // Without an asset manager the delay is dropped, not kept for later.
    if (auto* assets = AppFacade::Instance().GetManager<AssetManager>(ManagerName::Asset))
        assets->WaitForFrameCount = delay;
}

}  // namespace kv
