/*
 * Maps C++ parameter and result types to script values at compile time, by picking a Converter
 * specialization for each type. For an argument, Accepts tests the stack slot without converting
 * it and Get reads it; Push turns a native result into a script value. Containers, optionals and
 * callbacks build on the converters or values of their element types. Registered classes are
 * identified by TypeIdOf of the type without const, which has to agree between test, read and
 * push. A type without Push can only be a parameter, and one without Get only a result.
 */
#pragma once

// How each C++ type a binding mentions crosses the boundary. Converter<T> answers whether an argument fits (for
// choosing an overload), reads it, and pushes a result; everything goes through CallContext, so no Lua header is
// needed here.
#include "base/number_cast.h"
#include "script/call_context.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kv::script {

namespace detail {
// Also true for engine::Object itself. It decides whether an instance travels as a handle or as a
// shared record.
template <class T>
constexpr bool kIsEngineObject = std::is_base_of_v<engine::Object, T>;
}  // namespace detail

/// Classes registered with Module::Class: engine objects travel as handles, other classes as shared records.
template <class T, class = void>
struct Converter {
    // Types that match no specialization end up here, so a pointer to a non-class type such as
    // int* stops the build with this message.
    static_assert(std::is_class_v<T>, "this type cannot cross to scripts");
    using Primary = void;
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsInstance(index, detail::TypeIdOf<T>()); }
    /// By value: a copy of the record.
    static T Get(const CallContext& ctx, int index) {
        static_assert(std::is_copy_constructible_v<T>, "take a non-copyable class by reference");
        // The result is dereferenced at once, so this relies on ToInstance not giving null when
        // its last argument is false. The pointer converter passes true, because nil is a valid
        // argument there.
        return *static_cast<T*>(ctx.ToInstance(index, detail::TypeIdOf<T>(), false));
    }
    static void Push(const CallContext& ctx, const T& value) {
        static_assert(!detail::kIsEngineObject<T>, "engine objects are returned by reference, pointer or Ref");
        // The script gets its own copy, so later changes to the native value do not reach it.
        // Return a shared_ptr to let both sides work on one record.
        ctx.PushShared(std::make_shared<T>(value), detail::TypeIdOf<T>());
    }
};

template <>
struct Converter<bool> {
    // Nil fits too, so a bool overload also matches an argument that is nil.
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsBool(index) || ctx.IsNil(index); }
    static bool Get(const CallContext& ctx, int index) { return ctx.ToBool(index); }
    static void Push(const CallContext& ctx, bool value) { ctx.PushBool(value); }
};

/// Numbers. Signed 64-bit integers reach scripts as numbers up to 2^53 in magnitude and as boxed int64 values
/// beyond; unsigned 64-bit values (counts and sizes) are plain numbers, exact up to 2^53.
template <class T>
struct Converter<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kInt64 = std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8;
    static bool Accepts(const CallContext& ctx, int index) {
        // An integer argument fits both an int and a double parameter, so this test alone cannot
        // choose between two such overloads.
        return std::is_integral_v<T> ? ctx.IsInteger(index) : ctx.IsNumber(index) || ctx.IsInteger(index);
    }
    static T Get(const CallContext& ctx, int index) {
        // The 64-bit types have their own readers because a double cannot hold all their values:
        // 2^53 + 1 would already be rounded.
        if constexpr (kInt64)
            return static_cast<T>(ctx.ToInt64(index));
        else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
            return static_cast<T>(ctx.ToUInt64(index));
        else if constexpr (std::is_integral_v<T>)
            return SaturatingCast<T>(ctx.ToNumber(index));
        else
            return FloatingCast<T>(ctx.ToNumber(index));
    }
    static void Push(const CallContext& ctx, T value) {
        if constexpr (kInt64)
            ctx.PushInt64(static_cast<int64_t>(value));
        else
            ctx.PushNumber(static_cast<double>(value));
    }
};

