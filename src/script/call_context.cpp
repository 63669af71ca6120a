/*
 * Moves values between Lua stack slots and C++ for the bindings. The Is tests answer whether a
 * slot fits, the To conversions raise an ArgumentError naming the member when it does not, and the
 * Push calls leave results on the stack. Engine objects are boxed by id and looked up in the
 * current object table at each use, which is how a destroyed one is noticed; other classes are
 * boxed with a shared record. Arrays are read by PushElement, a conversion and Pop, and built by
 * NewArray, a push and SetElement.
 */
#include "script/call_context.h"

#include "base/number_cast.h"
#include "script/state_core.h"

#include <cmath>

namespace kv::script {

// A missing argument counts as nil here, so the conversions that start with this test treat both
// alike.
bool CallContext::IsNil(int index) const { return lua_isnoneornil(m_L, index); }
bool CallContext::IsBool(int index) const { return lua_type(m_L, index) == LUA_TBOOLEAN; }
bool CallContext::IsNumber(int index) const { return lua_type(m_L, index) == LUA_TNUMBER; }
bool CallContext::IsInteger(int index) const {
    return lua_type(m_L, index) == LUA_TNUMBER || detail::Int64Kind(m_core, m_L, index) != 0;
}
// Stricter than ToStringView, which also takes numbers: 5 fails this test yet converts to "5".
bool CallContext::IsString(int index) const { return lua_type(m_L, index) == LUA_TSTRING; }
// Elements are not looked at here; ToBytes checks them one by one.
bool CallContext::IsBytes(int index) const { return IsString(index) || IsTable(index); }
bool CallContext::IsTable(int index) const { return lua_type(m_L, index) == LUA_TTABLE; }
bool CallContext::IsFunction(int index) const { return lua_type(m_L, index) == LUA_TFUNCTION; }

bool CallContext::IsValueType(int index, Value::Kind kind) const {
    if (!IsTable(index)) return false;
    auto found = detail::ValueTypeOf(m_core, m_L, index);
    if (found == kind) return true;
    // Nil means the table is not a known value type, so only then are its fields tried. A Vector3
    // is therefore refused as a Vector2 although it has an x.
    if (found != Value::Kind::Nil) return false;
    // A plain table with the leading fields counts too: {x = 1, y = 2}.
    lua_getfield(m_L, index, kind == Value::Kind::Color ? "r" : "x");
    // Only the leading field is tested, so {x = 1} also passes as a Vector3.
    bool fits = lua_type(m_L, -1) == LUA_TNUMBER;
    lua_pop(m_L, 1);
    return fits;
}

bool CallContext::IsInstance(int index, int typeId) const {
    Boxed* boxed = detail::ToBoxed(m_L, index);
    const ClassInfo* target = m_core.ClassById(typeId);
    if (!boxed || !target) return false;
    if (boxed->cls == target || boxed->cls->DerivesFrom(*target)) return true;
    // The box's class may be a base of what the object really is, so for engine classes the live
    // object is asked as well. Records have no such test, and their declared bases have already
    // settled it.
    if (!boxed->cls->engineObject || !target->engineObject) return false;
    auto* table = engine::CurrentObjectTable();
    engine::Object* object = table ? table->Find(boxed->id) : nullptr;
    return !object || target->isInstance(object);  // a destroyed object is reported when it is read
}

static const char* TypeName(lua_State* L, int index) {
    if (lua_type(L, index) == detail::kLuaTypeCData) return "cdata";
    if (detail::ToBoxed(L, index)) return static_cast<Boxed*>(lua_touserdata(L, index))->cls->name.c_str();
    return lua_typename(L, lua_type(L, index));
}

void CallContext::ArgError(int index, std::string_view expected) const {
    // Slots up to the self offset hold self. With an offset of 1, a wrong slot 1 gets the self
    // message and a wrong slot 3 is reported as argument #2, the number the script's author
    // counts.
    if (index <= m_selfOffset)
        throw ArgumentError("{}: self is not a {} (got {}){}", m_memberName, expected, TypeName(m_L, index),
                            m_accessor ? "" : "; call it with ':'");
    throw ArgumentError("bad argument #{} to '{}' ({} expected, got {})", index - m_selfOffset, m_memberName, expected,
                        index > Count() ? "no value" : TypeName(m_L, index));
}

// Reads the type name from the top of the stack, so it must be called before the element is
// popped.
void CallContext::ElementError(int index, size_t oneBasedPosition) const {
    throw ArgumentError("bad argument #{} to '{}' (element {} does not fit: {})", index - m_selfOffset, m_memberName,
                        oneBasedPosition, TypeName(m_L, -1));
}

std::string_view CallContext::ClassName(int typeId) const {
    const ClassInfo* cls = m_core.ClassById(typeId);
    return cls ? std::string_view(cls->name) : std::string_view("registered class");
}

bool CallContext::ToBool(int index) const {
    // Nil and a missing argument are false, but other types raise instead of following Lua's truth
    // rule: 0 or "yes" is an error.
    if (IsNil(index)) return false;
    if (!IsBool(index)) ArgError(index, "boolean");
    return lua_toboolean(m_L, index) != 0;
}

// The header repeats this constant to stay free of the Lua headers, and ToNumber's inline check
// relies on it.
static_assert(detail::kLuaNumberType == LUA_TNUMBER);

double CallContext::ToBoxedNumber(int index) const {
    if (int kind = detail::Int64Kind(m_core, m_L, index)) {
        int64_t bits = detail::ReadBoxedInt64(m_L, index);
        // Kind 1 is signed and the other kind unsigned. The same 64 set bits give -1 as signed and
        // about 1.8e19 as unsigned, so the kind must be checked before widening. Beyond 2^53 a
        // double may round the integer.
        return kind == 1 ? static_cast<double>(bits) : static_cast<double>(static_cast<uint64_t>(bits));
    }
    ArgError(index, "number");
}

int64_t CallContext::ToInt64(int index) const {
    if (lua_type(m_L, index) == LUA_TNUMBER) {
        double value = lua_tonumber(m_L, index);
        // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
        return SaturatingCast<int64_t>(std::trunc(value));
    }
    // The bits are taken as they are, so an unsigned box holding 2^64 - 1 comes out as -1.
    if (detail::Int64Kind(m_core, m_L, index) != 0) return detail::ReadBoxedInt64(m_L, index);
    ArgError(index, "integer");
}

uint64_t CallContext::ToUInt64(int index) const {
    if (lua_type(m_L, index) == LUA_TNUMBER) return SaturatingCast<uint64_t>(lua_tonumber(m_L, index));
    if (detail::Int64Kind(m_core, m_L, index) != 0) return static_cast<uint64_t>(detail::ReadBoxedInt64(m_L, index));
    ArgError(index, "integer");
}

// The view points into memory owned by Lua, so it must not outlive the string's stay on the stack.
// The length comes from Lua, which keeps zero bytes inside the text.
std::string_view CallContext::ToStringView(int index) const {
    int type = lua_type(m_L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) ArgError(index, "string");
    size_t length = 0;
    const char* text = lua_tolstring(m_L, index, &length);  // a number turns into a string in place, as in Lua
    return {text, length};
}

ByteString CallContext::ToBytes(int index) const {
    if (IsString(index)) return ByteString{std::string(ToStringView(index))};
    if (!IsTable(index)) ArgError(index, "string or byte array");
    ByteString bytes;
    // The raw length is used, and each position up to it must hold a number; a nil gap within it
    // raises.
    const size_t n = lua_objlen(m_L, index);
    bytes.bytes.reserve(n);
    for (size_t i = 1; i <= n; ++i) {
        lua_rawgeti(m_L, index, static_cast<int>(i));
        if (lua_type(m_L, -1) != LUA_TNUMBER) {
            // Takes the bad element off first, so the stack is balanced when the error is thrown.
            lua_pop(m_L, 1);
            ArgError(index, "array of byte numbers");
        }
        bytes.bytes.push_back(static_cast<char>(SaturatingCast<uint8_t>(lua_tonumber(m_L, -1))));
        lua_pop(m_L, 1);
    }
    return bytes;
}

// Defines one To and Push pair. Name serves as the Value kind, the method suffix and the type
// named in errors. The fit test comes first because the result of Get is dereferenced without a
// further check.
#define KV_SCRIPT_READ_VALUE_TYPE(Type, Name)                                             \
    Type CallContext::To##Name(int index) const {                                         \
        if (!IsValueType(index, Value::Kind::Name)) ArgError(index, #Name);               \
        return *detail::ReadValueType(m_core, m_L, index, Value::Kind::Name).Get<Type>(); \
    }                                                                                     \
    void CallContext::Push##Name(const Type& v) const { detail::PushValue(m_core, m_L, Value(v)); }
KV_SCRIPT_READ_VALUE_TYPE(Vector2, Vector2)
KV_SCRIPT_READ_VALUE_TYPE(Vector3, Vector3)
KV_SCRIPT_READ_VALUE_TYPE(Vector4, Vector4)
KV_SCRIPT_READ_VALUE_TYPE(Color, Color)
KV_SCRIPT_READ_VALUE_TYPE(Quaternion, Quaternion)
#undef KV_SCRIPT_READ_VALUE_TYPE

void* CallContext::ToInstance(int index, int typeId, bool allowNil) const {
    // Returns an address already adjusted to the requested class, which bindings can cast
    // directly. Nil is settled before the class lookup, so an allowed nil passes even when the
    // class is not registered.
    Boxed* boxed = detail::ToBoxed(m_L, index);
    const ClassInfo* target = m_core.ClassById(typeId);
    if (!boxed) {
        if (allowNil && IsNil(index)) return nullptr;
        ArgError(index, ClassName(typeId));
    }
    if (!target) throw ArgumentError("{}: a class it uses is not registered", m_memberName);
    if (boxed->cls->engineObject) {
        auto* table = engine::CurrentObjectTable();
        // The box holds an id and not a pointer, so a destroyed object is found missing here
        // instead of being reached through a stale address.
        engine::Object* object = table ? table->Find(boxed->id) : nullptr;
        if (!object) {
            if (index <= m_selfOffset) throw ArgumentError("{}: the {} is destroyed", m_memberName, boxed->cls->name);
            throw ArgumentError("bad argument #{} to '{}' (the {} is destroyed)", index - m_selfOffset, m_memberName,
                                boxed->cls->name);
        }
        // A record class cannot hold an engine object: it has no test of one.
        if (boxed->cls == target || (target->engineObject && target->isInstance(object)))
            return target->fromObject(object);
        ArgError(index, target->name);
    }
    // The record may be of a derived class whose base part lies at another address, so the pointer
    // goes through the declared upcasts; null means the classes are unrelated.
    if (void* instance = boxed->cls->UpcastTo(boxed->record.get(), *target)) return instance;
    ArgError(index, target->name);
}

std::shared_ptr<void> CallContext::ToShared(int index, int typeId) const {
    if (IsNil(index)) return nullptr;
    // Raises unless the slot holds a fitting box, which is why boxed can be used below without a
    // null check.
    void* instance = ToInstance(index, typeId, false);
    Boxed* boxed = detail::ToBoxed(m_L, index);
    // Engine objects are held by id, so there is no record whose ownership could be shared.
    if (boxed->cls->engineObject) ArgError(index, "shared record");
    return std::shared_ptr<void>(boxed->record, instance);  // shares ownership, points at the base part
}

ObjectRef CallContext::ToObjectRef(int index, int typeId) const {
    if (IsNil(index)) return {};
    Boxed* boxed = detail::ToBoxed(m_L, index);
    if (!boxed || !boxed->cls->engineObject) ArgError(index, ClassName(typeId));
    auto* table = engine::CurrentObjectTable();
    engine::Object* object = table ? table->Find(boxed->id) : nullptr;
    // Unlike ToInstance, a destroyed object is no error here. This comes before the class test,
    // which needs a live object.
    if (!object) return {};
    const ClassInfo* target = m_core.ClassById(typeId);
    if (target && boxed->cls != target && !target->isInstance(object)) ArgError(index, target->name);
    return ObjectRef(object);
}

LuaFunction CallContext::ToFunction(int index) const {
    if (IsNil(index)) return {};
    // Only a real function passes; a table made callable by its metatable is refused.
    if (!IsFunction(index)) ArgError(index, "function");
    return LuaFunction(detail::MakeReference(m_core, m_L, index));
}

LuaTable CallContext::ToTable(int index) const {
    if (IsNil(index)) return {};
    if (!IsTable(index)) ArgError(index, "table");
    return LuaTable(detail::MakeReference(m_core, m_L, index));
}

Value CallContext::ToValue(int index) const { return detail::ToValue(m_core, m_L, index); }

VarArgs CallContext::ToVarArgs(int index) const {
    VarArgs rest;
    // Nils between or after other arguments are kept as values, so positions stay true. Count is
    // read again on each round, so ToValue has to leave the stack height unchanged.
    for (int i = index; i <= Count(); ++i) rest.values.push_back(ToValue(i));
    return rest;
}

size_t CallContext::ArrayLength(int index) const { return lua_objlen(m_L, index); }

int CallContext::PushElement(int index, size_t oneBasedPosition) const {
    // Reserves room for the element and for what its conversion pushes, since nested arrays can
    // use up the default stack.
    if (!lua_checkstack(m_L, 4)) throw Error("stack overflow");
    lua_rawgeti(m_L, index, static_cast<int>(oneBasedPosition));
    // Returned as an absolute index, which stays right while the conversion pushes more on top.
    return lua_gettop(m_L);
}

void CallContext::Pop(int count) const { lua_pop(m_L, count); }

void CallContext::PushNil() const { lua_pushnil(m_L); }
void CallContext::PushBool(bool value) const { lua_pushboolean(m_L, value); }
void CallContext::PushInt64(int64_t value) const { detail::PushInt64(m_core, m_L, value); }
void CallContext::PushString(std::string_view text) const { lua_pushlstring(m_L, text.data(), text.size()); }

void CallContext::PushObject(engine::Object* object, int typeId) const {
    detail::PushObject(m_core, m_L, object, typeId);
}

void CallContext::PushShared(std::shared_ptr<void> record, int typeId) const {
    const ClassInfo* cls = m_core.ClassById(typeId);
    // A record needs its class's registration to be boxed, so an unknown type is an error and not
    // a nil result.
    if (!cls) throw Error("{}: returns a record of a class that is not registered", m_memberName);
    detail::PushShared(m_core, m_L, std::move(record), *cls);
}

void CallContext::PushValue(const Value& value) const { detail::PushValue(m_core, m_L, value); }

void CallContext::NewArray(size_t n) const {
    if (!lua_checkstack(m_L, 4)) throw Error("stack overflow");
    lua_createtable(m_L, static_cast<int>(n), 0);
}

void CallContext::SetElement(size_t oneBasedPosition) const {
    // The array must lie directly below the value. The value is popped, which leaves the array on
    // top for the next element.
    lua_rawseti(m_L, -2, static_cast<int>(oneBasedPosition));
}

}  // namespace kv::script
