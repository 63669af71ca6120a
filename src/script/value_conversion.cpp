/*
 * Moves values between C++ and Lua in both directions. PushValue puts a Value on the Lua stack as
 * one slot and ToValue reads a slot back. Engine objects travel as userdata holding an id, native
 * records as userdata sharing ownership, and vectors and colors as tables marked by their
 * metatable. Both userdata kinds are entered in core.instances and in a registry table, so a
 * repeated push finds the userdata already handed out. ProtectedCall converts results through
 * ToValue, and ClassOfObject chooses the script class for an engine object.
 */
#include "base/error.h"
#include "script/state_core.h"

#include <cstring>

namespace kv::script {
namespace detail {

namespace {
constexpr const char* kVectorFields[] = {"x", "y", "z", "w"};
constexpr const char* kColorFields[] = {"r", "g", "b", "a"};

void SetNumberField(lua_State* L, const char* name, double value) {
    lua_pushnumber(L, value);
    lua_setfield(L, -2, name);
}

/// A table of `count` numeric fields with the kind's metatable.
void PushValueType(StateCore& core, lua_State* L, Value::Kind kind, const float* fields, int count,
                   const char* const* names) {
    lua_createtable(L, 0, count);
    for (int i = 0; i < count; ++i) SetNumberField(L, names[i], fields[i]);
    // The metatable is the mark of the kind: ValueTypeOf compares it on the way back, and a table
    // without it returns as a LuaTable.
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.valueTypeRefs[ValueTypeSlot(kind)]);
    lua_setmetatable(L, -2);
}

/// A field, named by the registry reference of its name, read without metamethods.
double RawNumberField(lua_State* L, int index, int nameRef, double fallback) {
    // Pushing the name shifts relative indices by one, so index must be absolute here.
    lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
    lua_rawget(L, index);
    // The type is tested first because lua_tonumber would also accept a numeric string; a field
    // holding "5" gives the fallback.
    double value = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : fallback;
    lua_pop(L, 1);
    return value;
}

void PushBoxed(StateCore& core, lua_State* L, Boxed boxed, void* recordKey) {
    void* memory = lua_newuserdata(L, sizeof(Boxed));
    auto* placed = new (memory) Boxed(std::move(boxed));
    lua_rawgeti(L, LUA_REGISTRYINDEX, placed->cls->metatableRef);
    lua_setmetatable(L, -2);
    // The slot number joins the two lookups: instances leads from an id or record to the slot, the
    // registry table from the slot to the userdata. PushKnown needs both entries.
    placed->slot = core.instances.Add(*placed, recordKey);
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.weakInstancesRef);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, static_cast<int>(placed->slot));
    lua_pop(L, 1);
}

/// Pushes the userdata already handed out for a slot; false when it has been collected.
bool PushKnown(StateCore& core, lua_State* L, int64_t slot) {
    if (slot < 0) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.weakInstancesRef);
    lua_rawgeti(L, -1, static_cast<int>(slot));
    lua_remove(L, -2);
    // A slot whose userdata is gone reads as nil; it is popped so that a false result leaves the
    // stack as it was.
    if (lua_type(L, -1) == LUA_TUSERDATA) return true;
    lua_pop(L, 1);
    return false;
}
}  // namespace

// The numbers must follow the order of the kinds array in ValueTypeOf: one indexes the references
// used for pushing, the other the metatable addresses used for reading.
int ValueTypeSlot(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Vector2: return 0;
        case Value::Kind::Vector3: return 1;
        case Value::Kind::Vector4: return 2;
        case Value::Kind::Color: return 3;
        case Value::Kind::Quaternion: return 4;
        default: return -1;
    }
}

Boxed* ToBoxed(lua_State* L, int index) {
    // The size is compared before the magic is read, since a smaller userdata from elsewhere would
    // not reach as far as that field.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Boxed)) return nullptr;
    auto* boxed = static_cast<Boxed*>(lua_touserdata(L, index));
    return boxed->magic == Boxed::kMagic ? boxed : nullptr;
}