// Enums travel as their underlying number. The explicit casts are needed because scoped enums do
// not convert implicitly.
template <class T>
struct Converter<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsInteger(index); }
    static T Get(const CallContext& ctx, int index) { return static_cast<T>(ctx.ToInt64(index)); }
    static void Push(const CallContext& ctx, T value) { ctx.PushNumber(static_cast<double>(value)); }
};

template <>
struct Converter<std::string> {
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsString(index); }
    // Copies the text, so unlike a string_view parameter the result may be kept after the call.
    static std::string Get(const CallContext& ctx, int index) { return std::string(ctx.ToStringView(index)); }
    static void Push(const CallContext& ctx, std::string_view value) { ctx.PushString(value); }
};

/// Valid for the length of the call only.
template <>
struct Converter<std::string_view> {
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsString(index); }
    static std::string_view Get(const CallContext& ctx, int index) { return ctx.ToStringView(index); }
    static void Push(const CallContext& ctx, std::string_view value) { ctx.PushString(value); }
};

// For results only. Null becomes nil and must be caught first, since making a string_view from a
// null pointer is undefined.
template <>
struct Converter<const char*> {
    static void Push(const CallContext& ctx, const char* value) {
        if (value)
            ctx.PushString(value);
        else
            ctx.PushNil();
    }
};

template <>
struct Converter<ByteString> {
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsBytes(index); }
    static ByteString Get(const CallContext& ctx, int index) { return ctx.ToBytes(index); }
    // The script receives an ordinary string; the distinction from std::string matters only for
    // arguments, which are tested with IsBytes.
    static void Push(const CallContext& ctx, const ByteString& value) { ctx.PushString(value.bytes); }
};

// Name is pasted into three places, so Color needs Value::Kind::Color, ToColor and PushColor to
// exist. Adding a type means providing all three under one name.
#define KV_SCRIPT_VALUE_TYPE(Type, Name)                                                                             \
    template <>                                                                                                      \
    struct Converter<Type> {                                                                                         \
        static bool Accepts(const CallContext& ctx, int index) { return ctx.IsValueType(index, Value::Kind::Name); } \
        static Type Get(const CallContext& ctx, int index) { return ctx.To##Name(index); }                           \
        static void Push(const CallContext& ctx, const Type& value) { ctx.Push##Name(value); }                       \
    };
KV_SCRIPT_VALUE_TYPE(Vector2, Vector2)
KV_SCRIPT_VALUE_TYPE(Vector3, Vector3)
KV_SCRIPT_VALUE_TYPE(Vector4, Vector4)
KV_SCRIPT_VALUE_TYPE(Color, Color)
KV_SCRIPT_VALUE_TYPE(Quaternion, Quaternion)
#undef KV_SCRIPT_VALUE_TYPE

template <>
struct Converter<Value> {
    // Everything fits, so overloads cannot be told apart by an argument of this type.
    static bool Accepts(const CallContext&, int) { return true; }
    static Value Get(const CallContext& ctx, int index) { return ctx.ToValue(index); }
    static void Push(const CallContext& ctx, const Value& value) { ctx.PushValue(value); }
};

template <>
struct Converter<VarArgs> {
    static bool Accepts(const CallContext&, int) { return true; }
    static VarArgs Get(const CallContext& ctx, int index) { return ctx.ToVarArgs(index); }
};

template <>
struct Converter<LuaFunction> {
    // Nil is accepted and yields a function without a reference, which callers have to test for
    // before calling it.
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsFunction(index) || ctx.IsNil(index); }
    static LuaFunction Get(const CallContext& ctx, int index) { return ctx.ToFunction(index); }
    static void Push(const CallContext& ctx, const LuaFunction& value) { ctx.PushValue(Value(value)); }
};

template <>
struct Converter<LuaTable> {
    // Nil fits here, unlike for a vector parameter, which needs a real table.
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsTable(index) || ctx.IsNil(index); }
    static LuaTable Get(const CallContext& ctx, int index) { return ctx.ToTable(index); }
    static void Push(const CallContext& ctx, const LuaTable& value) { ctx.PushValue(Value(value)); }
};

