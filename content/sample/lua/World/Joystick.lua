-- The virtual stick at the bottom left of the screen. The stick widget steers the main player by itself (a finger
-- on the left half of the screen, or the keys W, A, S, D and the arrows); this module only puts it on the screen.
Joystick = {}

local BUNDLE, TEMPLATE, LAYER = "world/joystick", "Joystick", "UI_Root/LowRoot"
local ATLAS = "ui/atlas/common"

local stick

local function Paint(transform, sprite)
    ZuravodadO.Tool.UITool.ChangeSpriteByName(sprite, ATLAS, transform:GetComponent("Image"))
end

function Joystick.Show()
    if stick then return end
    local resources = LuaHelper.GetResManager()
    resources:AsyncLoadAssetBundle(BUNDLE, function(bundle, message)
        if not bundle then
            Util.LogError("the stick cannot be loaded: " .. tostring(message))
            return
        end
        local layer = Engine.SceneObject.Find(LAYER)
        stick = resources:LoadPrefab(BUNDLE, TEMPLATE):Instantiate(layer and layer.transform or nil)
        local base = stick.transform:Find("base")
        local knob = base:Find("knob")
        Paint(base, "joystick_base")
        Paint(knob, "joystick_knob")
        Util.AddComponentByKey("UI_JoyStick", knob.sceneObject, nil)
    end)
end

return Joystick
