-- The road into the game: the channel login, then the login server, which lists the game servers and gives a
-- ticket, then the game server, which lets the role in.
require("Logic/Network")
require("UI/LoginPanel")

Login = {}

local account, ticket, role
local channelToken, channelId

local function Command(name)
    LuaHelper.GetInterfaceManager():OnMessage(Message.New(name))
end

-- "host:port" as the two parts; nil when the address is not of that form.
local function SplitAddress(address)
    local host, port = string.match(address or "", "^([^:]+):(%d+)$")
    return host, tonumber(port)
end

-- Shows the login screen over the update panel, closes that panel and lets the channel set itself up; onEntered
-- is called with the game server's answer once the role is in.
function Login.ShowScreen(onEntered)
    Login.onEntered = onEntered
    LoginPanel.Show(Login.Start, function()
        ZuravodadO.Tool.UITool.CloseUpdatingUI()
        Command("LOAD_LOGIN_FINISH")
    end)
end

function Login.Start(name)
    account = name
    role = name
    Command("LOGIN_TO_PLATFORM")
end

-- The channel turns away a server login that comes too soon after its last one, so the request is made again
-- until the channel answers.
local SERVER_LOGIN_TRIES, SERVER_LOGIN_WAIT = 6, 1
local channelAnswered = false

local function LoginToServer()
    channelAnswered = false
    Engine.Routine.Start(function()
        for _ = 1, SERVER_LOGIN_TRIES do
            Command("LOGIN_TO_SERVER")
            Engine.Routine.Seconds(SERVER_LOGIN_WAIT)
            if channelAnswered then return end
        end
        LoginPanel.Retry("The channel does not answer")
    end)
end

-- The channel's answer to LOGIN_TO_PLATFORM.
function Login.OnPlatformLogin(uid, token)
    Util.Log("platform login of " .. tostring(uid))
    channelToken = token
    LoginToServer()
end

-- The channel's answer to LOGIN_TO_SERVER: the token the login server is shown.
function Login.OnChannelLogin(uid, token, channel)
    if channelAnswered then return end
    channelAnswered = true
    channelToken = token or channelToken
    channelId = channel and tostring(channel) or ""
    local host, port = SplitAddress(AppConst.ServerListUrl)
    if not host then
        LoginPanel.Retry("No login server is known")
        return
    end
    Network.ConnectLogin(host, port)
end

Network.On(Network.LOGIN_CONNECTED, function()
    Network.Send(Protocol.LOGIN_REQUEST, { account = account, token = channelToken, channel = channelId })
end)

Network.On(Protocol.SERVER_LIST, function(list)
    if not list.ok or #list.servers == 0 then
        LoginPanel.Retry(list.reason ~= "" and list.reason or "No game server is open")
        return
    end
    ticket = list.ticket
    local server = list.servers[1]
    LoginPanel.SetStatus("Entering " .. server.name .. "...")
    Network.ConnectGame(server.host, server.port)
end)

Network.On(Network.GAME_CONNECTED, function()
    Network.Send(Protocol.ENTER_GAME_REQUEST, { account = account, ticket = ticket, role = role })
end)

Network.On(Protocol.ENTER_GAME_REPLY, function(reply)
    if not reply.ok then
        LoginPanel.Retry(reply.reason)
        return
    end
    local at = reply.position or {}
    print(string.format("entered the game as %s at %.1f, %.1f", reply.role, at.x or 0, at.z or 0))
    LoginPanel.Close()
    if Login.onEntered then Login.onEntered(reply) end
end)

return Login