/// A handle: nil and destroyed objects give an empty handle.
template <class T>
struct Converter<engine::Ref<T>> {
    static bool Accepts(const CallContext& ctx, int index) {
        return ctx.IsNil(index) || ctx.IsInstance(index, detail::TypeIdOf<T>());
    }
    static engine::Ref<T> Get(const CallContext& ctx, int index) {
        ObjectRef ref = ctx.ToObjectRef(index, detail::TypeIdOf<T>());
        // Nil and destroyed objects leave here, before ToInstance is called with null not allowed.
        if (!ref) return {};
        return engine::Ref<T>(static_cast<T*>(ctx.ToInstance(index, detail::TypeIdOf<T>(), false)));
    }
    static void Push(const CallContext& ctx, const engine::Ref<T>& value) {
        ctx.PushObject(value.get(), detail::TypeIdOf<T>());
    }
};

/// A pointer to an instance of a registered class; nil is null. Only engine objects can be returned this way,
/// since a script must never hold a record that it does not share.
template <class T>
struct Converter<T*, std::enable_if_t<std::is_class_v<T>>> {
    using Bare = std::remove_const_t<T>;
    static bool Accepts(const CallContext& ctx, int index) {
        return ctx.IsNil(index) || ctx.IsInstance(index, detail::TypeIdOf<Bare>());
    }
    static T* Get(const CallContext& ctx, int index) {
        return static_cast<T*>(ctx.ToInstance(index, detail::TypeIdOf<Bare>(), true));
    }
    static void Push(const CallContext& ctx, T* value) {
        static_assert(detail::kIsEngineObject<Bare>, "return records as shared_ptr");
        // Const is dropped because the type id belongs to the bare class. A script holding the
        // handle therefore does not see that the native side returned a pointer to const.
        ctx.PushObject(const_cast<Bare*>(value), detail::TypeIdOf<Bare>());
    }
};

template <class T>
struct Converter<std::shared_ptr<T>> {
    using Bare = std::remove_const_t<T>;
    static bool Accepts(const CallContext& ctx, int index) {
        return ctx.IsNil(index) || ctx.IsInstance(index, detail::TypeIdOf<Bare>());
    }
    static std::shared_ptr<T> Get(const CallContext& ctx, int index) {
        // The result shares ownership with the script's record, so native code may keep it after
        // the call. The cast itself checks nothing and relies on the type id passed to ToShared.
        return std::static_pointer_cast<T>(ctx.ToShared(index, detail::TypeIdOf<Bare>()));
    }
    static void Push(const CallContext& ctx, const std::shared_ptr<T>& value) {
        // Pushes the same record and not a copy, in contrast to returning the class by value.
        if (value)
            ctx.PushShared(std::const_pointer_cast<Bare>(value), detail::TypeIdOf<Bare>());
        else
            ctx.PushNil();
    }
};

/// Lua arrays, 1-based.
template <class T>
struct Converter<std::vector<T>> {
    // Looks only at the table, not at its elements, so vector<int> and vector<string> overloads
    // both accept any table. A wrong element is reported only when Get reaches it.
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsTable(index); }
    static std::vector<T> Get(const CallContext& ctx, int index) {
        // Checked again so that Get does not depend on an earlier call to Accepts.
        if (!ctx.IsTable(index)) ctx.ArgError(index, "table");
        std::vector<T> out;
        const size_t n = ctx.ArrayLength(index);
        out.reserve(n);
        for (size_t i = 1; i <= n; ++i) {
            int element = ctx.PushElement(index, i);
            // Each element has to pass its own test before it is read. For a vector<int> given {1,
            // "x"}, the error names the table argument and element 2.
            if (!Converter<T>::Accepts(ctx, element)) ctx.ElementError(index, i);
            out.push_back(Converter<T>::Get(ctx, element));
            // Takes the element off again before the next one is pushed; otherwise the stack would
            // grow with the length of the array.
            ctx.Pop();
        }
        return out;
    }
    static void Push(const CallContext& ctx, const std::vector<T>& values) {
        ctx.NewArray(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            // std::vector<bool> stores packed bits, so the element is turned into a plain bool
            // first.
            if constexpr (std::is_same_v<T, bool>)
                Converter<bool>::Push(ctx, static_cast<bool>(values[i]));
            else
                Converter<T>::Push(ctx, values[i]);
            // Shifts from 0-based to 1-based: values[0] becomes element 1.
            ctx.SetElement(i + 1);
        }
    }
};

