-- The settings: picture quality, bloom and music. The client keeps each in the player's stored settings (quality
-- and bloom through its commands, music under its own key), so that the next start begins as this one ended.
require("UI/PanelKit")

SettingsPanel = {}

local BUNDLE = "ui/settings"
local MUSIC_OFF_KEY = "SettingCloseBackGroundMusic"  -- 1 turns the music and the scenes' ambience off
local LEVELS = { "low", "normal", "high" }  -- in the order of AppConst.RenderQuality, from 0
local CHOSEN = Engine.Color.New(0.78, 0.6, 0.3, 1)
local UNCHOSEN = Engine.Color.New(0.2, 0.22, 0.3, 1)

local root
local musicListeners = {}

local function Command(name, body)
    LuaHelper.GetInterfaceManager():OnMessage(Message.New(name, body))
end

function SettingsPanel.Quality()
    return LEVELS[AppConst.RenderQuality + 1] or "normal"
end

function SettingsPanel.BloomOn()
    return AppConst.Bloom == 1
end

function SettingsPanel.MusicOn()
    return Util.GetInt(MUSIC_OFF_KEY, 0) ~= 1
end

-- Calls callback(on) whenever the player turns the music on or off; a module that starts music later asks MusicOn.
function SettingsPanel.OnMusicChanged(callback)
    table.insert(musicListeners, callback)
end

local function ApplyMusic(on)
    local music = LuaHelper.GetMusicManager()
    if on then music:ResumeBGM() else music:PauseBGM() end
    Command("SET_BGM")
end

local function Describe()
    return string.format("quality %s, bloom %s, music %s", SettingsPanel.Quality(),
        SettingsPanel.BloomOn() and "on" or "off", SettingsPanel.MusicOn() and "on" or "off")
end

-- Puts the stored choices to work once the meadow is in; the client applied the stored bloom at its start.
function SettingsPanel.ApplyStored()
    Command("INIT_QUALITY_LEVEL")
    if not SettingsPanel.MusicOn() then ApplyMusic(false) end
    print("settings: " .. Describe())
end

local function ShowQuality()
    for _, level in ipairs(LEVELS) do
        local image = PanelKit.Find(root, "card/quality/_btn_" .. level, "Image")
        image.color = level == SettingsPanel.Quality() and CHOSEN or UNCHOSEN
    end
end

-- Wires a switch: shows the stored state, and calls onChange(isOn) when the player flips it.
local function Switch(path, isOn, onChange)
    local toggle = PanelKit.Find(root, path, "Toggle")
    local state = PanelKit.Find(root, path .. "/state", "Text")
    toggle:SetIsOnWithoutNotify(isOn)
    state.text = isOn and "ON" or "OFF"
    toggle:AddValueChanged(function(on)
        state.text = on and "ON" or "OFF"
        onChange(on)
        print("settings changed: " .. Describe())
    end)
end

local function Build(card)
    root = card
    for _, level in ipairs(LEVELS) do
        PanelKit.OnClick(root, "card/quality/_btn_" .. level, function()
            Command("SET_QUALITY_LEVEL", level)
            ShowQuality()
            print("settings changed: " .. Describe())
        end)
    end
    ShowQuality()
    Switch("card/bloom/_tgl_bloom", SettingsPanel.BloomOn(), function(on) Command("SET_BLOOM", on) end)
    Switch("card/music/_tgl_music", SettingsPanel.MusicOn(), function(on)
        Util.SetInt(MUSIC_OFF_KEY, on and 0 or 1)
        ApplyMusic(on)
        for _, listener in ipairs(musicListeners) do listener(on) end
    end)
end

PanelKit.Card(SettingsPanel, BUNDLE, { "SettingsPanel" }, Build, function() root = nil end)

return SettingsPanel
