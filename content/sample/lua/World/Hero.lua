-- The hero: the main player, walked by the virtual stick and the keys, or sent along a found path by a tap on the
-- ground, and the follow camera behind it.
require("World/Figures")
require("World/Joystick")

Hero = {}

local KEY = "1_1"
local SPEED = 5  -- world units a second, on foot and along paths
local Send = Figures.Send

local id

function Hero.Id()
    return id
end

local function Say(what)
    local x, z = Figures.Where(KEY)
    if x then print(string.format("the hero %s at %.1f, %.1f", what, x, z)) end
end

-- A path arrived: its points as x|z|x|z..., or nothing when none was found.
local function OnPathFound(points)
    if not points then
        print("the hero finds no path there")
        return
    end
    local count = 0
    for _ in string.gmatch(points, "[^|]+") do count = count + 1 end
    print(string.format("the hero follows a path of %d points", math.floor(count / 2)))
end

local REACH_REASONS = { [0] = "arrives", [1] = "stops following the path", [2] = "finds no way" }

local function OnPathEnd(reason)
    Say(REACH_REASONS[reason] or "stops")
end

-- A tap on the ground, from the follow camera: walk there along a found path.
function Hero.WalkTo(point)
    if not id then return end
    print(string.format("the hero is sent to %.1f, %.1f", point.x, point.z))
    Send("ENTITY_AUTO_MOVETO", string.format("%.2f|%.2f", point.x, point.z), KEY)
end

local steering = false  -- the stick or the keys push the hero now

-- The stick or the keys were let go: stand still where the hero is. The stick reports every release of the
-- pointer, a tap on the ground too, so only a release that ends steering stops the hero.
function Hero.StopSteering()
    if not id or not steering then return end
    steering = false
    Send("MOVE_PART_STOP_MOVING", nil, KEY)
    Say("stops")
end

-- The follow camera: behind the hero and a little to its left, looking north over the meadow, high enough to see
-- the way ahead. Field of view, distance, farthest distance, height angle and angle round the hero (270 is behind
-- a hero facing north).
local VIEW = "45|10|15|30|262"

local function MakeCamera()
    local eye = Engine.SceneObject.New("MainCamera")
    eye:AddComponent("Camera")
    Send("CREATE_MAIN_CAMERA", eye)
    Send("CAMERA_SET_VIEW_PARAMETER", VIEW)
    Send("MAIN_PLAYER_ADD_AUDIO_LISTENER", nil)
end

-- Makes the hero of the role at the place the server gave, with the camera and the stick; then onReady().
function Hero.Create(role, at, onReady)
    local start = Figures.Ground(at.x or 0, at.z or 0)
    local guard = Meadow.layout.guard
    Figures.Spawn({
        create = "CREATE_MAIN_PLAYER",
        key = KEY,
        folder = "role",
        model = "hero",
        at = start,
        facing = Figures.Facing(start, guard) - 30,
        speed = SPEED,
    }, function()
        Send("ENTITY_ADD_FINDPATH_PART", { speed = SPEED, callback = OnPathEnd }, KEY)
        Send("ENTITY_COMPLETE_FINDPATH", OnPathFound, KEY)
        Figures.AddPlate(KEY, "PersonPlate", role, 1.95)
        MakeCamera()
        Joystick.Show()
        id = KEY
        Say("stands")
        onReady()
    end)
end

-- The follow camera turns a tap on the ground into this call.
EntityMgr = EntityMgr or {}
function EntityMgr.LetMainPlayerMoveTo(point)
    Hero.WalkTo(point)
end

-- The stick tells the scripts when it starts steering and when it is let go; other notices pass on.
LuaInterfaceManager = LuaInterfaceManager or {}
local passOn = LuaInterfaceManager.OnMessage
function LuaInterfaceManager.OnMessage(name, ...)
    if name == "VIRTURAL_STICK_CONTROL" then
        steering = true
        Say("is steered")
    elseif name == "VIRTURAL_STICK_CONTROL_STOP" then
        Hero.StopSteering()
    end
    if passOn then return passOn(name, ...) end
end

return Hero
