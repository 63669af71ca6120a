#include "framework/core/app_const.h"
#include "framework/core/core_bindings.h"
#include "script/state.h"

namespace kv {
namespace {

using Builder = script::ClassBuilder<AppConst>;

/// A configuration field that scripts read and write.
template <class M>
void Field(Builder& cls, const std::string& name, M AppConst::*member) {
    cls.StaticProperty(
        name, [member] { return AppConst::Instance().*member; },
        [member](M value) { AppConst::Instance().*member = std::move(value); });
}

void Constant(Builder& cls, const std::string& name, std::string_view value) {
    cls.StaticProperty(name, [value] { return std::string(value); });
}

}  // namespace

void BindAppConst(script::State& state) {
    auto cls =
        state.Global().Class<AppConst>("AppConst").Doc("The configuration, the login state and the device's facts.");
    Constant(cls, "AppName", AppConst::AppName);
    Constant(cls, "ExtName", AppConst::ExtName);
    Constant(cls, "AssetDirname", AppConst::AssetDirname);
    Constant(cls, "LuaDirName", AppConst::LuaDirName);
    Constant(cls, "VERSION_FILE_NAME", AppConst::VERSION_FILE_NAME);
    Constant(cls, "GAME_VERSION", AppConst::GAME_VERSION);
    Field(cls, "VOICE_RESOURCE_PATH", &AppConst::VOICE_RESOURCE_PATH);
    Field(cls, "UserId", &AppConst::UserId);
    Field(cls, "RoleId", &AppConst::RoleId);
    Field(cls, "RoleName", &AppConst::RoleName);
    Field(cls, "ServerId", &AppConst::ServerId);
    Field(cls, "ServerName", &AppConst::ServerName);
    Field(cls, "ZoneId", &AppConst::ZoneId);
    Field(cls, "ZoneName", &AppConst::ZoneName);
    Field(cls, "SocketPort", &AppConst::SocketPort);
    Field(cls, "SocketAddress", &AppConst::SocketAddress);
    Field(cls, "ServerListUrl", &AppConst::ServerListUrl);
    Field(cls, "NoticeUrl", &AppConst::NoticeUrl);
    Field(cls, "ResourcesVersion", &AppConst::ResourcesVersion);
    Field(cls, "CodeVersion", &AppConst::CodeVersion);
    Field(cls, "AssetVersion", &AppConst::AssetVersion);
    Field(cls, "RenderQuality", &AppConst::RenderQuality);
    Field(cls, "Bloom", &AppConst::Bloom);
    Field(cls, "HideOtherPlayer", &AppConst::HideOtherPlayer);
    Field(cls, "CanTestProtocol", &AppConst::CanTestProtocol);
    Field(cls, "OptimizationStatus", &AppConst::OptimizationStatus);
    Field(cls, "IsBlockOtherPlayerEffect", &AppConst::IsBlockOtherPlayerEffect);
    Field(cls, "ShowGM", &AppConst::ShowGM);
    Field(cls, "CanAddPlayer", &AppConst::CanAddPlayer);
    Field(cls, "OriginScreenHeight", &AppConst::OriginScreenHeight);
    Field(cls, "OriginScreenWidth", &AppConst::OriginScreenWidth);
    Field(cls, "IsSDKSupportUserCenter", &AppConst::IsSDKSupportUserCenter);
    Field(cls, "IsSDKSupportExit", &AppConst::IsSDKSupportExit);
    Field(cls, "IsSDKSupportLogout", &AppConst::IsSDKSupportLogout);
    Field(cls, "UseYYSDK", &AppConst::UseYYSDK);
    Field(cls, "RemoteDiffResourceURL", &AppConst::RemoteDiffResourceURL);
    cls.StaticProperty(
        "CanDebug", [] { return AppConst::Instance().CanDebug(); },
        [](bool canDebug) { AppConst::Instance().SetCanDebug(canDebug); });
    cls.StaticProperty("NetAvailable", [] { return AppConst::Instance().NetAvailable(); })
        .Doc("Whether the device has a network.");
    cls.StaticProperty("IsWifi", [] { return AppConst::Instance().IsWifi(); }).Doc("Whether the network is Wi-Fi.");
    cls.StaticProperty("RESOURCES_DATA_ROOT_PATH", [] { return AppConst::Instance().RESOURCES_DATA_ROOT_PATH(); });
    cls.StaticProperty("RESOURCES_DATA_BUNDLE_PATH", [] { return AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH(); });
    cls.StaticProperty("STREAMING_ASSETS_PATH", [] { return AppConst::Instance().STREAMING_ASSETS_PATH(); });
    cls.StaticProperty("STREAMING_LOADFROMfILE_PATH",
                       [] { return AppConst::Instance().STREAMING_LOADFROMfILE_PATH(); });
    cls.StaticProperty("RESOURCES_DATA_PATH", [] { return AppConst::Instance().RESOURCES_DATA_PATH(); });
    cls.StaticMethod("InitPath", [] { AppConst::Instance().InitPath(); })
        .Doc("Works out the data and bundle paths; they read nil before.");
    cls.StaticMethod("OpenOutURL", [](std::string url) { AppConst::Instance().OpenOutURL(url); })
        .Doc("Opens an http or https address in the device's browser.");
    cls.StaticMethod(
           "GetAppInfoByKey",
           [](std::optional<std::string> key) {
               return AppConst::Instance().GetAppInfoByKey(key ? std::optional<std::string_view>(*key) : std::nullopt);
           })
        .Doc("A fact of the device or the channel by key (docs/script-interface.md); \"\" for another key.");
}

}  // namespace kv
