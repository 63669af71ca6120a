-- A small game of the hostile tests: what it does once the scripts run is chosen by the test (Logic/ProbeMode).
GameManager = {}

function GameManager.OnInitOK()
    if GameManager.started then return end  -- a second game manager made by a probe starts nothing
    GameManager.started = true
    print("probe game started")
    local mode = require("Logic/ProbeMode")
    require("Logic/" .. mode.script).Run(mode)
end

function GameManager.OnApplicationFocus() end
function GameManager.OnDestroy() end

-- Ends the run the way the game's own quit button does.
function GameManager.Quit()
    LuaHelper.GetInterfaceManager():OnMessage(Message.New("QUIT_GAME_SURE"))
end
