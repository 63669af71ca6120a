-- The game's entry as the resource server publishes it: the same game, one resource version later.
require("Logic/Protocol")
require("Logic/SDKManager")
require("Logic/World")
require("UI/HudPanel")
require("Combat/Combat")

GameManager = {}

function GameManager.OnInitOK()
    print("GameManager.OnInitOK ran, resource version " .. AppConst.ResourcesVersion)
    Protocol.Load()
    Login.ShowScreen(World.Enter)
end

function GameManager.OnApplicationFocus(focused)
    Util.Log("GameManager.OnApplicationFocus " .. tostring(focused))
end

function GameManager.OnDestroy()
    print("GameManager.OnDestroy")
end