void PushInt64(StateCore& core, lua_State* L, int64_t value) {
    // Whole numbers a double holds exactly stay numbers, so that scripts count with them and use them as table keys.
    constexpr int64_t kExact = int64_t{1} << 53;
    // Both ends are included: 9007199254740992 is pushed as a number, 9007199254740993 has no
    // exact double and is boxed.
    if (value >= -kExact && value <= kExact) {
        lua_pushnumber(L, static_cast<double>(value));
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.int64BoxRef);
    // The function receives the address of this local variable, so it has to copy the integer
    // before it returns.
    lua_pushlightuserdata(L, &value);
    lua_call(L, 1, 1);
}

int Int64Kind(StateCore& core, lua_State* L, int index) {
    if (lua_type(L, index) != kLuaTypeCData) return 0;
    // Makes a relative index absolute before anything is pushed: with five slots in use, -1
    // becomes 5. Pseudo-indices such as the registry stay as they are.
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.int64KindRef);
    lua_pushvalue(L, index);
    lua_call(L, 1, 1);
    int kind = static_cast<int>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return kind;
}

// Copies eight bytes without looking at the type, so the caller must first have a nonzero answer
// from Int64Kind.
int64_t ReadBoxedInt64(lua_State* L, int index) {
    int64_t value;
    std::memcpy(&value, lua_topointer(L, index), sizeof value);
    return value;
}

void PushObject(StateCore& core, lua_State* L, engine::Object* object, int typeId) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    if (PushKnown(core, L, core.instances.FindObject(object->id()))) return;
    Boxed boxed;
    boxed.cls = core.ClassOfObject(*object, typeId);
    boxed.core = &core;
    // The box keeps the id and no pointer to the object; ToValue looks the id up again, so a
    // userdata may outlive its object.
    boxed.id = object->id();
    PushBoxed(core, L, std::move(boxed), nullptr);
}

void PushShared(StateCore& core, lua_State* L, std::shared_ptr<void> record, const ClassInfo& cls) {
    if (!record) {
        lua_pushnil(L);
        return;
    }
    // The class id is part of the lookup because a struct and its first member can share one
    // address.
    if (PushKnown(core, L, core.instances.FindRecord(record.get(), cls.typeId))) return;
    // Taken before the move below, which leaves record empty.
    void* key = record.get();
    Boxed boxed;
    boxed.cls = &cls;
    boxed.core = &core;
    boxed.record = std::move(record);
    PushBoxed(core, L, std::move(boxed), key);
}

