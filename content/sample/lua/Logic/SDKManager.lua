-- What the channel SDK calls back in the scripts.
require("Logic/Login")

SDKManager = {}

-- The channel adapter says at start-up whether a channel SDK carries the logins.
function SDKManager.UseSDK(used)
    SDKManager.usesSdk = used
end

function SDKManager.PlatformLoginFinishCall(uid, token)
    Login.OnPlatformLogin(uid, token)
end

function SDKManager.LoginCall(uid, token, channel)
    Login.OnChannelLogin(uid, token, channel)
end

return SDKManager
