-- The server connection's script side. The client calls Start once the scripts run, OnSocket for every event of
-- the connection, and Unload when it shuts down. Handlers register by command; the connect events reach the
-- handlers of Network.LOGIN_CONNECTED and Network.GAME_CONNECTED.
require("Logic/Protocol")

-- The client runs this file before the game's scripts require it; the second run keeps what the first made.
Network = Network or {}
Network.LOGIN_CONNECTED = 100001
Network.GAME_CONNECTED = 100004
Network.handlers = Network.handlers or {}

local function Manager()
    return LuaHelper.GetNetManager()
end

function Network.Start()
    Util.Log("Network.Start")
end

-- Calls func(body) for every message of the command, or func() for a connect event.
function Network.On(command, func)
    Network.handlers[command] = func
end

function Network.ConnectLogin(host, port)
    AppConst.SocketAddress = host
    AppConst.SocketPort = port
    Manager():SendConnect()
end

-- Leaves the login server for a game server.
function Network.ConnectGame(host, port)
    AppConst.SocketAddress = host
    AppConst.SocketPort = port
    Manager():SendConnetPlayerServer()
end

function Network.Send(command, body)
    local buffer = ZuravodadO.ByteBuffer.New()
    buffer:WriteShort(command)
    buffer:WriteBytes(Protocol.Encode(command, body))
    if not Manager():SendMessage(buffer) then
        Util.LogWarning("Network.Send: command " .. command .. " was not sent")
        return false
    end
    return true
end

function Network.OnSocket(eventId, buffer)
    local handler = Network.handlers[eventId]
    if not handler then return end
    if eventId == Network.LOGIN_CONNECTED or eventId == Network.GAME_CONNECTED then
        handler()
        return
    end
    local ok, body = pcall(Protocol.Decode, eventId, buffer:ReadBytes())
    if not ok then
        Util.LogError("Network.OnSocket: command " .. eventId .. " carries no valid body: " .. tostring(body))
        return
    end
    handler(body)
end

function Network.Unload()
    Network.handlers = {}
end

function Network.OnDestroy()
    Network.handlers = {}
end

return Network
