-- What the sample's panels share: a template loaded from its bundle onto a layer of the interface, its parts found
-- by path, sprites of the common atlas, and the rule that one panel is open over the game at a time.
PanelKit = {}

PanelKit.ATLAS = "ui/atlas/common"
PanelKit.HUD_LAYER = "UI_Root/LowRoot"
PanelKit.PANEL_LAYER = "UI_Root/NormalRoot"

local openPanel  -- the module of the panel open now

-- Loads the bundle, then calls onLoaded(template) for each template name given, in order.
function PanelKit.LoadTemplates(bundle, names, onLoaded)
    local resources = LuaHelper.GetResManager()
    resources:AsyncLoadAssetBundle(bundle, function(loaded, message)
        if not loaded then
            Util.LogError("the bundle " .. bundle .. " cannot be loaded: " .. tostring(message))
            return
        end
        local templates = {}
        for i, name in ipairs(names) do templates[i] = resources:LoadPrefab(bundle, name) end
        onLoaded(unpack(templates))
    end)
end

-- A copy of the template under the layer (a path under UI_Root).
function PanelKit.Place(template, layerPath)
    local layer = Engine.SceneObject.Find(layerPath)
    return template:Instantiate(layer and layer.transform or nil)
end

-- The component of the child at path below root; an error names what is missing.
function PanelKit.Find(root, path, componentType)
    local child = root.transform:Find(path)
    if not child then error(root.name .. " has no " .. path) end
    if not componentType then return child.sceneObject end
    local component = child:GetComponent(componentType)
    if not component then error(root.name .. "/" .. path .. " has no " .. componentType) end
    return component
end

function PanelKit.SetSprite(image, spriteName)
    ZuravodadO.Tool.UITool.ChangeSpriteByName(spriteName, PanelKit.ATLAS, image)
end

function PanelKit.OnClick(root, path, onClick)
    PanelKit.Find(root, path, "Button"):AddClick(onClick)
end

-- Opens a panel module (a table with Open and Close), closing the one open before; the open one stays as it is.
function PanelKit.Open(panel)
    if openPanel == panel then return end
    local was = openPanel
    openPanel = panel
    if was then was.Close() end
    panel.Open()
end

-- What a HUD button does: opens its panel, or closes it when it is open.
function PanelKit.Toggle(panel)
    if openPanel ~= panel then return PanelKit.Open(panel) end
    openPanel = nil
    panel.Close()
end

-- Makes panel.Open and panel.Close for a panel shown as a card: Open loads the bundle's templates (the card's first),
-- places the card on the panel layer with its close button wired and calls onBuilt(card, other templates...);
-- Close destroys the card and calls onClosed(). Nothing is built for a panel closed while its bundle loaded.
function PanelKit.Card(panel, bundle, names, onBuilt, onClosed)
    local card
    function panel.Open()
        PanelKit.LoadTemplates(bundle, names, function(template, ...)
            if not PanelKit.IsOpen(panel) or card then return end
            card = PanelKit.Place(template, PanelKit.PANEL_LAYER)
            PanelKit.OnClick(card, "card/_btn_close", function() PanelKit.Toggle(panel) end)
            onBuilt(card, ...)
            print(names[1] .. " opened")
        end)
    end
    function panel.Close()
        if card then card:Destroy() end
        card = nil
        if onClosed then onClosed() end
    end
end

function PanelKit.IsOpen(panel)
    return openPanel == panel
end

return PanelKit
