-- Plays on and on in cycles of ten seconds: a scene change, a main player and monsters spawned with their parts, a
-- cast, the monsters removed, and the server connection closed and made again.
local LongPlay = {}

local kCycleFrames = 300
local kMonsters = 4

local function Send(name, body, key)
    LuaHelper.GetEntityManager():OnMessage(Message.New(name, body, key))
end

local function Spawn(verb, key, x)
    local object = Engine.SceneObject.New("entity_" .. key)
    object.transform.position = Engine.Vector3.New(x, 0, 10)
    Send(verb, object, key)
    Send("ENTITY_ADD_ANIMATE_PART", nil, key)
    Send("ENTITY_ADD_MOVE_PART", 5, key)
    Send("ENTITY_ADD_SKILL_PART", nil, key)
    return object
end

local function Populate(cycle)
    Spawn("CREATE_MAIN_PLAYER", "1_1", 0)
    Send("ENTITY_ADD_SKILL", SkillInfo.New({ _id = 1001, _ani_name = "Slash" }), "1_1")
    for i = 1, kMonsters do Spawn("CREATE_MONSTER", "2_" .. i, i * 2) end
    Send("ENTITY_CAST_SKILL", "1001", "1_1")
    LongPlay.spawned = LongPlay.spawned + 1 + kMonsters
    if cycle % 60 == 0 then print(string.format("long play: %d cycles, %d entities spawned", cycle, LongPlay.spawned)) end
end

local function Depopulate()
    for i = 1, kMonsters do Send("REMOVE_ENTITY", nil, "2_" .. i) end
    Send("ENTITY_CAST_SKILL", "1001", "1_1")
end

local function Reconnect(mode)
    local net = LuaHelper.GetNetManager()
    net:CloseCurConnect()
    AppConst.SocketAddress = mode.login.host
    AppConst.SocketPort = mode.login.port
    net:SendConnect()
end

function LongPlay.Run(mode)
    LongPlay.spawned = 0
    LongPlay.cycles = 0
    local frame = 0
    UpdateBeat:Add(function()
        local step = frame % kCycleFrames
        if step == 0 then
            LongPlay.cycles = LongPlay.cycles + 1
            local cycle = LongPlay.cycles  -- a load may end after the next cycle has begun
            local scene = cycle % 2 == 0 and "MeadowA" or "MeadowB"
            LuaHelper.GetAssetManager():Load(20, "", scene, function() Populate(cycle) end)
            Reconnect(mode)
        elseif step == kCycleFrames / 2 then
            Depopulate()
        end
        frame = frame + 1
    end)
end

return LongPlay
