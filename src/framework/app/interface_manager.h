#pragma once

#include "framework/core/interface_notices.h"
#include "framework/core/message.h"
#include "framework/core/view.h"

#include <string>

namespace kv {

struct SDKRoleInfo;

/// The application command router, registered as "InterfaceManager": quality and resolution, render and effect
/// switches, the debug switch, audio-listener moves, interface-layer visibility, the full-screen movie, quitting
/// and every command to the channel SDK arrive here as named messages. It also hands notices to the scripts'
/// `LuaInterfaceManager`.
class InterfaceManager : public View, public InterfaceNotices {
public:
    static constexpr std::string_view kManagerName = ManagerName::Interface;

    /// Runs the command the message names; a name that is no command is ignored. A body of the wrong type raises
    /// kv::Error to the sender, and the command does nothing further.
    void OnMessage(const Message& message);
    void SendMessageToLua(std::string_view name) override;
    void SendMessageToLua2(std::string_view name, std::string_view data) override;

    /// Lowers the resolution of a large screen so that its longer side is 1136 pixels.
    void setResolutionLow();
    /// Back to the screen size recorded at start.
    void setDefaultResolution();

    std::string onMessageFuncName = "LuaInterfaceManager.OnMessage";
    std::string OnMessage2FuncName = "LuaInterfaceManager.OnMessage2";

private:
    void InitQualityLevel();
    void SetQualityLevel(const std::string& level);
    void SetOrderExtensionInfo(const std::string& text);
    SDKRoleInfo RoleRecord(const std::string& body, size_t fields, bool created, bool enteredGame);
    void JumpToPay(const std::string& text);
    void SetGameManagerAudioListener();
    void SetCanvasScale(float scale);
};

/// Joins the router to start-up: the manager, its script class, and the stored automatic-render and bloom settings
/// applied once the managers exist.
void RegisterInterfaceManager();

}  // namespace kv
