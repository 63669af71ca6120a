-- The game once the role is in: the meadow, the hero and everyone else on it. Other modules reach the world through
-- this table: World.Hero() (the hero's entity id, nil before the role is in), World.Monsters() (the monsters' entity
-- ids), World.OnReady(callback) (called once the scene and the hero are in), World.ObjectOf(id) (an entity's scene
-- object) and World.Scene (where things stand).
require("Logic/Network")
require("World/Meadow")
require("World/Hero")
require("World/Others")
require("World/Monsters")
require("World/Guard")

World = {}

-- Where things stand: the meadow's size, the hero's start, the guard's and the monsters' places ({x, y, z} each).
World.Scene = Meadow.layout

local ready = false
local readyCallbacks = {}

function World.OnReady(callback)
    if ready then
        callback()
    else
        table.insert(readyCallbacks, callback)
    end
end

-- The hero's entity id, nil before the role is in.
function World.Hero()
    return Hero.Id()
end

-- The monsters' entity ids, in the order they stand in World.Scene.monsters.
function World.Monsters()
    return Monsters.Ids()
end

-- The scene object of an entity of the world (the hero, a monster, the guard, another player), while it stands.
function World.ObjectOf(id)
    return Figures.ObjectOf(id)
end

-- Where another player stands, as the server last told it; nil for one not seen.
function World.PositionOf(name)
    return Others.PositionOf(name)
end

function World.Say(text)
    Network.Send(Protocol.CHAT, { text = text })
end

local function Ready()
    ready = true
    print("the meadow is ready")
    local callbacks = readyCallbacks
    readyCallbacks = {}
    for _, callback in ipairs(callbacks) do callback() end
end

-- The game server's answer once the role is in: the meadow loads, then the hero stands at the given place, then the
-- others join.
function World.Enter(reply)
    World.role = reply.role
    Meadow.Load(function()
        Hero.Create(reply.role, reply.position or World.Scene.spawn, function()
            Guard.Create()
            Monsters.Create()
            Others.Start()
            Ready()
        end)
    end)
end

Network.On(Protocol.CHAT, function(chat)
    print(chat.from .. ": " .. chat.text)
end)

return World
