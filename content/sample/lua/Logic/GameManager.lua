-- The game's entry: the client calls OnInitOK once its resources are current and the scripts run.
require("Logic/Protocol")
require("Logic/SDKManager")
require("Logic/World")
require("UI/HudPanel")
require("Combat/Combat")

GameManager = {}

function GameManager.OnInitOK()
    print("GameManager.OnInitOK ran")
    Protocol.Load()
    Login.ShowScreen(World.Enter)
end

function GameManager.OnApplicationFocus(focused)
    Util.Log("GameManager.OnApplicationFocus " .. tostring(focused))
end

function GameManager.OnDestroy()
    print("GameManager.OnDestroy")
end
