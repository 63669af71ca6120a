-- The guard who stands a few steps from the start and greets whoever comes by, in a speech bubble over the head.
require("World/Figures")

Guard = {}

local KEY = "3_1"
local NAME = "Captain Maren"
local HEAD = "Root/Spine/Head"  -- the bone the bubble stands over
local LINES = {
    "Welcome to the meadow, traveller!",
    "欢迎来到草原！",
    "Tap the grass and you will find your way.",
    "Mind the slimes by the knoll.",
}
local SHOWN, PAUSE = 5, 2  -- seconds a line stays, and between two lines

local function Talk()
    Engine.Routine.Start(function()
        local line = 1
        while true do
            Figures.Send("ENTITY_SET_HUD_TALK_CONTENT", { content = LINES[line], duration = SHOWN, offsetY = 1.2 }, KEY)
            if line == 1 then print(NAME .. " says: " .. LINES[line]) end
            Engine.Routine.Seconds(SHOWN + PAUSE)
            line = line % #LINES + 1
        end
    end)
end

function Guard.Create()
    local place = Meadow.layout.guard
    local at = Figures.Ground(place.x, place.z)
    Figures.Spawn({ create = "CREATE_NPC", key = KEY, folder = "npc", model = "guard", at = at,
                    facing = Figures.Facing(at, Meadow.layout.spawn) }, function()
        Figures.AddPlate(KEY, "PersonPlate", NAME, 1.95)
        Figures.Send("ENTITY_ADD_HUD_TALK_PART", HEAD, KEY)
        Talk()
    end)
end

return Guard
