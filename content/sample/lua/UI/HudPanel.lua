-- The HUD: a row of round buttons along the top right of the game, shown once the scene and the hero are in.
-- Every module hangs its own buttons on it with Hud.AddButton; the panels of the sample come first.
require("Logic/World")
require("UI/PanelKit")
require("UI/ChatPanel")
require("UI/RankingPanel")
require("UI/TipsPanel")
require("UI/SettingsPanel")
require("UI/ShopPanel")

Hud = {}

local BUNDLE = "ui/hud"
local BUTTON_PITCH = 92  -- a button and the gap to the next, in interface units

local showing = false
local row, buttonTemplate
local buttons = {}  -- {name, icon, onClick} in the order they were added
local placed = 0

local function Place(entry)
    local button = buttonTemplate:Instantiate(row.transform)
    button.name = "_btn_" .. entry.name
    button.transform.anchoredPosition = Engine.Vector2.New(-placed * BUTTON_PITCH, 0)
    placed = placed + 1
    PanelKit.SetSprite(button:GetComponent("Image"), entry.icon)
    PanelKit.Find(button, "label", "Text").text = entry.name
    button:GetComponent("Button"):AddClick(entry.onClick)
end

-- Adds a button named name (its label, and "_btn_" .. name as its object's name) showing the atlas sprite icon;
-- onClick() is called on each tap. Buttons added before the HUD is shown appear when it is, in order.
function Hud.AddButton(name, icon, onClick)
    local entry = { name = name, icon = icon, onClick = onClick }
    table.insert(buttons, entry)
    if row then Place(entry) end
end

function Hud.Show()
    if showing then return end
    showing = true
    PanelKit.LoadTemplates(BUNDLE, { "HudPanel", "HudButton" }, function(panelTemplate, button)
        local panel = PanelKit.Place(panelTemplate, PanelKit.HUD_LAYER)
        row = PanelKit.Find(panel, "_row")
        buttonTemplate = button
        for _, entry in ipairs(buttons) do Place(entry) end
        print("the HUD is up with " .. #buttons .. " buttons")
    end)
end

Hud.AddButton("Chat", "icon_chat", function() PanelKit.Toggle(ChatPanel) end)
Hud.AddButton("Ranking", "icon_ranking", function() PanelKit.Toggle(RankingPanel) end)
Hud.AddButton("Tips", "icon_tips", function() PanelKit.Toggle(TipsPanel) end)
Hud.AddButton("Settings", "icon_settings", function() PanelKit.Toggle(SettingsPanel) end)
Hud.AddButton("Shop", "icon_shop", function() PanelKit.Toggle(ShopPanel) end)

World.OnReady(function()
    Hud.Show()
    SettingsPanel.ApplyStored()
end)

return Hud
