-- Runs each row of the test (a chunk of Lua) in a protected call and prints how it ended: "row N gave: ..." with
-- its error or its results. Then loads a scene and reports whether the managers outlived it.
local Rows = {}

function Rows.Run(mode)
    for i, row in ipairs(mode.rows) do
        local ok, result = pcall(loadstring(row))
        print(string.format("row %d gave: %s %s", i, ok and "result" or "error", tostring(result)))
    end
    LuaHelper.GetAssetManager():Load(20, "", "MeadowA", function()
        print("after a scene change the net manager is " .. tostring(LuaHelper.GetNetManager() ~= nil))
        GameManager.Quit()
    end)
end

return Rows
