-- The game's entry: the client calls OnInitOK once its resources are current and the scripts run.
GameManager = {}

function GameManager.OnInitOK()
    print("GameManager.OnInitOK ran")
end

function GameManager.OnApplicationFocus(focused)
    print("GameManager.OnApplicationFocus " .. tostring(focused))
end

function GameManager.OnDestroy()
    print("GameManager.OnDestroy")
end
