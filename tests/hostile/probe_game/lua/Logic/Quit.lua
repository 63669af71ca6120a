-- Quits as soon as the scripts run; with a login server, first sets out for it and quits while it connects.
local Quit = {}

function Quit.Run(mode)
    if not mode.login then
        GameManager.Quit()
        return
    end
    AppConst.SocketAddress = mode.login.host
    AppConst.SocketPort = mode.login.port
    LuaHelper.GetNetManager():SendConnect()
    local function nextFrame()
        UpdateBeat:Remove(nextFrame)
        print("quitting on the login road")
        GameManager.Quit()
    end
    UpdateBeat:Add(nextFrame)
end

return Quit
