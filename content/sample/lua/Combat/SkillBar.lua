-- The hero's skill buttons at the bottom right of the screen, each with its cool-down drawn over it as a
-- shrinking pie with the seconds left, and the button that starts the cut scene. From the template "SkillBar" of
-- the bundle "combat/skillbar".
SkillBar = {}

local BUNDLE, TEMPLATE, LAYER = "combat/skillbar", "SkillBar", "UI_Root/NormalRoot"

local panel
local readyAt = {}  -- skill id -> the game time when it may be cast again
local overlays = {}  -- skill id -> its cool-down object

local function Child(path)
    local child = panel.transform:Find(path)
    if not child then error("SkillBar has no " .. path) end
    return child
end

-- The seconds a skill still cools down; 0 once it may be cast.
function SkillBar.Wait(skill)
    return math.max((readyAt[skill._id] or 0) - Engine.Time.time, 0)
end

-- Starts a skill's cool-down, drawn over its button.
function SkillBar.Start(skill)
    readyAt[skill._id] = Engine.Time.time + skill.cooldown
    local overlay = overlays[skill._id]
    if overlay then
        Util.StartCDAnimate(1, 0, skill.cooldown, overlay, function()
            print(skill._name .. " is ready")
        end)
    end
end

-- Builds the bar; onSkill(skill) is called when a skill's button is pressed, onView() for the view button.
function SkillBar.Show(skills, onSkill, onView)
    if panel then return end
    local resources = LuaHelper.GetResManager()
    resources:AsyncLoadAssetBundle(BUNDLE, function(bundle, message)
        if not bundle then
            Util.LogError("the skill bar cannot be loaded: " .. tostring(message))
            return
        end
        local layer = Engine.SceneObject.Find(LAYER)
        panel = resources:LoadPrefab(BUNDLE, TEMPLATE):Instantiate(layer and layer.transform or nil)
        for index, skill in ipairs(skills) do
            local button = Child("_btn_skill" .. index)
            overlays[skill._id] = button:Find("cd").sceneObject
            button:GetComponent("Button"):AddClick(function() onSkill(skill) end)
        end
        Child("_btn_view"):GetComponent("Button"):AddClick(onView)
    end)
end

-- Hidden while a cut scene plays.
function SkillBar.SetShown(shown)
    if panel then panel:SetActive(shown) end
end

return SkillBar