void PushValue(StateCore& core, lua_State* L, const Value& value) {
    using Kind = Value::Kind;
    switch (value.kind()) {
        case Kind::Nil: lua_pushnil(L); return;
        case Kind::Bool: lua_pushboolean(L, *value.Get<bool>()); return;
        case Kind::Number: lua_pushnumber(L, *value.Get<double>()); return;
        case Kind::Int64: PushInt64(core, L, *value.Get<int64_t>()); return;
        case Kind::String: {
            auto& text = *value.Get<std::string>();
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        // The fields are read as consecutive floats starting at the first member, so the order of
        // members in these structs has to match the name lists.
        case Kind::Vector2: PushValueType(core, L, value.kind(), &value.Get<Vector2>()->x, 2, kVectorFields); return;
        case Kind::Vector3: PushValueType(core, L, value.kind(), &value.Get<Vector3>()->x, 3, kVectorFields); return;
        case Kind::Vector4: PushValueType(core, L, value.kind(), &value.Get<Vector4>()->x, 4, kVectorFields); return;
        case Kind::Color: PushValueType(core, L, value.kind(), &value.Get<Color>()->r, 4, kColorFields); return;
        case Kind::Quaternion: {
            const Quaternion& q = *value.Get<Quaternion>();
            // Copied by name, so the result does not depend on how Quaternion orders its members.
            const float fields[] = {q.x, q.y, q.z, q.w};
            PushValueType(core, L, Kind::Quaternion, fields, 4, kVectorFields);
            return;
        }
        case Kind::Object: PushObject(core, L, value.Get<ObjectRef>()->get(), 0); return;
        case Kind::Native: {
            auto& native = *value.Get<NativeObject>();
            // The match is on the exact C++ type the NativeObject was made with; a record held as
            // an unregistered base type is not found.
            auto it = core.classesByType.find(native.type());
            if (it == core.classesByType.end()) throw Error("a native object of a class the scripts do not know");
            PushShared(core, L, native.pointer(), *it->second);
            return;
        }
        case Kind::Function:
        case Kind::Table: {
            auto& reference = value.kind() == Kind::Function ? value.Get<LuaFunction>()->reference()
                                                             : value.Get<LuaTable>()->reference();
            if (!reference || !reference->IsLive()) {
                lua_pushnil(L);
                return;
            }
            // A registry reference is just an integer and would name an unrelated value in another
            // state.
            if (reference->core() != &core) throw Error("a script handle of another state");
            lua_rawgeti(L, LUA_REGISTRYINDEX, reference->ref());
            return;
        }
        case Kind::List: {
            auto& list = *value.Get<ValueList>();
            lua_createtable(L, static_cast<int>(list.size()), 0);
            for (size_t i = 0; i < list.size(); ++i) {
                PushValue(core, L, list[i]);
                // C++ element 0 becomes Lua element 1. A nil element leaves a hole, so the length
                // operator may not give the list's size.
                lua_rawseti(L, -2, static_cast<int>(i + 1));
            }
            return;
        }
    }
}

/// The value-type kind of the table at index by its metatable, or Nil.
Value::Kind ValueTypeOf(StateCore& core, lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) return Value::Kind::Nil;
    static constexpr Value::Kind kinds[] = {Value::Kind::Vector2, Value::Kind::Vector3, Value::Kind::Vector4,
                                            Value::Kind::Color, Value::Kind::Quaternion};
    const void* metatable = lua_topointer(L, -1);
    lua_pop(L, 1);
    for (int i = 0; i < 5; ++i)
        if (core.valueTypeTables[i] == metatable) return kinds[i];
    return Value::Kind::Nil;
}

// Expects an absolute index, as RawNumberField does. Missing or non-numeric fields become 0,
// except a color's alpha and a quaternion's w, which become 1: a color with only r = 1 reads as
// opaque red.
Value ReadValueType(StateCore& core, lua_State* L, int index, Value::Kind kind) {
    auto field = [&](int i, double fallback) {
        const int nameRef = (kind == Value::Kind::Color ? core.colorFieldRefs : core.vectorFieldRefs)[i];
        return static_cast<float>(RawNumberField(L, index, nameRef, fallback));
    };
    switch (kind) {
        case Value::Kind::Vector2: return Vector2(field(0, 0), field(1, 0));
        case Value::Kind::Vector3: return Vector3(field(0, 0), field(1, 0), field(2, 0));
        case Value::Kind::Vector4: return Vector4(field(0, 0), field(1, 0), field(2, 0), field(3, 0));
        case Value::Kind::Color: return Color{field(0, 0), field(1, 0), field(2, 0), field(3, 1)};
        // The constructor takes w first, while the fields are numbered x, y, z, w; hence field 3
        // leads.
        case Value::Kind::Quaternion: return Quaternion(field(3, 1), field(0, 0), field(1, 0), field(2, 0));
        default: return {};
    }
}

Value ToValue(StateCore& core, lua_State* L, int index) {
    index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE: return {};
        case LUA_TBOOLEAN: return Value(lua_toboolean(L, index) != 0);
        // An int64 small enough to be pushed as a plain number comes back here as a double, so its
        // kind changes on a round trip.
        case LUA_TNUMBER: return Value(lua_tonumber(L, index));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            // The explicit length keeps zero bytes inside the string.
            return Value(std::string(text, length));
        }
        case LUA_TTABLE: {
            if (auto kind = ValueTypeOf(core, L, index); kind != Value::Kind::Nil)
                return ReadValueType(core, L, index, kind);
            return Value(LuaTable(MakeReference(core, L, index)));
        }
        case LUA_TFUNCTION: return Value(LuaFunction(MakeReference(core, L, index)));
        case LUA_TUSERDATA: {
            Boxed* boxed = ToBoxed(L, index);
            if (!boxed) return {};
            if (boxed->cls->engineObject) {
                // An object that no longer exists, or a missing table, gives a null ObjectRef: its
                // kind is Object, yet PushValue turns it into nil.
                auto* table = engine::CurrentObjectTable();
                return Value(ObjectRef(table ? table->Find(boxed->id) : nullptr));
            }
            return Value(NativeObject(boxed->record, boxed->cls->type));
        }
        default:
            if (Int64Kind(core, L, index) != 0) return Value(ReadBoxedInt64(L, index));
            return {};
    }
}

