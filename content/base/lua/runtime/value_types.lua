-- Methods and arithmetic of the value types. Engine.Vector2, Vector3, Vector4, Color and Quaternion are the
-- metatables of the values the engine hands to scripts: plain tables of numbers ({x, y, z}, {r, g, b, a}), so a
-- field read costs a table lookup. Normalize changes the value itself and returns it; `normalized` is a copy.
local sqrt, acos, sin, min, max, abs = math.sqrt, math.acos, math.sin, math.min, math.max, math.abs
local rawget, setmetatable, getmetatable, type, format = rawget, setmetatable, getmetatable, type, string.format
local deg = 57.29577951308232

-- Instances look methods up in the type table, then computed properties; the type table's own statics (zero,
-- one, identity) are made fresh on each read.
local function valueType(T)
    local getters, statics = {}, {}
    T.__index = function(t, k)
        local v = rawget(T, k)
        if v ~= nil then return v end
        local g = getters[k]
        if g ~= nil then return g(t) end
        return nil
    end
    setmetatable(T, { __index = function(_, k)
        local s = statics[k]
        if s ~= nil then return s() end
        return nil
    end })
    return getters, statics
end

local function clamp01(t)
    if t < 0 then return 0 elseif t > 1 then return 1 end
    return t
end

------------------------------------------------------------------------------------------------------------ Vector3
local Vector3 = Engine.Vector3
local v3get, v3static = valueType(Vector3)
local function new3(x, y, z) return setmetatable({ x = x or 0, y = y or 0, z = z or 0 }, Vector3) end
Vector3.New = new3

function Vector3:Set(x, y, z) self.x, self.y, self.z = x or 0, y or 0, z or 0; return self end
function Vector3:Clone() return new3(self.x, self.y, self.z) end
function Vector3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function Vector3.Cross(a, b) return new3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x) end
function Vector3.SqrMagnitude(v) return v.x * v.x + v.y * v.y + v.z * v.z end
function Vector3.Magnitude(v) return sqrt(v.x * v.x + v.y * v.y + v.z * v.z) end
function Vector3.Distance(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return sqrt(dx * dx + dy * dy + dz * dz)
end
function Vector3.LerpUnclamped(a, b, t) return new3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t) end
function Vector3.Lerp(a, b, t) return Vector3.LerpUnclamped(a, b, clamp01(t)) end
function Vector3.Normalize(v)
    local m = Vector3.Magnitude(v)
    if m > 1e-5 then v.x, v.y, v.z = v.x / m, v.y / m, v.z / m else v.x, v.y, v.z = 0, 0, 0 end
    return v
end
function Vector3.Scale(a, b) return new3(a.x * b.x, a.y * b.y, a.z * b.z) end
function Vector3.Angle(a, b)
    local d = sqrt(Vector3.SqrMagnitude(a) * Vector3.SqrMagnitude(b))
    if d < 1e-15 then return 0 end
    return acos(max(-1, min(1, Vector3.Dot(a, b) / d))) * deg
end
function Vector3.MoveTowards(from, to, maxDelta)
    local dx, dy, dz = to.x - from.x, to.y - from.y, to.z - from.z
    local d = sqrt(dx * dx + dy * dy + dz * dz)
    if d <= maxDelta or d == 0 then return new3(to.x, to.y, to.z) end
    return new3(from.x + dx / d * maxDelta, from.y + dy / d * maxDelta, from.z + dz / d * maxDelta)
end
function Vector3.Max(a, b) return new3(max(a.x, b.x), max(a.y, b.y), max(a.z, b.z)) end
function Vector3.Min(a, b) return new3(min(a.x, b.x), min(a.y, b.y), min(a.z, b.z)) end

v3get.magnitude = Vector3.Magnitude
v3get.sqrMagnitude = Vector3.SqrMagnitude
v3get.normalized = function(v) return Vector3.Normalize(new3(v.x, v.y, v.z)) end
v3static.zero = function() return new3(0, 0, 0) end
v3static.one = function() return new3(1, 1, 1) end
v3static.up = function() return new3(0, 1, 0) end
v3static.down = function() return new3(0, -1, 0) end
v3static.right = function() return new3(1, 0, 0) end
v3static.left = function() return new3(-1, 0, 0) end
v3static.forward = function() return new3(0, 0, 1) end
v3static.back = function() return new3(0, 0, -1) end

Vector3.__add = function(a, b) return new3(a.x + b.x, a.y + b.y, a.z + b.z) end
Vector3.__sub = function(a, b) return new3(a.x - b.x, a.y - b.y, a.z - b.z) end
Vector3.__mul = function(a, b)
    if type(a) == "number" then return new3(a * b.x, a * b.y, a * b.z) end
    if type(b) == "number" then return new3(a.x * b, a.y * b, a.z * b) end
    return new3(a.x * b.x, a.y * b.y, a.z * b.z)
