-- A list of handlers called in the order they were added. A handler added while the list is being called waits
-- for the next call; one removed while it is being called is skipped from then on.
local Event = {}
Event.__index = Event

function Event.New(name)
    return setmetatable({ name = name, handlers = {}, owners = {}, count = 0, calling = false, dirty = false }, Event)
end

local function find(self, func, owner)
    for i = 1, self.count do
        if self.handlers[i] == func and self.owners[i] == owner then return i end
    end
    return nil
end

-- Adds a function; with an owner, the function is called with the owner first.
function Event:Add(func, owner)
    if type(func) ~= "function" then error(self.name .. ":Add expects a function", 2) end
    if owner == nil then owner = false end
    if find(self, func, owner) then return end
    self.count = self.count + 1
    self.handlers[self.count] = func
    self.owners[self.count] = owner
end

function Event:Remove(func, owner)
    if owner == nil then owner = false end
    local i = find(self, func, owner)
    if not i then return end
    self.handlers[i] = false
    self.dirty = true
    if not self.calling then self:Compact() end
end

function Event:Compact()
    local handlers, owners, kept = self.handlers, self.owners, 0
    for i = 1, self.count do
        if handlers[i] then
            kept = kept + 1
            handlers[kept], owners[kept] = handlers[i], owners[i]
        end
    end
    for i = kept + 1, self.count do handlers[i], owners[i] = nil, nil end
    self.count, self.dirty = kept, false
end

function Event:Count()
    local n = 0
    for i = 1, self.count do if self.handlers[i] then n = n + 1 end end
    return n
end

-- Calls every handler with the arguments; an error stops the call and reaches the caller with its traceback.
function Event:Call(...)
    if self.dirty then self:Compact() end
    local handlers, owners, n = self.handlers, self.owners, self.count
    self.calling = true
    for i = 1, n do
        local func = handlers[i]
        if func then
            local owner = owners[i]
            if owner then func(owner, ...) else func(...) end
        end
    end
    self.calling = false
    if self.dirty then self:Compact() end
end

return Event
