-- Calls every native member the client gives its scripts, and sends every message name to every manager, with
-- hostile arguments: nil, wrong types, huge and non-finite numbers, empty and very long texts, destroyed objects.
-- Each call must end in a script error or a result: a crash or a hang ends the test. It prints one line per
-- member before calling it, so that a crash names its member, and "surface done" with its counts at the end.
local Surface = {}

-- Lua's own libraries and the runtime's Lua-written tables: not the client's members.
local kNotTheClients = {
    _G = true, _VERSION = true, assert = true, collectgarbage = true, dofile = true, error = true, gcinfo = true,
    getfenv = true, getmetatable = true, ipairs = true, load = true, loadfile = true, loadstring = true, module = true,
    newproxy = true, next = true, pairs = true, pcall = true, print = true, rawequal = true, rawget = true,
    rawlen = true, rawset = true, require = true, select = true, setfenv = true, setmetatable = true,
    tonumber = true, tostring = true, type = true, unpack = true, xpcall = true, coroutine = true, string = true,
    table = true, math = true, bit = true, lpeg = true, package = true, jit = true, arg = true,
    -- skipped by design: they end the process or act on it as a whole, whatever the arguments
    os = true, io = true, ffi = true, debug = true,
    -- the game's own scripts
    GameManager = true, Network = true,
}

-- Members skipped by name, with why: each ends the run by design.
local kEndsTheRun = { QUIT_GAME_SURE = "the quit command ends the run" }

local function IsNative(f)
    return type(f) == "function" and debug.getinfo(f, "S").what == "C"
end

-- The arguments: a list with holes, so it carries its own count.
local function HostileValues(dead, deadPart, live)
    local values = { n = 0 }
    local function add(v) values.n = values.n + 1; values[values.n] = v end
    add(nil); add(false); add(true)
    for _, number in ipairs({ 0, -1, 0.5, 2 ^ 31, -2 ^ 31 - 1, 2 ^ 53 + 1, 2 ^ 63, -2 ^ 63, 1e308, -1e308 }) do
        add(number)
    end
    add(1 / 0); add(-1 / 0); add(0 / 0)
    add(""); add("probe"); add(string.rep("\255x", 8192)); add("../../../probe"); add("{0}{99}%s%n")
    add({}); add({ 1, 2, 3 }); add({ x = 0 / 0, y = 1 / 0, z = -1 / 0, r = 1e308, g = -1 / 0, b = 0 / 0, a = 1 })
    add(function() end); add(function() error("a hostile callback") end)
    add(coroutine.create(function() end))
    add(loadstring("return 0x7fffffffffffffffLL")()); add(loadstring("return 0xffffffffffffffffULL")())
    add(dead); add(deadPart); add(live)
    return values
end

-- The argument lists made from one value: alone, repeated, after a live object and after a plain text.
local function ArgumentLists(v, live)
    return { { n = 1, v }, { n = 3, v, v, v }, { n = 2, live, v }, { n = 2, "probe", v } }
end

local Counts = { members = 0, calls = 0, errors = 0, properties = 0 }
local slow = {}

