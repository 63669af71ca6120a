-- The hero's fighting: once the world is in, the hero learns the three skills, the skill bar shows, and the
-- floating-text motions are placed in the scene. A skill is cast when its button is pressed and its cool-down is
-- over; the view button plays the cut scene.
require("Data/SkillData")
require("Combat/Battle")
require("Combat/SkillBar")
require("Combat/CutScene")

Combat = {}

local HUD_BUNDLE, TEXT_MOTIONS = "ui/hud/hud", "HudTextMotions"

local function Send(name, body, key)
    LuaHelper.GetEntityManager():OnMessage(Message.New(name, body, key))
end

-- The floating numbers move as the scene's floating-text root says; the game brings its own.
local function PlaceTextMotions()
    local resources = LuaHelper.GetResManager()
    resources:AsyncLoadAssetBundle(HUD_BUNDLE, function(bundle, message)
        if not bundle then
            Util.LogError("the floating-text motions cannot be loaded: " .. tostring(message))
            return
        end
        resources:LoadPrefab(HUD_BUNDLE, TEXT_MOTIONS):Instantiate()
    end)
end

local function ShakePresets()
    local presets = {}
    for i, shake in ipairs(SkillShakes) do
        presets[i] = CameraShakeData.New(shake.type, shake.magnitude, shake.duration, 0)
    end
    return presets
end

local function TeachHero(hero)
    Send("CAMERA_SHAKE_DATA_INIT", ShakePresets())
    Send("ENTITY_ADD_SKILL_PART", nil, hero)
    Send("ENTITY_ADD_GHOST_PART", nil, hero)
    for _, skill in ipairs(SkillData) do
        Send("ENTITY_ADD_SKILL", SkillInfo.New(SkillData.Record(skill)), hero)
    end
end

-- A monster this near is worth running at when a skill cannot reach it from here.
local SIGHT = 30
local APPROACH_SECONDS = 8
local approaching = nil  -- the skill the hero runs to cast

local function CastNow(skill, target)
    local hero = World.Hero()
    SkillBar.Start(skill)
    if target then Send("ENTITY_LOOKAT_TARGET", target.object, hero) end
    Send("ENTITY_CAST_SKILL", tostring(skill._id), hero)
    print("the hero casts " .. skill._name)
end

-- Runs the hero at a monster until the skill reaches it, then casts; gives up after a while.
local function Approach(skill, monster)
    approaching = skill
    local at = monster.object.transform.position
    Send("ENTITY_AUTO_MOVETO", string.format("%.2f|%.2f", at.x, at.z), World.Hero())
    print(string.format("the hero runs at %s to cast %s", monster.id, skill._name))
    Engine.Routine.Start(function()
        local started = Engine.Time.time
        local target
        repeat
            Engine.Routine.NextFrame()
            target = Battle.NearestMonster(skill.range * 0.8)
        until target or Engine.Time.time - started > APPROACH_SECONDS
        approaching = nil
        Send("ENTITY_CANCEL_AUTO_MOVETO", nil, World.Hero())
        Send("MOVE_PART_STOP_MOVING", nil, World.Hero())
        if target then CastNow(skill, target) else print("the hero cannot reach a monster") end
    end)
end

-- Casts a skill of the hero when its button is pressed: unless it cools down or the hero is busy, at once on the
-- nearest monster in reach, or after running at the nearest one in sight. A bolt needs somebody to fly at.
function Combat.Cast(skill)
    local hero = World.Hero()
    if not hero or CutScene.IsPlaying() then return false end
    local wait = SkillBar.Wait(skill)
    if wait > 0 then
        print(string.format("%s is cooling down: %.1f s left", skill._name, wait))
        return false
    end
    if Battle.casting or approaching then
        print(skill._name .. " waits: the hero is busy")
        return false
    end
    local target = Battle.NearestMonster(skill.range)
    if target then
        CastNow(skill, target)
        return true
    end
    local seen = Battle.NearestMonster(SIGHT)
    if seen then
        Approach(skill, seen)
        return true
    end
    if skill.needsTarget then
        print(skill._name .. " has no target in reach")
        return false
    end
    CastNow(skill, nil)
    return true
end

function Combat.PlayCutScene()
    local hero = World.Hero()
    if not hero or Battle.casting or approaching then return false end
    SkillBar.SetShown(false)
    return CutScene.Play(Battle.ObjectOf(hero), function() SkillBar.SetShown(true) end)
end

-- While a skill freezes time a cold veil lies over the screen.
local BARS_BUNDLE, VEIL, LAYER = "combat/skillbar", "FrostVeil", "UI_Root/NormalRoot"
local veil

local function ShowVeil(shown)
    if shown and not veil then
        local template = LuaHelper.GetResManager():LoadPrefab(BARS_BUNDLE, VEIL)
        local layer = Engine.SceneObject.Find(LAYER)
        if template then
            veil = template:Instantiate(layer and layer.transform or nil)
            veil.transform:SetAsFirstSibling()  -- under the buttons
        end
    end
    if veil then veil:SetActive(shown) end
end

local frozen = false
local function WatchTime()
    local now = Engine.Time.timeScale < 1
    if now == frozen then return end
    frozen = now
    ShowVeil(frozen)
    print(frozen and string.format("time freezes to %.2f", Engine.Time.timeScale) or "time flows again")
end

function Combat.Start()
    UpdateBeat:Add(WatchTime)
    TeachHero(World.Hero())
    PlaceTextMotions()
    SkillBar.Show(SkillData, Combat.Cast, Combat.PlayCutScene)
    print("the hero knows " .. #SkillData .. " skills")
end

-- Sounds the skill layer asks for: "BUNDLE|NAME" keys of the sound bundles, played where they happen.
local function PlaySound(bundle, name, at)
    LuaHelper.GetResManager():AsyncLoadAudioAsset("audio/" .. bundle, name, function(clip, message)
        if clip then LuaHelper.GetMusicManager():PlaySound(clip, at, 1, false) end
    end)
end

AudioManager = AudioManager or {}

function AudioManager.PlaySkillFightSound(bundle, name, at, casterId, skillId)
    PlaySound(bundle, name, at)
end

function AudioManager.PlayFightSound(bundle, name, at)
    PlaySound(bundle, name, at)
end

EntityMgr = EntityMgr or {}

-- A skill effect has appeared on an entity; nothing more to do for it.
function EntityMgr.EntitySkillEffectPlaying(id, skillId, effect) end

World.OnReady(Combat.Start)

return Combat