end
Vector3.__div = function(a, n) return new3(a.x / n, a.y / n, a.z / n) end
Vector3.__unm = function(a) return new3(-a.x, -a.y, -a.z) end
Vector3.__eq = function(a, b)
    local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
    return dx * dx + dy * dy + dz * dz < 1e-10
end
Vector3.__tostring = function(v) return format("(%.2f, %.2f, %.2f)", v.x, v.y, v.z) end

------------------------------------------------------------------------------------------------------------ Vector2
local Vector2 = Engine.Vector2
local v2get, v2static = valueType(Vector2)
local function new2(x, y) return setmetatable({ x = x or 0, y = y or 0 }, Vector2) end
Vector2.New = new2

function Vector2:Set(x, y) self.x, self.y = x or 0, y or 0; return self end
function Vector2:Clone() return new2(self.x, self.y) end
function Vector2.Dot(a, b) return a.x * b.x + a.y * b.y end
function Vector2.SqrMagnitude(v) return v.x * v.x + v.y * v.y end
function Vector2.Magnitude(v) return sqrt(v.x * v.x + v.y * v.y) end
function Vector2.Distance(a, b)
    local dx, dy = a.x - b.x, a.y - b.y
    return sqrt(dx * dx + dy * dy)
end
function Vector2.Lerp(a, b, t)
    t = clamp01(t)
    return new2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)
end
function Vector2.Normalize(v)
    local m = Vector2.Magnitude(v)
    if m > 1e-5 then v.x, v.y = v.x / m, v.y / m else v.x, v.y = 0, 0 end
    return v
end
function Vector2.Angle(a, b)
    local d = sqrt(Vector2.SqrMagnitude(a) * Vector2.SqrMagnitude(b))
    if d < 1e-15 then return 0 end
    return acos(max(-1, min(1, Vector2.Dot(a, b) / d))) * deg
end

v2get.magnitude = Vector2.Magnitude
v2get.sqrMagnitude = Vector2.SqrMagnitude
v2get.normalized = function(v) return Vector2.Normalize(new2(v.x, v.y)) end
v2static.zero = function() return new2(0, 0) end
v2static.one = function() return new2(1, 1) end
v2static.up = function() return new2(0, 1) end
v2static.right = function() return new2(1, 0) end

Vector2.__add = function(a, b) return new2(a.x + b.x, a.y + b.y) end
Vector2.__sub = function(a, b) return new2(a.x - b.x, a.y - b.y) end
Vector2.__mul = function(a, b)
    if type(a) == "number" then return new2(a * b.x, a * b.y) end
    if type(b) == "number" then return new2(a.x * b, a.y * b) end
    return new2(a.x * b.x, a.y * b.y)
end
Vector2.__div = function(a, n) return new2(a.x / n, a.y / n) end
Vector2.__unm = function(a) return new2(-a.x, -a.y) end
Vector2.__eq = function(a, b)
    local dx, dy = a.x - b.x, a.y - b.y
    return dx * dx + dy * dy < 1e-10
end
Vector2.__tostring = function(v) return format("(%.2f, %.2f)", v.x, v.y) end

------------------------------------------------------------------------------------------------------------ Vector4
local Vector4 = Engine.Vector4
local v4get, v4static = valueType(Vector4)
local function new4(x, y, z, w) return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 0 }, Vector4) end
Vector4.New = new4

function Vector4.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Vector4.Magnitude(v) return sqrt(Vector4.Dot(v, v)) end
function Vector4.Distance(a, b) return Vector4.Magnitude(new4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w)) end
function Vector4.Lerp(a, b, t)
    t = clamp01(t)
    return new4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
end
function Vector4.Normalize(v)
    local m = Vector4.Magnitude(v)
    if m > 1e-5 then v.x, v.y, v.z, v.w = v.x / m, v.y / m, v.z / m, v.w / m else v.x, v.y, v.z, v.w = 0, 0, 0, 0 end
    return v
end

v4get.magnitude = Vector4.Magnitude
v4get.normalized = function(v) return Vector4.Normalize(new4(v.x, v.y, v.z, v.w)) end
v4static.zero = function() return new4(0, 0, 0, 0) end
v4static.one = function() return new4(1, 1, 1, 1) end

Vector4.__add = function(a, b) return new4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
Vector4.__sub = function(a, b) return new4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
Vector4.__mul = function(a, b)
    if type(a) == "number" then a, b = b, a end
    return new4(a.x * b, a.y * b, a.z * b, a.w * b)
end
Vector4.__div = function(a, n) return new4(a.x / n, a.y / n, a.z / n, a.w / n) end
Vector4.__unm = function(a) return new4(-a.x, -a.y, -a.z, -a.w) end
Vector4.__eq = function(a, b) return Vector4.Distance(a, b) < 1e-5 end
Vector4.__tostring = function(v) return format("(%.2f, %.2f, %.2f, %.2f)", v.x, v.y, v.z, v.w) end