local function Call(name, f, self, args)
    local started = os.clock()
    local ok
    if self ~= nil then
        ok = pcall(f, self, unpack(args, 1, args.n))
    else
        ok = pcall(f, unpack(args, 1, args.n))
    end
    Counts.calls = Counts.calls + 1
    if not ok then Counts.errors = Counts.errors + 1 end
    if os.clock() - started > 2 then slow[#slow + 1] = name end
end

local function CallEveryWay(name, f, self, values, live)
    print("surface " .. name)
    Counts.members = Counts.members + 1
    Call(name, f, self, { n = 0 })
    for i = 1, values.n do
        for _, args in ipairs(ArgumentLists(values[i], live)) do Call(name, f, self, args) end
    end
end

-- Every table reachable from the client's globals that holds native functions; class tables among them.
local function Catalogue()
    local tables, seen = {}, {}
    local function walk(t, path, depth)
        if seen[t] or depth > 5 then return end
        seen[t] = true
        local functions = {}
        for key, value in pairs(t) do
            if type(key) == "string" then
                if IsNative(value) then
                    functions[#functions + 1] = key
                elseif type(value) == "table" then
                    walk(value, path .. "." .. key, depth + 1)
                end
            end
        end
        table.sort(functions)
        tables[#tables + 1] = { path = path, t = t, functions = functions }
    end
    local roots = {}
    for key in pairs(_G) do
        if type(key) == "string" and not kNotTheClients[key] and type(_G[key]) == "table" then roots[#roots + 1] = key end
    end
    table.sort(roots)
    for _, key in ipairs(roots) do walk(_G[key], key, 1) end
    return tables
end

-- The upvalue of a metamethod's closure that holds the class's property functions (one table, or one per class
-- of the chain).
local function PropertyNames(metamethod, upvalue)
    local names = {}
    if type(metamethod) ~= "function" then return names end
    for i = 1, 10 do
        local name, value = debug.getupvalue(metamethod, i)
        if not name then break end
        if name == upvalue and type(value) == "table" then
            local sets = type(next(value)) == "number" and value or { value }
            for _, set in ipairs(sets) do
                for key in pairs(set) do names[#names + 1] = key end
            end
        end
    end
    table.sort(names)
    return names
end

local function ProbeProperties(name, object, metatable, values)
    for _, key in ipairs(PropertyNames(metatable.__index, "getters")) do
        Counts.properties = Counts.properties + 1
        pcall(function() return object[key] end)
    end
    for _, key in ipairs(PropertyNames(metatable.__newindex, "setters")) do
        print("surface " .. name .. "." .. key .. " =")
        Counts.properties = Counts.properties + 1
        local ok, original = pcall(function() return object[key] end)
        for i = 1, values.n do
            Counts.calls = Counts.calls + 1
            if not pcall(function() object[key] = values[i] end) then Counts.errors = Counts.errors + 1 end
        end
        if ok then pcall(function() object[key] = original end) end
    end
end

-- The class table of an instance: the first of its metatable's method tables.
local function ClassTableOf(object)
    local metatable = getmetatable(object)
    if type(metatable) ~= "table" or type(metatable.__index) ~= "function" then return nil end
    for i = 1, 10 do
        local name, value = debug.getupvalue(metatable.__index, i)
        if not name then break end
        if name == "methods" then return value[1] end
    end
    return nil
end

-- Adds the instance unless one of its class is there already; its entry is found by its class table.
local function AddInstance(instances, byTable, object)
    local classTable = ClassTableOf(object)
    local entry = classTable and byTable[classTable]
    if not entry or instances.classes[classTable] then return end
    instances.classes[classTable] = true
    instances[#instances + 1] = { entry = entry, object = object }
end

-- One instance of each class that a script can make: its New with no argument or a name, or a component of the
-- probe's own objects.
local function Instances(tables, live, managers)
    local instances, byTable = { classes = {} }, {}
    for _, entry in ipairs(tables) do byTable[entry.t] = entry end
    for _, manager in ipairs(managers) do AddInstance(instances, byTable, manager.view) end
    local game = Engine.SceneObject.Find("GameManager")
    if game then AddInstance(instances, byTable, game:GetComponent("GameManager")) end
    for _, entry in ipairs(tables) do
        local name = entry.path:match("([^.]+)$")
        local made
        for _, make in ipairs({
            function() return live:AddComponent(name) end,
            function() return entry.t.New() end,
            function() return entry.t.New("probe") end,
        }) do
            local ok, object = pcall(make)
            if ok and type(object) == "userdata" then made = object; break end
        end
        if made then AddInstance(instances, byTable, made) end
    end
    -- and what their properties lead to: transforms, cameras, renderers and the rest
    for i = 1, #instances do
        local object = instances[i].object
        for _, key in ipairs(PropertyNames(getmetatable(object).__index, "getters")) do
            local ok, value = pcall(function() return object[key] end)
            if ok and type(value) == "userdata" then AddInstance(instances, byTable, value) end
        end
    end
    return instances, byTable
end

local function Managers()
    local managers = {}
    for _, getter in ipairs({ "GetResManager", "GetNetManager", "GetMusicManager", "GetHttpManager",
        "GetAssetManager", "GetEntityManager", "GetInterfaceManager" }) do
        local manager = LuaHelper[getter]()
        if manager then managers[#managers + 1] = { name = getter, view = manager } end
    end
    return managers
end

local function SendEveryName(names, values)
    local sent = 0
    for _, manager in ipairs(Managers()) do
        for _, name in ipairs(names) do
            if not kEndsTheRun[name] then
                print("surface " .. manager.name .. " " .. name)
                pcall(function() manager.view:OnMessage(Message.New(name)) end)
                for i = 1, values.n do
                    pcall(function() manager.view:OnMessage(Message.New(name, values[i])) end)
                    sent = sent + 1
                end
            end
        end
    end
    return sent
end

-- The instances made before the frame boundary, so that the objects destroyed then are gone now.
local function ProbeAll(mode, live, dead, deadPart, deadParts)
    local values = HostileValues(dead, deadPart, live)
    local tables = Catalogue()
    local instances, byTable = Instances(tables, live, Managers())
    -- the destroyed object's components: every member must refuse them
    local deadInstances = { classes = {} }
    for _, part in ipairs(deadParts) do AddInstance(deadInstances, byTable, part) end
    for _, part in ipairs(deadInstances) do instances[#instances + 1] = part end
    for _, entry in ipairs(tables) do
        for _, key in ipairs(entry.functions) do
            if not kEndsTheRun[key] then CallEveryWay(entry.path .. "." .. key, entry.t[key], nil, values, live) end
        end
        local metatable = getmetatable(entry.t)
        if metatable then ProbeProperties(entry.path, entry.t, metatable, values) end
    end
    for _, instance in ipairs(instances) do
        local path = instance.entry.path
        for _, key in ipairs(instance.entry.functions) do
            if key ~= "New" and not kEndsTheRun[key] then
                CallEveryWay(path .. ":" .. key, instance.entry.t[key], instance.object, values, live)
            end
        end
        ProbeProperties(path, instance.object, getmetatable(instance.object), values)
    end
    local sent = SendEveryName(mode.names, values)
    print(string.format("surface done: %d members, %d properties, %d calls, %d script errors, %d instances, "
        .. "%d messages, slow: %s", Counts.members, Counts.properties, Counts.calls, Counts.errors, #instances,
        sent, table.concat(slow, " ")))
end

function Surface.Run(mode)
    local live = Engine.SceneObject.New("hostile_probe")
    -- an object with a component of every type, destroyed before the calls begin
    local dead = Engine.SceneObject.New("hostile_probe_dead")
    local deadPart = dead.transform
    local deadParts = {}
    for _, entry in ipairs(Catalogue()) do
        local ok, part = pcall(function() return dead:AddComponent(entry.path:match("([^.]+)$")) end)
        if ok and type(part) == "userdata" then deadParts[#deadParts + 1] = part end
    end
    dead:Destroy()
    local function nextFrame()
        UpdateBeat:Remove(nextFrame)
        ProbeAll(mode, live, dead, deadPart, deadParts)
        GameManager.Quit()
    end
    UpdateBeat:Add(nextFrame)
end

return Surface
