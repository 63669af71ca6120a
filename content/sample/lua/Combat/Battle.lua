-- The rules of a fight: who a skill strikes, how hard, and what a monster does when struck, falls and comes back.
-- The skill layer asks through BattleMgr as a skill's timeline runs; the blows show on the monsters' name plates.
require("Data/SkillData")

Battle = {}

local MONSTER_HEALTH = 300
local RESPAWN_SECONDS = 6
-- A blow of this much or more is a heavy one and floats a bigger number.
local HEAVY_BLOW = 120
-- The kinds of floating text (the motions of the floating-text root).
local TEXT_BLOW, TEXT_HEAVY_BLOW, TEXT_WORD = 0, 1, 2

local health = {}  -- monster id -> health left; nil for one at full health

local function Send(name, body, key)
    LuaHelper.GetEntityManager():OnMessage(Message.New(name, body, key))
end

-- The scene object of an entity of the world, while it stands.
function Battle.ObjectOf(id)
    if not id then return nil end
    local object = World.ObjectOf(id)
    if not object or Engine.IsNull(object) then return nil end
    return object
end

local function PositionOf(id)
    local object = Battle.ObjectOf(id)
    return object and object.transform.position or nil
end

local function IsAlive(id)
    return (health[id] or MONSTER_HEALTH) > 0
end

-- The living monsters within range of the hero, nearest first: their ids, objects and distances.
local function MonstersInRange(range)
    local from = PositionOf(World.Hero())
    if not from then return {} end
    local found = {}
    for _, id in ipairs(World.Monsters()) do
        local at = PositionOf(id)
        if at and IsAlive(id) then
            local distance = Engine.Vector3.Distance(from, at)
            if distance <= range then
                found[#found + 1] = { id = id, object = Battle.ObjectOf(id), distance = distance }
            end
        end
    end
    table.sort(found, function(a, b) return a.distance < b.distance end)
    return found
end

-- The nearest living monster within range, or nil.
function Battle.NearestMonster(range)
    return MonstersInRange(range)[1]
end

local function Respawn(id)
    Engine.Routine.Start(function()
        Engine.Routine.Seconds(RESPAWN_SECONDS)
        health[id] = nil
        Send("ENTITY_REALIVE", nil, id)
        Send("ENTITY_UPDATE_HP_BLOODBAR", 1, id)
        Send("ENTITY_ADD_HUD_SKILL_INFO", "Back again|" .. TEXT_WORD, id)
        print(string.format("%s is back with %d health", id, MONSTER_HEALTH))
    end)
end

-- One blow of a skill on a monster: the number over its head, its blood bar, its flinch or its fall.
function Battle.Strike(id, skill)
    if not IsAlive(id) then return end
    local left = math.max((health[id] or MONSTER_HEALTH) - skill.damage, 0)
    health[id] = left
    local kind = skill.damage >= HEAVY_BLOW and TEXT_HEAVY_BLOW or TEXT_BLOW
    Send("ENTITY_ADD_HUD_BEGIN_HIT", tostring(skill.damage) .. "|" .. kind, id)
    Send("ENTITY_UPDATE_HP_BLOODBAR", left / MONSTER_HEALTH, id)
    print(string.format("%s hits %s for %d, %d left", skill._name, id, skill.damage, left))
    if left > 0 then
        Send("ENTITY_BEING_HIT", nil, id)
        return
    end
    Send("ENTITY_DEAD", nil, id)
    print(string.format("%s falls", id))
    Respawn(id)
end

function Battle.HealthOf(id)
    return health[id] or MONSTER_HEALTH
end

-- What the skill layer calls while a timeline runs.
BattleMgr = BattleMgr or {}

-- A damage check of the caster's skill: strikes every living monster in the skill's reach and answers them with
-- how far ahead the blow lands when it strikes nobody.
function BattleMgr.SkillCallBack(kind, number, skillId, query)
    local skill = SkillData.Find(skillId)
    if not skill then return {}, 0 end
    local targets = {}
    for _, monster in ipairs(MonstersInRange(skill.range)) do
        Battle.Strike(monster.id, skill)
        targets[#targets + 1] = monster.object
    end
    return targets, math.floor(skill.range / 2)
end

-- The target of the hero's bolt: the nearest living monster in the bolt's reach.
function BattleMgr.GetPlayerCurrentTarget(number)
    local skill = SkillData.Find(Battle.casting or 0)
    local nearest = Battle.NearestMonster(skill and skill.range or 0)
    return nearest and nearest.object or nil
end

function BattleMgr.BulletHitTarget(casterId, targetId, skillId, hitClip)
    local skill = SkillData.Find(skillId)
    if skill and targetId ~= "" then Battle.Strike(targetId, skill) end
end

function BattleMgr.SkillBeginCallBack(kind, number, skillId)
    Battle.casting = skillId
end

function BattleMgr.SkillOverCallBack(kind, number, skillId)
    if Battle.casting == skillId then Battle.casting = nil end
end

return Battle
