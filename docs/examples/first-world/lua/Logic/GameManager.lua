-- A first world: the sample's meadow, its hero walked by the stick, the keys or a tapped path, the follow camera,
-- a monster with a name plate, and a button that casts a skill.
local cjson = require("cjson")

local MODEL, SCENE = 30, 20  -- the typed loader's kinds: a pooled model, a scene
local HERO, MONSTER = "1_1", "2_1"  -- entity ids; the prefix is the kind (1 a player, 2 a monster)
local SLASH = 101
local hero  -- the hero's scene object, once it stands

local function Send(name, body, key)
    LuaHelper.GetEntityManager():OnMessage(Message.New(name, body, key))
end

local function Ground(x, z)
    return Engine.Vector3.New(x, Util.GetTerrainHeight(x, z, 0), z)
end

-- Loads model/FOLDER/NAME.ab, stands it at x, z and makes it the entity `key` by the message `create`.
local function Spawn(create, key, folder, name, x, z, onMade)
    LuaHelper.GetAssetManager():Load(MODEL, folder, name, function(model)
        model.transform.position = Ground(x, z)
        Send(create, model, key)
        Send("ENTITY_SET_DEFAULT_ANIMATION_NAME", "idle|run|die|hit|idle", key)
        Send("ENTITY_ADD_ANIMATE_PART", true, key)
        Send("ENTITY_ADD_MOVE_PART", 5, key)  -- units a second
        Send("ENTITY_ADD_RENDER_PART", 3, key)  -- lit, cut out, casting shadows
        Send("PLAY_ANIMATION", "idle", key)
        onMade(model)
    end)
end

-- A name plate from ui/hud/hud.ab; the set-up function says which of its parts show the name and the blood.
local function AddPlate(key, name)
    Send("ENTITY_ADD_HUD_NAME", { prefabName = "MonsterPlate", entityType = "", onAddHudPartDone = function(plate)
        local text = plate.transform:Find("name"):GetComponent("Text")
        text.text = name
        return { textHudName = text, imageBloodBar = plate.transform:Find("bar_back/bar"):GetComponent("Image"),
                 vec3RelativePos = Engine.Vector3.New(0, 1.45, 0) }
    end }, key)
end

-- The follow camera: field of view, distance, farthest distance, height angle and angle round the hero.
local function MakeCamera()
    local eye = Engine.SceneObject.New("MainCamera")
    eye:AddComponent("Camera")
    Send("CREATE_MAIN_CAMERA", eye)
    Send("CAMERA_SET_VIEW_PARAMETER", "45|10|15|30|262")
end

-- The skill: its clip and a timeline of actions; a damage check at 0.3 s asks BattleMgr.SkillCallBack.
local function TeachSlash()
    Send("ENTITY_ADD_SKILL_PART", nil, HERO)
    Send("ENTITY_ADD_SKILL", SkillInfo.New({ _id = SLASH, _name = "Slash", _ani_name = "attack",
        _actions = cjson.encode({ { m_type = 0, m_fTriggerTime = 0.3, m_strData = "[]" } }) }), HERO)
end

-- The stick and the skill button, from this game's own template.
local function ShowControls()
    local resources = LuaHelper.GetResManager()
    resources:AsyncLoadAssetBundle("ui/controls", function(bundle, message)
        if not bundle then error("the controls cannot be loaded: " .. tostring(message)) end
        local layer = Engine.SceneObject.Find("UI_Root/NormalRoot")
        local controls = resources:LoadPrefab("ui/controls", "Controls"):Instantiate(layer.transform)
        Util.AddComponentByKey("UI_JoyStick", controls.transform:Find("base/knob").sceneObject, nil)
        controls.transform:Find("slash"):GetComponent("Button"):AddClick(function()
            Send("ENTITY_CAST_SKILL", tostring(SLASH), HERO)
        end)
    end)
end

GameManager = {}

function GameManager.OnInitOK()
    ZuravodadO.Tool.UITool.CloseUpdatingUI()
    Util.InitHeightMapParserFromAb("map/meadow", "meadow_height", function()
        Util.InitAStart("map/meadow", "meadow_nav", function()
            LuaHelper.GetAssetManager():Load(SCENE, "", "meadow", function()
                Spawn("CREATE_MAIN_PLAYER", HERO, "role", "hero", 20, 22, function(model)
                    hero = model
                    Send("ENTITY_ADD_FINDPATH_PART", { speed = 5 }, HERO)
                    MakeCamera()
                    TeachSlash()
                    ShowControls()
                    print("the hero stands")
                end)
                Spawn("CREATE_MONSTER", MONSTER, "monster", "monster", 24, 40, function()
                    AddPlate(MONSTER, "Mossback")
                end)
            end)
        end)
    end)
end

-- The follow camera turns a tap on the ground into this call.
EntityMgr = {}
function EntityMgr.LetMainPlayerMoveTo(point)
    print(string.format("the hero walks to %.1f, %.1f", point.x, point.z))
    Send("ENTITY_AUTO_MOVETO", string.format("%.2f|%.2f", point.x, point.z), HERO)
end

-- The stick (and the keys, which move it) tells when it starts steering and when it is let go; it also reports
-- the release of a tap on the ground, which must not stop the walk along the path.
local steering = false
LuaInterfaceManager = {}
function LuaInterfaceManager.OnMessage(name)
    if name == "VIRTURAL_STICK_CONTROL" then
        steering = true
    elseif name == "VIRTURAL_STICK_CONTROL_STOP" and steering then
        steering = false
        Send("MOVE_PART_STOP_MOVING", nil, HERO)
        print(string.format("the hero stops at %.1f, %.1f", hero.transform.position.x, hero.transform.position.z))
    end
end

-- The skill layer asks who a blow strikes; this one strikes nobody.
BattleMgr = {}
function BattleMgr.SkillBeginCallBack(kind, number, skillId) print("the hero casts Slash") end
function BattleMgr.SkillCallBack(kind, number, skillId) print("Slash strikes") return {}, 0 end
