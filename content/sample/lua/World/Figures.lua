-- What every figure of the meadow shares: a model from its bundle made an entity of the registry, with clips, a
-- body drawn by the render part and, when asked, a name plate. Each module keeps its own figures' ids.
Figures = {}

local MODEL = 30  -- the typed loader's kind of pooled models

-- The clip names of the generated figures: idle, run, death, hit and rest.
local CLIPS = "idle|run|die|hit|idle"
-- The render part's kind for the figures' material: lit, cut out, and casting the sun's shadows where the quality
-- draws them (a soft blob under the feet where it does not).
local DIFFUSE_ALPHA_TEST = 3

function Figures.Send(name, body, key)
    LuaHelper.GetEntityManager():OnMessage(Message.New(name, body, key))
end
local Send = Figures.Send

-- The point on the ground under x, z.
function Figures.Ground(x, z)
    return Engine.Vector3.New(x, Util.GetTerrainHeight(x, z, 0), z)
end

local models = {}  -- entity id to the figure's scene object

-- The scene object of a figure, while it stands; nil otherwise.
function Figures.ObjectOf(key)
    local model = models[key]
    if not model or Engine.IsNull(model) then return nil end
    return model
end

-- Where a figure stands now, as x and z; nil for one not standing.
function Figures.Where(key)
    local model = Figures.ObjectOf(key)
    if not model then return nil end
    local at = model.transform.position
    return at.x, at.z
end

-- The turn about y, in degrees, that faces from one point to another.
function Figures.Facing(from, to)
    return math.deg(math.atan2(to.x - from.x, to.z - from.z))
end

-- A name plate from the template of "ui/hud/hud" that shows a name and, on a monster's plate, a blood bar.
function Figures.AddPlate(key, template, name, height)
    Send("ENTITY_ADD_HUD_NAME", {
        prefabName = template,
        entityType = "",
        onAddHudPartDone = function(plate)
            local text = plate.transform:Find("name"):GetComponent("Text")
            text.text = name
            local bar = plate.transform:Find("bar_back/bar")
            return {
                textHudName = text,
                imageBloodBar = bar and bar:GetComponent("Image") or nil,
                vec3RelativePos = Engine.Vector3.New(0, height, 0),
            }
        end,
    }, key)
end

-- Loads the model `model` of the folder `folder` and makes it the entity `key` with the creation message `create`,
-- standing at `at` turned `facing` degrees; `speed` gives it a movement part. Calls onMade(model) once it stands.
function Figures.Spawn(figure, onMade)
    LuaHelper.GetAssetManager():Load(MODEL, figure.folder, figure.model, function(model)
        local key = figure.key
        models[key] = model
        model.transform.position = figure.at
        model.transform.eulerAngles = Engine.Vector3.New(0, figure.facing or 0, 0)
        Send(figure.create, model, key)
        Send("ENTITY_SET_DEFAULT_ANIMATION_NAME", CLIPS, key)
        Send("ENTITY_ADD_ANIMATE_PART", true, key)
        if figure.speed then Send("ENTITY_ADD_MOVE_PART", figure.speed, key) end
        Send("ENTITY_ADD_RENDER_PART", DIFFUSE_ALPHA_TEST, key)
        Send("PLAY_ANIMATION", "idle", key)
        if onMade then onMade(model) end
    end)
end

return Figures
