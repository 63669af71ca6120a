#pragma once

// The one value type that crosses between native code and scripts: message bodies, script arguments and script
// results. Numbers are doubles; a signed 64-bit integer keeps its own kind and reaches scripts without loss: as a
// number up to 2^53 in magnitude, beyond that as a boxed int64 (LuaJIT's `123LL`).
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "script/lua_handles.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace kv::script {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using ObjectRef = engine::Ref<engine::Object>;

/// Raw bytes as scripts hand them over: a Lua string, or an array of byte numbers. Scripts receive one as a string.
struct ByteString {
    std::string bytes;
    friend bool operator==(const ByteString&, const ByteString&) = default;
};

/// A plain native record of a registered class, shared between native code and scripts.
class NativeObject {
public:
    NativeObject() : m_type(typeid(void)) {}
    template <class T>
    NativeObject(std::shared_ptr<T> object) : m_pointer(std::move(object)), m_type(typeid(T)) {}
    NativeObject(std::shared_ptr<void> pointer, std::type_index type) : m_pointer(std::move(pointer)), m_type(type) {}

    /// The record when it was made as a T exactly; null otherwise.
    template <class T>
    std::shared_ptr<T> As() const {
        return m_type == typeid(T) ? std::static_pointer_cast<T>(m_pointer) : nullptr;
    }
    const std::shared_ptr<void>& pointer() const { return m_pointer; }
    std::type_index type() const { return m_type; }
    explicit operator bool() const { return m_pointer != nullptr; }
    friend bool operator==(const NativeObject& a, const NativeObject& b) { return a.m_pointer == b.m_pointer; }

private:
    std::shared_ptr<void> m_pointer;
    std::type_index m_type;
};

class Value {
public:
    using Variant = std::variant<std::monostate, bool, double, int64_t, std::string, Vector2, Vector3, Vector4, Color,
                                 Quaternion, ObjectRef, NativeObject, LuaFunction, LuaTable, ValueList>;
    enum class Kind {
        Nil,
        Bool,
        Number,
        Int64,
        String,
        Vector2,
        Vector3,
        Vector4,
        Color,
        Quaternion,
        Object,
        Native,
        Function,
        Table,
        List
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : m_value(value) {}
    /// Integers up to 32 bits and unsigned 64-bit counts become numbers; signed 64-bit integers keep their kind.
    template <std::integral T>
    requires(!std::is_same_v<T, bool>) Value(T value) {
        if constexpr (std::is_signed_v<T> && sizeof(T) == 8)
            m_value = static_cast<int64_t>(value);
        else
            m_value = static_cast<double>(value);
    }
    Value(float value) : m_value(static_cast<double>(value)) {}
    Value(double value) : m_value(value) {}
    Value(const char* text) : m_value(std::string(text)) {}
    Value(std::string_view text) : m_value(std::string(text)) {}
    Value(std::string text) : m_value(std::move(text)) {}
    Value(ByteString bytes) : m_value(std::move(bytes.bytes)) {}
    Value(Vector2 v) : m_value(v) {}
    Value(Vector3 v) : m_value(v) {}
    Value(Vector4 v) : m_value(v) {}
    Value(Color c) : m_value(c) {}
    Value(Quaternion q) : m_value(q) {}
    Value(ObjectRef object) : m_value(object) {}
    template <class T>
    requires std::is_base_of_v<engine::Object, T> Value(engine::Ref<T> object) : m_value(ObjectRef(object)) {}
    template <class T>
    requires std::is_base_of_v<engine::Object, T> Value(T* object) : m_value(ObjectRef(object)) {}
    Value(NativeObject object) : m_value(std::move(object)) {}
    template <class T>
    requires(!std::is_base_of_v<engine::Object, T>) Value(std::shared_ptr<T> object)
        : m_value(NativeObject(std::move(object))) {}
    Value(LuaFunction function) : m_value(std::move(function)) {}
    Value(LuaTable table) : m_value(std::move(table)) {}
    Value(ValueList list) : m_value(std::move(list)) {}

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool IsNil() const { return kind() == Kind::Nil; }
    const Variant& variant() const { return m_value; }

    template <class T>
    const T* Get() const {
        return std::get_if<T>(&m_value);
    }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(m_value);
    }

    /// The value as a number: numbers and 64-bit integers; raises kv::Error for other kinds.
    double ToNumber() const;
    /// The value as a 64-bit integer: integers and whole numbers; raises kv::Error for other kinds.
    int64_t ToInt64() const;
    /// The value as a 32-bit integer when it is a whole number in that range; none for any other value.
    std::optional<int32_t> WholeInt32() const;
    /// Lua's truth: everything but nil and false.
    bool IsTruthy() const;
    /// The text, for strings; raises kv::Error for other kinds.
    const std::string& ToText() const;
    /// A readable form for logs and messages; nil and destroyed objects are "null".
    std::string ToString() const;
    /// The name of the kind, as error messages use it.
    static std::string_view KindName(Kind kind);

    friend bool operator==(const Value& a, const Value& b);

private:
    Variant m_value;
};

/// A function's trailing "any number of values" parameter.
struct VarArgs {
    ValueList values;
};

template <class... Args>
std::optional<ValueList> LuaFunction::operator()(Args&&... args) const {
    const Value values[] = {Value(std::forward<Args>(args))..., Value()};
    return Call(std::span<const Value>(values, sizeof...(Args)));
}

}  // namespace kv::script