std::shared_ptr<Reference> MakeReference(StateCore& core, lua_State* L, int index) {
    // luaL_ref pops what it stores, so a copy is pushed and the caller's slot stays in place.
    lua_pushvalue(L, index);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return std::make_shared<Reference>(core.self.lock(), ref);
}

std::optional<ValueList> ProtectedCall(StateCore& core, lua_State* L, int nargs) {
    // The caller pushes handler, function and arguments in that order. With 2 arguments and the
    // top at 7, base is 3, the handler sits at 4 and the function at 5; results later start at 5,
    // which is base + 2.
    const int base = lua_gettop(L) - nargs - 2;  // below the handler
    if (lua_pcall(L, nargs, LUA_MULTRET, base + 1) != 0) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        // The text is copied before lua_settop, because Lua may collect the string once it is off
        // the stack.
        std::string full = text ? std::string(text, length) : std::string("(error object is not a string)");
        lua_settop(L, base);
        auto split = full.find("\nstack traceback:");
        if (split == std::string::npos) throw ScriptError(full, "");
        // The message ends before the line break and the trace starts after it: "boom\nstack
        // traceback:..." splits into "boom" and "stack traceback:...".
        throw ScriptError(full.substr(0, split), full.substr(split + 1));
    }
    const int results = lua_gettop(L) - base - 1;
    // No results gives nullopt, which differs from a function returning nil: that gives a list
    // with one nil Value.
    if (results <= 0) {
        lua_settop(L, base);
        return std::nullopt;
    }
    ValueList values;
    values.reserve(results);
    for (int i = 0; i < results; ++i) values.push_back(ToValue(core, L, base + 2 + i));
    lua_settop(L, base);
    return values;
}

// Leaves exactly one table on the stack, the globals table for an empty path. For "a.b" it steps
// from the globals to a, then to b, with raw access so that metamethods on the way do not run.
void PushModuleTable(lua_State* L, std::string_view path) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    while (!path.empty()) {
        auto dot = path.find('.');
        auto step = path.substr(0, dot);
        lua_pushlstring(L, step.data(), step.size());
        lua_rawget(L, -2);
        // A value that is not a table is replaced by a new one, as is a missing entry.
        if (lua_type(L, -1) != LUA_TTABLE) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, step.data(), step.size());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        lua_remove(L, -2);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
}

}  // namespace detail

const ClassInfo* StateCore::ClassOfObject(engine::Object& object, int typeId) {
    const std::type_index dynamicType = typeid(object);
    // The answer is remembered per dynamic type, so typeId has a say only while the type has no
    // cache entry.
    if (auto it = objectClassCache.find(dynamicType); it != objectClassCache.end()) return it->second;
    const ClassInfo* best = ClassById(typeId);
    for (auto& cls : classes) {
        if (!cls->engineObject || !cls->isInstance(&object)) continue;
        if (cls->type == dynamicType) {
            best = cls.get();
            break;
        }
        // A more derived class replaces the best so far; between unrelated branches the deeper one
        // wins. If B derives from A and both fit, B is chosen whichever is visited first.
        if (!best || cls->DerivesFrom(*best) || (cls->depth > best->depth && !best->DerivesFrom(*cls)))
            best = cls.get();
    }
    if (!best) throw Error("no class of the scripts fits the object '{}'", object.name());
    objectClassCache[dynamicType] = best;
    return best;
}

}  // namespace kv::script
