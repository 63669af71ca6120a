-- What the channel SDK calls back in the scripts.
require("Logic/Login")

SDKManager = {}

function SDKManager.PlatformLoginFinishCall(uid, token)
    Login.OnPlatformLogin(uid, token)
end

function SDKManager.LoginCall(uid, token, channel)
    Login.OnChannelLogin(uid, token, channel)
end

return SDKManager
