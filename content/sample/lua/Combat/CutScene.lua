-- A short cut scene: the cut-scene camera takes over from the follow camera, sweeps along a curve round the hero
-- and over the meadow with black bars and a caption on the screen, then hands the view back.
CutScene = {}

local CAMERA_KEY = "CutSceneCamera"
-- The layer of the game's own controls (the stick, the HUD), hidden while the scene plays.
local CONTROLS = "UI_Root/LowRoot"
local BUNDLE, BARS, LAYER = "combat/skillbar", "CutSceneBars", "UI_Root/NormalRoot"
local SECONDS = 5
local playing = false

local function Send(name, body, key)
    LuaHelper.GetEntityManager():OnMessage(Message.New(name, body, key))
end

-- The camera's way, round the hero from behind and above to a low look along the meadow, as offsets from the hero.
local PATH = {
    { -2, 6, -9 }, { -8, 4, -3 }, { -7, 2.5, 5 }, { 0, 1.6, 7 }, { 6, 2.2, 4 }, { 3, 5, -6 },
}

local function PathAround(center)
    local points = {}
    for i, offset in ipairs(PATH) do
        points[i] = center + Engine.Vector3.New(offset[1], offset[2], offset[3])
    end
    return points
end

-- A camera like the follow camera: the same sky and reach.
local function MakeCamera()
    local object = Engine.SceneObject.New(CAMERA_KEY)
    local camera = object:AddComponent("Camera")
    local follow = LuaHelper.GetEntityManager().MainCamera
    local model = follow and follow:GetComponent("Camera")
    if model then
        camera.clearFlags = model.clearFlags
        camera.backgroundColor = model.backgroundColor
        camera.cullingMask = model.cullingMask
        camera.farClipPlane = model.farClipPlane
    end
    camera.fieldOfView = 50
    return object
end

local function ShowBars()
    local resources = LuaHelper.GetResManager()
    local template = resources:LoadPrefab(BUNDLE, BARS)
    if not template then return nil end
    local layer = Engine.SceneObject.Find(LAYER)
    return template:Instantiate(layer and layer.transform or nil)
end

-- Hides the controls and gives back a function that shows them again (a hidden object is found no more).
local function HideControls()
    local controls = Engine.SceneObject.Find(CONTROLS)
    if not controls then return function() end end
    controls:SetActive(false)
    return function()
        if not Engine.IsNull(controls) then controls:SetActive(true) end
    end
end

function CutScene.IsPlaying()
    return playing
end

-- Plays the scene round the hero's object; onOver() is called once the follow camera is back.
function CutScene.Play(hero, onOver)
    if playing or not hero then return false end
    playing = true
    local follow = LuaHelper.GetEntityManager().MainCamera
    local camera = MakeCamera()
    local points = PathAround(hero.transform.position)
    camera.transform.position = points[1]
    Send("MAIN_PLAYER_LOST_CONTROL")
    Send("CREATE_CG_CAMERA", camera, CAMERA_KEY)
    local bars = ShowBars()
    local showControls = HideControls()
    print("the cut scene begins")
    Engine.Routine.Start(function()
        local started = Engine.Time.time
        local look = hero.transform.position + Engine.Vector3.New(0, 1.2, 0)
        repeat
            local percent = math.min((Engine.Time.time - started) / SECONDS, 1)
            TweenEngine.PutOnPath(camera, points, percent)
            camera.transform:LookAt(look)
            Engine.Routine.NextFrame()
        until percent >= 1
        Send("CG_END")
        Send("REMOVE_ENTITY", nil, CAMERA_KEY)
        Send("MAIN_PLAYER_GET_CONTROL")
        if bars then bars:Destroy() end
        showControls()
        playing = false
        local back = LuaHelper.GetEntityManager().MainCamera == follow
        print(back and "the cut scene ends; the follow camera is back" or "the cut scene ends without the follow camera")
        if onOver then onOver() end
    end)
    return true
end

return CutScene
