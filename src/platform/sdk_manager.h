#pragma once

#include "engine/core/component.h"
#include "platform/channel_texts.h"
#include "platform/sdk_base.h"
#include "platform/sdk_records.h"
#include "platform/voice_service.h"
#include "script/lua_handles.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kv {

/// The single entry point of the platform services: a component on a scene object of the start-up scene. It sets
/// up the crash reports and the voice service, picks the channel adapter and forwards to it what the scripts ask
/// through the application commands; it carries the order and payment operations and wraps the voice operations
/// of the voice tool. It answers the scripts through functions of their table `SDKManager` and the notice
/// "SDK_REQUEST_ORDER_RETURN".
class SDKManager final : public engine::Component {
public:
    /// A callback for a message type from the platform side, with the parsed message as key-value texts.
    using CommonCallBack = std::function<void(const JsonTexts&)>;

    /// The component, once one was created; null before and after.
    static SDKManager* Instance();

    void OnCreate() override;
    void OnDestroy() override;

    // Forwarded to the channel adapter.
    void InitGameCenter() {}
    void InitPlatform();
    void InitCrashReport(const std::string& user, const std::string& channel);
    void LoginPlatform() { sdk->onLogin(); }
    void LoginToServer() { sdk->LoginToServer(); }
    void EnterGameSuccess();
    void LogoutPlatform() { sdk->onLogout(); }
    void ExitPlatform() { sdk->onExit(); }
    void CancelExit() { sdk->onExitCancel(); }
    void SetIP(const std::string& ip) { sdk->SetIP(ip); }
    void ShowUserCenterPlatfrom() { sdk->ShowUserCenterPlatfrom(); }
    void HandleNotComplete() { sdk->HandleNotComplete(); }
    void ClearToken() { sdk->ClearToken(); }
    void SDKCreateRole(const SDKRoleInfo& roleData) { sdk->onCreatRole(roleData); }
    void SDKRoleEnterGame(const SDKRoleInfo& roleData) { sdk->onEnterGame(roleData); }
    void SDKRoleLevelUp(const SDKRoleInfo& roleData) { sdk->onUpdateRoleInfo(roleData); }
    void SDKRoleVipUp(const std::string& lv) { sdk->SDKRoleVipUp(lv); }
    void ShowGameGMCenter() { sdk->ShowGameGMCenter(); }
    void SDKReleaseResource();
    void InitPGM() { sdk->InitPGM(); }
    bool IsSupportLogout() { return sdk->IsSupportLogout(); }
    bool IsSupportExit() { return sdk->IsSupportExit(); }
    bool IsSupportUserCenter() { return sdk->IsSupportUserCenter(); }
    int32_t GetCurrentSDKChannelID() { return sdk->GetCurrentSDKChannelID(); }
    int32_t GetCurrentSDKType() { return sdk->GetCurrentSDKType(); }
    std::string GetSDKParam(std::string_view) { return {}; }

    // Script lookups.
    std::string GetSTATID(int32_t id);
    int32_t GetShopIDByIAPID(const std::string& iap);

    // Messages from and to the platform side.
    void OnMessage(std::string_view keyValues);
    void SendMessage(const std::map<std::string, std::string>& table);
    /// Adds a callback for a message type; a second one for the same type raises kv::Error.
    void Register(const std::string& type, CommonCallBack callBack);

    // Orders and payment.
    void RequestOrder(const std::string& good_id);
    void Pay(SDKPayInfo* sdkPayInfo);
    /// Reports the completed charge and tells the scripts: SDKManager.PaySuccessCall(current order id).
    void OnPaySuccess(std::string_view OrderID);
    std::string CreateOrderID();
    void GeneratorAnalyticsOrderID();
    void ClearIOSIPA();
    void RechargeSuccess(const std::string& identifier, const std::string& json);
    void SetRechargeInfo(const std::string& identifier, const std::string& json);
    const std::string& AnalyticsOrder() const { return curAnalyticsOrder; }
    void SetAnalyticsOrder(std::string order) { curAnalyticsOrder = std::move(order); }
    void SetCurOrderId(std::string orderId) { curOrderId = std::move(orderId); }
    const std::string& CurExtensitionInfo() const { return curExtensitionInfo; }
    void SetCurExtensitionInfo(std::string info) { curExtensitionInfo = std::move(info); }
    const std::string& currentOrderId() const { return curOrderId; }

    // Voice operations of the voice tool.
    void StartVoiceRecord(std::string_view ext);
    void CancelVoiceRecord();
    void FinishVoiceRecord(VoiceService::RecordDone callback);
    void FinishVoiceRecord();
    void StopRecordResponse(const VoiceRecordResult& data);
    void TranslatingVoiceToText(std::string_view recordPath, std::string_view ext, VoiceService::SpeechDone callback);
    void TranslatingVoiceToText(std::string_view path);
    void PlayVoiceRecord(std::string_view recordPath, VoiceService::ResultDone callback);
    void PlayVoiceRecord(std::string_view recordPath);
    void UploadVoiceRecord(std::string_view path, VoiceService::UploadDone callback);
    /// The recording's file: "<persistent data folder>/test.amr".
    static std::string RecordFile();

    /// Calls the script function callback with "1", and 5 seconds later with "2" while it is still held.
    void testPlay(const std::string& url, script::LuaFunction callback);

    /// The channel adapter in use.
    SdkBase* sdk = nullptr;

private:
    void CrashReportSetup();
    void VoiceSdkSetup();
    void VoiceInit();
    void VoiceLogin();

    std::map<std::string, CommonCallBack, std::less<>> m_dicCallBack;
    bool m_bInitCrashReport = false;
    bool m_bInitPlatform = false;
    std::string curAnalyticsOrder, curOrderId, curGoodId, curExtensitionInfo;
    bool javaInterface = false;  // the platform-side SDK class was opened and is released on destruction
    std::string iosIdentifier, pupjson;
    std::unique_ptr<NoSdk> m_noSdk;
};

}  // namespace kv
