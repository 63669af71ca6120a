-- The client's notices to the scripts (LuaInterfaceManager.OnMessage and OnMessage2), handed to the modules that
-- listen for their names. A module that set its own LuaInterfaceManager functions earlier still gets every notice.
Notices = { handlers = {} }
LuaInterfaceManager = LuaInterfaceManager or {}

-- Calls handler(data) for every notice of the name; data is nil for a one-argument notice.
function Notices.On(name, handler)
    Notices.handlers[name] = Notices.handlers[name] or {}
    table.insert(Notices.handlers[name], handler)
end

local function Deliver(name, data)
    for _, handler in ipairs(Notices.handlers[name] or {}) do handler(data) end
end

local earlierOnMessage, earlierOnMessage2 = LuaInterfaceManager.OnMessage, LuaInterfaceManager.OnMessage2

function LuaInterfaceManager.OnMessage(name, ...)
    Deliver(name, nil)
    if earlierOnMessage then return earlierOnMessage(name, ...) end
end

function LuaInterfaceManager.OnMessage2(name, data, ...)
    Deliver(name, data)
    if earlierOnMessage2 then return earlierOnMessage2(name, data, ...) end
end

return Notices
