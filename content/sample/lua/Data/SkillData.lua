-- The hero's three skills as the skill layer reads them: each a clip and a timeline of actions, fired when the
-- clip reaches their times. Damage itself is the game's rule (Combat/Battle); the actions only say when to ask.
-- The game's own fields: the cool-down and the reach in seconds and units, the damage of a blow, and whether the
-- skill needs a target to be cast at all.
local cjson = require("cjson")

local EFFECTS = "effect/combat.ab"

-- Action and sub-action kinds of the skill layer.
local CHECK_DAMAGE, PLAY_SOUND, PLAY_EFFECT, CAMERA_SHAKE = 0, 1, 2, 3
local TIME_FREEZE, CREATE_GHOST, FOLLOW_BULLET = 5, 7, 8

local function Effect(name) return EFFECTS .. "|" .. name end

-- What a blow does where it lands: sparks, a thud and, for the heavier ones, a shake of the camera.
local function Impact(shake)
    local subs = {
        { m_type = PLAY_EFFECT, m_fDelay = 0, m_strData = Effect("hit_spark") },
        { m_type = PLAY_SOUND, m_fDelay = 0, m_strData = "sound|hit" },
    }
    if shake then subs[#subs + 1] = { m_type = CAMERA_SHAKE, m_fDelay = 0, m_strData = tostring(shake) } end
    return cjson.encode(subs)
end

-- An after-image left where the hero stands, drifting back and fading in half a second.
local function Ghost(at)
    return { m_type = CREATE_GHOST, m_fTriggerTime = at, m_strData = "0,0,-1.2", m_strData1 = "0.45",
             m_strData2 = "1,0.6,0.25,0.55" }
end

-- Camera shakes, by their place in this list (0 first): a short tremble, and a punch towards the hero.
SkillShakes = {
    { type = 0, magnitude = "0.18", duration = 0.3 },
    { type = 1, magnitude = "1.4", duration = 0.35 },
}

SkillData = {
    {
        _id = 101, _name = "Fire Bolt", _ani_name = "attack", cooldown = 2,
        damage = 90, range = 14, needsTarget = true,
        actions = {
            { m_type = PLAY_EFFECT, m_fTriggerTime = 0.12, m_fDuration = 700, m_strData = Effect("cast_flare"),
              m_strData2 = "1" },
            { m_type = PLAY_SOUND, m_fTriggerTime = 0.12, m_strData = "sound|cast" },
            -- A bolt that follows the target, 14 units a second, at chest height; it strikes with sparks.
            { m_type = FOLLOW_BULLET, m_fTriggerTime = 0.3, m_fDuration = 3000, m_strData = Effect("fire_bolt"),
              m_strData1 = Impact(nil), m_strData2 = "14", m_strData3 = "1.1" },
        },
    },
    {
        _id = 102, _name = "Whirlwind", _ani_name = "attack", cooldown = 4,
        damage = 60, range = 3.5,
        actions = {
            Ghost(0.05), Ghost(0.15), Ghost(0.25),
            { m_type = PLAY_EFFECT, m_fTriggerTime = 0.18, m_fDuration = 900, m_strData = Effect("whirl_ring") },
            { m_type = PLAY_SOUND, m_fTriggerTime = 0.18, m_strData = "sound|cast" },
            { m_type = CHECK_DAMAGE, m_fTriggerTime = 0.3, m_strData1 = "whirl", m_strData = Impact(0) },
        },
    },
    {
        _id = 103, _name = "Frost Nova", _ani_name = "attack", cooldown = 8,
        damage = 150, range = 6,
        actions = {
            { m_type = PLAY_EFFECT, m_fTriggerTime = 0.25, m_fDuration = 1500, m_strData = Effect("frost_nova") },
            { m_type = PLAY_SOUND, m_fTriggerTime = 0.25, m_strData = "sound|cast" },
            -- Time all but stops for two thirds of a second of real time as the cold strikes.
            { m_type = TIME_FREEZE, m_fTriggerTime = 0.3, m_fDuration = 650, m_strData = "0.1" },
            { m_type = CHECK_DAMAGE, m_fTriggerTime = 0.3, m_strData1 = "nova", m_strData = Impact(1) },
        },
    },
}

-- The record the skill layer takes: the table with its actions as the JSON text it reads.
function SkillData.Record(skill)
    return { _id = skill._id, _name = skill._name, _ani_name = skill._ani_name,
             _actions = cjson.encode(skill.actions) }
end

function SkillData.Find(id)
    for _, skill in ipairs(SkillData) do
        if skill._id == id then return skill end
    end
    return nil
end

return SkillData
