#pragma once

// The narrow view of the Lua stack that binding templates work through. It keeps the Lua headers out of every
// binding: each operation is a plain call into the runtime, or for counting and numbers one into the Lua library.
#include "base/error.h"
#include "script/class_info.h"
#include "script/value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct lua_State;

// The Lua calls of the commonest conversions, declared as the Lua headers declare them (the runtime's own files see
// both, so a difference would not compile), so that numbers cross without a further call of ours.
extern "C" {
int lua_gettop(lua_State* L);
int lua_type(lua_State* L, int index);
double lua_tonumber(lua_State* L, int index);
void lua_pushnumber(lua_State* L, double n);
}

namespace kv::script {

struct StateCore;

namespace detail {
constexpr int kLuaNumberType = 3;  // LUA_TNUMBER
}  // namespace detail

/// A wrong argument: the runtime turns it into a script error that names the class and member.
class ArgumentError : public Error {
public:
    using Error::Error;
};

class CallContext {
public:
    CallContext(lua_State* L, StateCore& core, std::string_view memberName)
        : m_L(L), m_core(core), m_memberName(memberName) {}

    lua_State* lua() const { return m_L; }
    StateCore& core() const { return m_core; }
    std::string_view memberName() const { return m_memberName; }
    /// Method calls count their arguments after self in error messages.
    void SetSelfOffset(int offset) { m_selfOffset = offset; }
    /// Fields and properties are not called by the script, so their messages give no calling advice.
    void SetAccessor(bool accessor) { m_accessor = accessor; }

    int Count() const { return lua_gettop(m_L); }

    bool IsNil(int index) const;
    bool IsBool(int index) const;
    bool IsNumber(int index) const;
    bool IsInteger(int index) const;  // a number or a boxed 64-bit integer
    bool IsString(int index) const;
    bool IsBytes(int index) const;  // a string or an array table
    bool IsTable(int index) const;
    bool IsFunction(int index) const;
    bool IsValueType(int index, Value::Kind kind) const;
    bool IsInstance(int index, int typeId) const;

    bool ToBool(int index) const;
    double ToNumber(int index) const {
        // One call in the common case; numeric strings count as numbers, as they do for Lua's own functions.
        const double value = lua_tonumber(m_L, index);
        if (value != 0 || lua_type(m_L, index) == detail::kLuaNumberType) return value;
        return ToBoxedNumber(index);
    }
    int64_t ToInt64(int index) const;
    uint64_t ToUInt64(int index) const;
    std::string_view ToStringView(int index) const;
    ByteString ToBytes(int index) const;
    Vector2 ToVector2(int index) const;
    Vector3 ToVector3(int index) const;
    Vector4 ToVector4(int index) const;
    Color ToColor(int index) const;
    Quaternion ToQuaternion(int index) const;
    /// The instance at index as the class of typeId; raises for nil (unless allowed), for another class and for a
    /// destroyed engine object.
    void* ToInstance(int index, int typeId, bool allowNil) const;
    /// A shared record of the class of typeId (null for nil).
    std::shared_ptr<void> ToShared(int index, int typeId) const;
    /// An engine object of the class of typeId as a handle; nil and destroyed objects give an empty handle.
    ObjectRef ToObjectRef(int index, int typeId) const;
    LuaFunction ToFunction(int index) const;
    LuaTable ToTable(int index) const;
    Value ToValue(int index) const;
    /// Every argument from index on.
    VarArgs ToVarArgs(int index) const;

    /// Arrays: the length of the table at index, and each element pushed on top while it is converted.
    size_t ArrayLength(int index) const;
    int PushElement(int index, size_t oneBasedPosition) const;
    void Pop(int count = 1) const;

    void PushNil() const;
    void PushBool(bool value) const;
    void PushNumber(double value) const { lua_pushnumber(m_L, value); }
    void PushInt64(int64_t value) const;
    void PushString(std::string_view text) const;
    void PushVector2(const Vector2& v) const;
    void PushVector3(const Vector3& v) const;
    void PushVector4(const Vector4& v) const;
    void PushColor(const Color& c) const;
    void PushQuaternion(const Quaternion& q) const;
    /// Pushes an engine object as its most derived registered class (at least the class of typeId); nil when empty.
    void PushObject(engine::Object* object, int typeId) const;
    void PushShared(std::shared_ptr<void> record, int typeId) const;
    void PushValue(const Value& value) const;
    /// An empty table with room for n array elements; SetElement stores the top of the stack into it.
    void NewArray(size_t n) const;
    void SetElement(size_t oneBasedPosition) const;

    /// Raises an ArgumentError naming the member: "bad argument #2 to 'ByteBuffer.WriteInt' (number expected, got
    /// string)".
    [[noreturn]] void ArgError(int index, std::string_view expected) const;
    /// Raises an ArgumentError for the element on top of the stack, of the array argument at index.
    [[noreturn]] void ElementError(int index, size_t oneBasedPosition) const;
    /// The class name of a registered type, for messages.
    std::string_view ClassName(int typeId) const;

private:
    /// A number that is not a Lua number: a boxed 64-bit integer, or an argument error.
    double ToBoxedNumber(int index) const;

    lua_State* m_L;
    StateCore& m_core;
    std::string_view m_memberName;
    int m_selfOffset = 0;
    bool m_accessor = false;
};

}  // namespace kv::script
