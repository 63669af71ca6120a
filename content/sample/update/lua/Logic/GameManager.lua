-- The game's entry as the resource server publishes it: the same game, one resource version later.
GameManager = {}

function GameManager.OnInitOK()
    print("GameManager.OnInitOK ran, resource version " .. AppConst.ResourcesVersion)
end

function GameManager.OnApplicationFocus(focused)
    print("GameManager.OnApplicationFocus " .. tostring(focused))
end

function GameManager.OnDestroy()
    print("GameManager.OnDestroy")
end
