-- The game once the role is in: the other players the server moves, and chat.
require("Logic/Network")

World = {}

local others = {}

local readyCallbacks = {}

function World.OnReady(callback)
    table.insert(readyCallbacks, callback)
end

function World.Enter(reply)
    World.role = reply.role
    for _, callback in ipairs(readyCallbacks) do callback() end
end

function World.Say(text)
    Network.Send(Protocol.CHAT, { text = text })
end

Network.On(Protocol.PLAYER_MOVE, function(move)
    local known = others[move.role]
    others[move.role] = move.position
    if not known then print("another player is here: " .. move.role) end
end)

Network.On(Protocol.CHAT, function(chat)
    print(chat.from .. ": " .. chat.text)
end)

-- Where another player stands, as the server last told it; nil for one not seen.
function World.PositionOf(name)
    return others[name]
end

return World
