/*
 * Chooses a Lua type name at compile time by testing one C++ type against a chain of cases, where
 * the first match wins. Wrappers such as pointers, handles, lists and optionals call the function
 * again for the type inside, so std::optional<std::vector<int>> becomes "{integer}?".
 */
#pragma once

// How a C++ type that a binding mentions reads in Lua terms, for the script reference. Registered classes are named
// by a placeholder of their type number, since a class may be registered after a member that mentions it; the
// listing of a state (binding_list.h) replaces it with the class's full name.
#include "script/convert.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kv::script::detail {

// Control characters stand apart from the printable names, so a class number can be found inside a
// longer text, such as a list of that class.
constexpr char kClassMarkBegin = '\x01';
constexpr char kClassMarkEnd = '\x02';

// Matches only templates whose parameters are all types, as those tested below are.
template <class T, template <class...> class Template>
struct IsInstanceOf : std::false_type {};
template <template <class...> class Template, class... A>
struct IsInstanceOf<Template<A...>, Template> : std::true_type {};

// Left undefined for other types, so using it on something that is not a template instance fails
// to compile.
template <class T>
struct FirstArgument;
template <template <class...> class Template, class A, class... Rest>
struct FirstArgument<Template<A, Rest...>> {
    using Type = A;
};

// Order matters where cases overlap. The bool test precedes the integral one, since bool is
// integral too, and the signed 8-byte test precedes the general integer case, which also takes
// unsigned 8-byte types.
template <class T>
std::string LuaTypeName() {
    using Raw = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<Raw>) {
        return "";
    } else if constexpr (std::is_same_v<Raw, bool>) {
        return "boolean";
    } else if constexpr (std::is_enum_v<Raw>) {
        return "integer";
    } else if constexpr (std::is_integral_v<Raw> && std::is_signed_v<Raw> && sizeof(Raw) == 8) {
        return "int64";
    } else if constexpr (std::is_integral_v<Raw>) {
        return "integer";
    } else if constexpr (std::is_floating_point_v<Raw>) {
        return "number";
    } else if constexpr (std::is_same_v<Raw, std::string> || std::is_same_v<Raw, std::string_view> ||
                         std::is_same_v<Raw, const char*>) {
        // Tested before the pointer case, which would strip const char* to char and answer
        // "integer".
        return "string";
    } else if constexpr (std::is_same_v<Raw, ByteString>) {
        return "bytes";
    } else if constexpr (std::is_same_v<Raw, Vector2>) {
        return "Vector2";
    } else if constexpr (std::is_same_v<Raw, Vector3>) {
        return "Vector3";
    } else if constexpr (std::is_same_v<Raw, Vector4>) {
        return "Vector4";
    } else if constexpr (std::is_same_v<Raw, Color>) {
        return "Color";
    } else if constexpr (std::is_same_v<Raw, Quaternion>) {
        return "Quaternion";
    } else if constexpr (std::is_same_v<Raw, Value>) {
        return "any";
    } else if constexpr (std::is_same_v<Raw, VarArgs>) {
        return "...";
    } else if constexpr (std::is_same_v<Raw, LuaFunction> || IsInstanceOf<Raw, std::function>::value) {
        return "function";
    } else if constexpr (std::is_same_v<Raw, LuaTable>) {
        return "table";
    } else if constexpr (std::is_pointer_v<Raw>) {
        // Removing the pointer can expose a const, as in const T*; the nested call strips it.
        return LuaTypeName<std::remove_pointer_t<Raw>>();
    } else if constexpr (IsInstanceOf<Raw, engine::Ref>::value || IsInstanceOf<Raw, std::shared_ptr>::value) {
        return LuaTypeName<typename FirstArgument<Raw>::Type>();
    } else if constexpr (IsInstanceOf<Raw, std::vector>::value) {
        // Just the element type is named; the vector's allocator argument is ignored.
        return "{" + LuaTypeName<typename FirstArgument<Raw>::Type>() + "}";
    } else if constexpr (IsInstanceOf<Raw, std::optional>::value) {
        return LuaTypeName<typename FirstArgument<Raw>::Type>() + "?";
    } else if constexpr (requires { Converter<Raw>::kLuaName; }) {
        // A name given by the converter takes precedence over the class placeholder below.
        return std::string(Converter<Raw>::kLuaName);
    } else if constexpr (std::is_class_v<Raw> && requires { typename Converter<Raw>::Primary; }) {
        // A converter with a Primary member marks a class type. A value, a pointer and a
        // shared_ptr of one class all end here with the same number.
        return kClassMarkBegin + std::to_string(TypeIdOf<Raw>()) + kClassMarkEnd;
    } else {
        return "any";
    }
}

}  // namespace kv::script::detail
