-- The meadow itself: its height map and navigation map, the scene of the ground, the sun and the props, the sky's
-- fog and light, and the music.
Meadow = {}

-- Where things stand, written by the content generator from the same map.
Meadow.layout = require("Data/Meadow")

local MAP_BUNDLE = "map/meadow"
local SCENE = 20  -- the typed loader's kinds
local AUDIO = 52

-- A hazy blue that the fog fades the far hills into; the follow camera clears to it too.
local SKY = Engine.Color.New(0.62, 0.76, 0.9, 1)

local function SetSky()
    Engine.RenderSettings.fog = true
    Engine.RenderSettings.fogColor = SKY
    Engine.RenderSettings.fogStartDistance = 16
    Engine.RenderSettings.fogEndDistance = 58
    Engine.RenderSettings.ambientLight = Engine.Color.New(0.47, 0.5, 0.58, 1)
end

local function PlayMusic()
    LuaHelper.GetAssetManager():Load(AUDIO, "audio/music", "meadow", function(clip)
        if not clip then return end
        LuaHelper.GetMusicManager():PlayBGM(clip, true, 0.5)
        print("the meadow's music plays")
    end)
end

-- Loads the maps, then the scene (which replaces whatever stood before), then calls onLoaded(). The maps come
-- first: each lets its bundle go once read, and the scene takes the ground from that bundle again.
function Meadow.Load(onLoaded)
    Util.InitHeightMapParserFromAb(MAP_BUNDLE, "meadow_height", function()
        Util.InitAStart(MAP_BUNDLE, "meadow_nav", function()
            LuaHelper.GetAssetManager():Load(SCENE, "", "meadow", function()
                SetSky()
                PlayMusic()
                print("the meadow is loaded")
                onLoaded()
            end)
        end)
    end)
end

return Meadow