template <class T>
struct Converter<std::optional<T>> {
    static constexpr bool kOptional = true;
    static bool Accepts(const CallContext& ctx, int index) {
        return ctx.IsNil(index) || Converter<T>::Accepts(ctx, index);
    }
    static std::optional<T> Get(const CallContext& ctx, int index) {
        // Nil has to be handled before the inner converter, since some of those accept nil
        // themselves. This is what lets optional<bool> tell a missing value from false.
        if (ctx.IsNil(index)) return std::nullopt;
        return Converter<T>::Get(ctx, index);
    }
    static void Push(const CallContext& ctx, const std::optional<T>& value) {
        if (value)
            Converter<T>::Push(ctx, *value);
        else
            ctx.PushNil();
    }
};

namespace detail {
/// A native argument as a Value, for calling a script function back.
template <class A>
Value ToCallbackValue(A&& argument) {
    using Bare = std::remove_cvref_t<A>;
    // Engine objects passed by reference become handles to the same object, not copies. Const is
    // cast away because ObjectRef is built from a non-const pointer.
    if constexpr (std::is_class_v<Bare> && kIsEngineObject<Bare>)
        return Value(ObjectRef(const_cast<Bare*>(&argument)));
    else
        return Value(std::forward<A>(argument));
}

/// A script result as a native value.
template <class R>
R FromCallbackValue(const Value& value) {
    // The order matters: bool is an integral type as well, so it must be picked out before the
    // integer branches or it would be read as a number. The 64-bit branch comes before the general
    // one to avoid going through a double.
    if constexpr (std::is_same_v<R, Value>)
        return value;
    else if constexpr (std::is_same_v<R, bool>)
        return value.IsTruthy();
    else if constexpr (std::is_integral_v<R> && sizeof(R) == 8)
        return static_cast<R>(value.ToInt64());
    else if constexpr (std::is_integral_v<R>)
        return SaturatingCast<R>(value.ToNumber());
    else if constexpr (std::is_floating_point_v<R>)
        return FloatingCast<R>(value.ToNumber());
    else if constexpr (std::is_same_v<R, std::string>)
        return value.IsNil() ? std::string() : value.ToText();
    else
        static_assert(sizeof(R) == 0, "a script callback cannot return this type");
}
}  // namespace detail

/// A script function as a native callback; nil gives an empty function. A script error inside the callback comes
/// back to its native caller as a ScriptError.
template <class R, class... A>
struct Converter<std::function<R(A...)>> {
    static bool Accepts(const CallContext& ctx, int index) { return ctx.IsFunction(index) || ctx.IsNil(index); }
    static std::function<R(A...)> Get(const CallContext& ctx, int index) {
        LuaFunction function = ctx.ToFunction(index);
        // Returning an empty std::function lets native code test for a missing callback; a lambda
        // around nothing would look callable.
        if (!function.reference()) return {};
        // The lambda holds its own copy of the function object, so the callback can be stored and
        // called after the binding call has returned.
        return [function](A... args) -> R {
            // The extra Value at the end keeps the array from having zero length when there are no
            // arguments, which C++ does not allow. The span leaves it out: with one argument the
            // array has two entries and the script receives one.
            const Value values[] = {detail::ToCallbackValue<A>(std::forward<A>(args))..., Value()};
            auto results = function.Call(std::span<const Value>(values, sizeof...(A)));
            // Only the first result counts. When the script returns nothing, a nil Value is
            // converted instead, which gives an empty text for std::string.
            if constexpr (!std::is_void_v<R>)
                return detail::FromCallbackValue<R>(results && !results->empty() ? results->front() : Value());
        };
    }
};

}  // namespace kv::script