-------------------------------------------------------------------------------------------------------------- Color
local Color = Engine.Color
local cget, cstatic = valueType(Color)
local function newColor(r, g, b, a) return setmetatable({ r = r or 0, g = g or 0, b = b or 0, a = a or 1 }, Color) end
Color.New = newColor

function Color.Lerp(x, y, t)
    t = clamp01(t)
    return newColor(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t)
end
cget.grayscale = function(c) return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b end
cstatic.white = function() return newColor(1, 1, 1, 1) end
cstatic.black = function() return newColor(0, 0, 0, 1) end
cstatic.red = function() return newColor(1, 0, 0, 1) end
cstatic.green = function() return newColor(0, 1, 0, 1) end
cstatic.blue = function() return newColor(0, 0, 1, 1) end
cstatic.yellow = function() return newColor(1, 0.92156863, 0.015686275, 1) end
cstatic.gray = function() return newColor(0.5, 0.5, 0.5, 1) end
cstatic.clear = function() return newColor(0, 0, 0, 0) end

Color.__add = function(x, y) return newColor(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
Color.__sub = function(x, y) return newColor(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a) end
Color.__mul = function(x, y)
    if type(x) == "number" then x, y = y, x end
    if type(y) == "number" then return newColor(x.r * y, x.g * y, x.b * y, x.a * y) end
    return newColor(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end
Color.__div = function(x, n) return newColor(x.r / n, x.g / n, x.b / n, x.a / n) end
Color.__eq = function(x, y)
    return abs(x.r - y.r) < 1e-5 and abs(x.g - y.g) < 1e-5 and abs(x.b - y.b) < 1e-5 and abs(x.a - y.a) < 1e-5
end
Color.__tostring = function(c) return format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a) end

--------------------------------------------------------------------------------------------------------- Quaternion
-- Euler angles follow the engine (degrees, z then x then y): Euler and eulerAngles are native.
local Quaternion = Engine.Quaternion
local qget, qstatic = valueType(Quaternion)
local function newQ(x, y, z, w) return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 1 }, Quaternion) end
Quaternion.New = newQ

function Quaternion.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Quaternion.Normalize(q)
    local m = sqrt(Quaternion.Dot(q, q))
    if m > 1e-5 then q.x, q.y, q.z, q.w = q.x / m, q.y / m, q.z / m, q.w / m else q.x, q.y, q.z, q.w = 0, 0, 0, 1 end
    return q
end
function Quaternion.Inverse(q) return newQ(-q.x, -q.y, -q.z, q.w) end
function Quaternion.Angle(a, b)
    local d = min(abs(Quaternion.Dot(a, b)), 1)
    return d > 0.999999 and 0 or acos(d) * 2 * deg
end
function Quaternion.Lerp(a, b, t)
    t = clamp01(t)
    local s = Quaternion.Dot(a, b) < 0 and -1 or 1
    return Quaternion.Normalize(newQ(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
                                     a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t))
end
function Quaternion.Slerp(a, b, t)
    t = clamp01(t)
    local d = Quaternion.Dot(a, b)
    local s = 1
    if d < 0 then d, s = -d, -1 end
    if d > 0.9995 then return Quaternion.Lerp(a, b, t) end
    local theta = acos(d)
    local wa, wb = sin((1 - t) * theta) / sin(theta), s * sin(t * theta) / sin(theta)
    return newQ(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
end

qget.eulerAngles = function(q) return Quaternion.ToEulerAngles(q) end
qget.normalized = function(q) return Quaternion.Normalize(newQ(q.x, q.y, q.z, q.w)) end
qstatic.identity = function() return newQ(0, 0, 0, 1) end

-- A rotation times a rotation, or a rotation applied to a vector.
Quaternion.__mul = function(a, b)
    if getmetatable(b) == Quaternion then
        return newQ(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                    a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
    end
    local x, y, z = a.x * 2, a.y * 2, a.z * 2
    local xx, yy, zz, xy, xz, yz = a.x * x, a.y * y, a.z * z, a.x * y, a.x * z, a.y * z
    local wx, wy, wz = a.w * x, a.w * y, a.w * z
    return new3((1 - (yy + zz)) * b.x + (xy - wz) * b.y + (xz + wy) * b.z,
                (xy + wz) * b.x + (1 - (xx + zz)) * b.y + (yz - wx) * b.z,
                (xz - wy) * b.x + (yz + wx) * b.y + (1 - (xx + yy)) * b.z)
end
Quaternion.__eq = function(a, b) return Quaternion.Dot(a, b) > 0.999999 end
Quaternion.__tostring = function(q) return format("(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w) end
