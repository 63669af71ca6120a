-- The other players: the game server tells where each one steps, and each walks there as an entity of its own.
require("Logic/Network")
require("World/Figures")

Others = {}

local WALK_SPEED = 2.5  -- a little faster than the server's steps, so that a player keeps up with them
local REPORT_EVERY = 10 -- steps between two lines in the log about one player

local players = {}  -- role to {key, position, steps}
local serial = 1    -- the hero is 1_1
local started = false

-- Where the player's figure has got to on its way after the server's steps.
local function Report(role, player)
    local x, z = Figures.Where(player.key)
    if x then print(string.format("%s walks on, now at %.1f, %.1f", role, x, z)) end
end

local function Appear(role, player)
    serial = serial + 1
    player.key = "1_" .. serial
    local at = Figures.Ground(player.position.x or 0, player.position.z or 0)
    Figures.Spawn({ create = "CREATE_OTHER_PLAYER", key = player.key, folder = "role", model = "wanderer", at = at,
                    speed = WALK_SPEED }, function()
        Figures.AddPlate(player.key, "PersonPlate", role, 1.95)
        player.standing = true
        print(string.format("%s appears at %.1f, %.1f", role, at.x, at.z))
    end)
end

local function Step(role, player)
    if not player.standing then return end
    local to = Figures.Ground(player.position.x or 0, player.position.z or 0)
    Figures.Send("ENTITY_MOVE_TO", to, player.key)
    player.steps = player.steps + 1
    if player.steps % REPORT_EVERY == 0 then Report(role, player) end
end

Network.On(Protocol.PLAYER_MOVE, function(move)
    local player = players[move.role]
    if not player then
        print("another player is here: " .. move.role)
        player = { steps = 0 }
        players[move.role] = player
    end
    player.position = move.position or {}
    if not started then return end
    if player.key then Step(move.role, player) else Appear(move.role, player) end
end)

-- Once the meadow stands: the players seen so far appear where they were last seen, and later steps move them.
function Others.Start()
    started = true
    for role, player in pairs(players) do Appear(role, player) end
end

-- Where another player stands, as the server last told it; nil for one not seen.
function Others.PositionOf(role)
    local player = players[role]
    return player and player.position
end

return Others
