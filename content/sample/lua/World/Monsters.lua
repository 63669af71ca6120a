-- The monsters standing about the meadow, with name plates and blood bars. They only stand and watch here; the
-- fights give them their blows (the blood bar takes "ENTITY_UPDATE_HP_BLOODBAR" with a fill from 0 to 1).
require("World/Figures")

Monsters = {}

local NAMES = { "Mossback", "Thornhide", "Puddlegrump" }
local SPEED = 2

local ids = {}

function Monsters.Ids()
    return ids
end

function Monsters.Create()
    local start = Meadow.layout.spawn
    for index, place in ipairs(Meadow.layout.monsters) do
        local key = "2_" .. index
        local at = Figures.Ground(place.x, place.z)
        Figures.Spawn({ create = "CREATE_MONSTER", key = key, folder = "monster", model = "monster", at = at,
                        facing = Figures.Facing(at, start), speed = SPEED }, function()
            Figures.AddPlate(key, "MonsterPlate", NAMES[(index - 1) % #NAMES + 1], 1.45)
            Figures.Send("ENTITY_UPDATE_HP_BLOODBAR", 1, key)
        end)
        table.insert(ids, key)
    end
end

return Monsters
