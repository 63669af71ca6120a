/*
 * Registers AppConst with the script state as a class whose members all belong to the class
 * itself, so scripts write AppConst.UserId and need no instance. Constants get a getter only,
 * plain fields a getter and a setter, and values with rules of their own go through AppConst's
 * methods. Each accessor apart from the constants fetches the instance when it is called, so
 * registration itself touches no configuration.
 */
#include "framework/core/app_const.h"
#include "framework/core/core_bindings.h"
#include "script/state.h"

namespace kv {
namespace {

using Builder = script::ClassBuilder<AppConst>;

/// A configuration field that scripts read and write.
template <class M>
void Field(Builder& cls, const std::string& name, M AppConst::*member, std::string doc) {
    // Only the pointer to member is captured. The instance is looked up on each access, so no
    // reference to one particular AppConst is kept here. M is deduced from the member:
    // &AppConst::SocketPort makes it int32_t, so script values are read as that type, and the
    // getter returns a copy.
    cls.StaticProperty(
           name, [member] { return AppConst::Instance().*member; },
           [member](M value) { AppConst::Instance().*member = std::move(value); })
        .Doc(std::move(doc));
}

void Constant(Builder& cls, const std::string& name, std::string_view value) {
    // No setter is given, which makes the property read only. The lambda keeps just the view, so
    // the characters must outlive the binding; the compiled-in literals passed below do. ExtName,
    // for example, is documented as Always ".ab".
    cls.StaticProperty(name, [value] { return std::string(value); }).Doc("Always \"" + std::string(value) + "\".");
}

}  // namespace

void BindAppConst(script::State& state) {
    // One builder is passed by reference to the helpers, so everything below lands in the same
    // global table.
    auto cls =
        state.Global().Class<AppConst>("AppConst").Doc("The configuration, the login state and the device's facts.");
    Constant(cls, "AppName", AppConst::AppName);
    Constant(cls, "ExtName", AppConst::ExtName);
    Constant(cls, "AssetDirname", AppConst::AssetDirname);
    Constant(cls, "LuaDirName", AppConst::LuaDirName);
    Constant(cls, "VERSION_FILE_NAME", AppConst::VERSION_FILE_NAME);
    Constant(cls, "GAME_VERSION", AppConst::GAME_VERSION);
    // InitPath assigns this one too, replacing whatever a script wrote. As a plain string it reads
    // "" before that, where the optional paths further down read nil.
    Field(cls, "VOICE_RESOURCE_PATH", &AppConst::VOICE_RESOURCE_PATH, "The folder of recorded voice messages.");
    // The ids are text, so in Lua a comparison with the number 0 is false even at the start value
    // "0".
    Field(cls, "UserId", &AppConst::UserId,
          "The account's id once logged in (\"0\" before); per-user settings are stored under it.");
    Field(cls, "RoleId", &AppConst::RoleId, "The role's id (\"0\" before one is chosen).");
    Field(cls, "RoleName", &AppConst::RoleName, "The role's name.");
    Field(cls, "ServerId", &AppConst::ServerId, "The game server's id (\"0\" before one is chosen).");
    Field(cls, "ServerName", &AppConst::ServerName, "The game server's name.");
    Field(cls, "ZoneId", &AppConst::ZoneId, "The zone's id (\"0\" before one is chosen).");
    Field(cls, "ZoneName", &AppConst::ZoneName, "The zone's name.");
    Field(cls, "SocketPort", &AppConst::SocketPort, "The port the network manager connects to.");
    Field(cls, "SocketAddress", &AppConst::SocketAddress, "The address the network manager connects to.");
    Field(cls, "ServerListUrl", &AppConst::ServerListUrl, "The login server of the version record (\"host:port\").");
    Field(cls, "NoticeUrl", &AppConst::NoticeUrl, "The notice address of the version record.");
    Field(cls, "ResourcesVersion", &AppConst::ResourcesVersion, "The resource version of the version record.");
    Field(cls, "CodeVersion", &AppConst::CodeVersion, "The code version of the version record.");
    Field(cls, "AssetVersion", &AppConst::AssetVersion, "The application's version.");
    // Writing a field stores the value and nothing more; no render setting changes through this
    // property.
    Field(cls, "RenderQuality", &AppConst::RenderQuality, "The render quality level (2 unless set).");
    Field(cls, "Bloom", &AppConst::Bloom, "1 when bloom is on, as stored.");
    // A write here changes the flag alone, whereas QualityManager::SetVisibleOtherPlayer also
    // sends the interface its message.
    Field(cls, "HideOtherPlayer", &AppConst::HideOtherPlayer, "Whether other players are hidden.");
    Field(cls, "CanTestProtocol", &AppConst::CanTestProtocol,
          "Whether ByteBuffer.ReadBuffer gives the first body again, for the protocol recorder.");
    Field(cls, "OptimizationStatus", &AppConst::OptimizationStatus,
          "Whether entities out of sight are culled and scene effects trimmed.");
    // The sense is the reverse of QualityManager::SetVisibleOthersEffect: calling that with false
    // stores true here.
    Field(cls, "IsBlockOtherPlayerEffect", &AppConst::IsBlockOtherPlayerEffect,
          "Whether other players' skill effects are left out.");
    Field(cls, "ShowGM", &AppConst::ShowGM, "Whether the game master tools show; only the scripts read it.");
    Field(cls, "CanAddPlayer", &AppConst::CanAddPlayer,
          "Whether the frame rate leaves room for more players (above 10 frames a second).");
    Field(cls, "OriginScreenHeight", &AppConst::OriginScreenHeight, "The interface's design height (852 unless set).");
    Field(cls, "OriginScreenWidth", &AppConst::OriginScreenWidth, "The interface's design width (1136 unless set).");
    Field(cls, "IsSDKSupportUserCenter", &AppConst::IsSDKSupportUserCenter,
          "Whether the channel offers a user centre.");
    Field(cls, "IsSDKSupportExit", &AppConst::IsSDKSupportExit, "Whether the channel offers its own exit dialog.");
    Field(cls, "IsSDKSupportLogout", &AppConst::IsSDKSupportLogout, "Whether the channel offers a logout.");
    Field(cls, "UseYYSDK", &AppConst::UseYYSDK, "A channel switch that only the scripts read.");
    Field(cls, "RemoteDiffResourceURL", &AppConst::RemoteDiffResourceURL,
          "The channel's address of differing resources.");
    // Field cannot serve here, since the member is private and a write has to pass through
    // SetCanDebug to move the log gate as well.
    cls.StaticProperty(
           "CanDebug", [] { return AppConst::Instance().CanDebug(); },
           [](bool canDebug) { AppConst::Instance().SetCanDebug(canDebug); })
        .Doc("Whether Util.Log and the other gated log lines are written.");
    // This and IsWifi ask the device on every read, so two reads in one script can differ when the
    // connection changes. Without a setter, scripts cannot override them.
    cls.StaticProperty("NetAvailable", [] { return AppConst::Instance().NetAvailable(); })
        .Doc("Whether the device has a network.");
    cls.StaticProperty("IsWifi", [] { return AppConst::Instance().IsWifi(); }).Doc("Whether the network is Wi-Fi.");
    // The lambda's deduced return type drops the reference, so each read hands over a copy of the
    // optional, and an unset one arrives as nil. A script that kept the value from before InitPath
    // must read the property again afterwards.
    cls.StaticProperty("RESOURCES_DATA_ROOT_PATH", [] { return AppConst::Instance().RESOURCES_DATA_ROOT_PATH(); })
        .Doc("The data folder's root; nil before InitPath.");
    cls.StaticProperty("RESOURCES_DATA_BUNDLE_PATH", [] { return AppConst::Instance().RESOURCES_DATA_BUNDLE_PATH(); })
        .Doc("The folder of downloaded bundles; nil before InitPath.");
    cls.StaticProperty("STREAMING_ASSETS_PATH", [] { return AppConst::Instance().STREAMING_ASSETS_PATH(); })
        .Doc("The installed package's data folder; nil before InitPath.");
    cls.StaticProperty("STREAMING_LOADFROMfILE_PATH", [] { return AppConst::Instance().STREAMING_LOADFROMfILE_PATH(); })
        .Doc("The installed package's data folder as bundle loads read it; nil before InitPath.");
    cls.StaticProperty("RESOURCES_DATA_PATH", [] { return AppConst::Instance().RESOURCES_DATA_PATH(); })
        .Doc("The data folder; nil before InitPath.");
    // Calling it again recomputes the paths from the engine's current folders.
    cls.StaticMethod("InitPath", [] { AppConst::Instance().InitPath(); })
        .Doc("Works out the data and bundle paths; they read nil before.");
    // Addresses that are not http or https are logged and ignored; the script gets no result that
    // tells it so.
    cls.StaticMethod("OpenOutURL", [](std::string url) { AppConst::Instance().OpenOutURL(url); })
        .Doc("Opens an http or https address in the device's browser.");
    cls.StaticMethod(
           "GetAppInfoByKey",
           [](std::optional<std::string> key) {
               // An optional string does not convert to an optional view by itself, hence the
               // explicit step. The view points into key, which lives until the call returns. A
               // nil key becomes nullopt and yields "", the same answer as an unknown key.
               return AppConst::Instance().GetAppInfoByKey(key ? std::optional<std::string_view>(*key) : std::nullopt);
           })
        .Doc("A fact of the device or the channel by key (docs/script-interface.md); \"\" for another key.");
}

}  // namespace kv
