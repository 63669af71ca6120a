-- The client's notices to the scripts (LuaInterfaceManager.OnMessage and OnMessage2), handed to the modules that
-- listen for their names, so that several modules can share the one entry the client calls.
Notices = Notices or { handlers = {} }
LuaInterfaceManager = LuaInterfaceManager or {}

-- Calls handler(data) for every notice of the name; data is nil for a one-argument notice.
function Notices.On(name, handler)
    Notices.handlers[name] = Notices.handlers[name] or {}
    table.insert(Notices.handlers[name], handler)
end

local function Deliver(name, data)
    for _, handler in ipairs(Notices.handlers[name] or {}) do handler(data) end
end

function LuaInterfaceManager.OnMessage(name)
    Deliver(name, nil)
end

function LuaInterfaceManager.OnMessage2(name, data)
    Deliver(name, data)
end

return Notices
