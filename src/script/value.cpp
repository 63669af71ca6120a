/*
 * Reads a script value back as a native type, prints it and compares it. The strict conversions
 * throw Error naming the kind they found, while WholeInt32 reports a misfit as an empty optional.
 * Nothing is parsed or coerced from text: a string "12" is not a number here. Both numeric kinds,
 * double and int64, are accepted wherever a number is wanted.
 */
#include "script/value.h"

#include "base/error.h"
#include "base/text.h"

#include <cmath>

namespace kv::script {

double Value::ToNumber() const {
    if (auto* d = Get<double>()) return *d;
    // Above 2^53 in magnitude the result is the nearest double, so low digits may be lost.
    if (auto* i = Get<int64_t>()) return static_cast<double>(*i);
    throw Error("a number was expected, not {}", KindName(kind()));
}

int64_t Value::ToInt64() const {
    // The integer kind comes first and is returned as it is, so large ids never pass through a
    // double.
    if (auto* i = Get<int64_t>()) return *i;
    // The bound sits just under 2^63 (about 9.223e18), which keeps the cast defined. 3.0 gives 3;
    // 3.5, NaN and infinity go on to the throw.
    if (auto* d = Get<double>(); d && std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.2e18)
        return static_cast<int64_t>(*d);
    throw Error("a whole number was expected, not {}", KindName(kind()));
}

std::optional<int32_t> Value::WholeInt32() const {
    if (auto* i = Get<int64_t>()) {
        // 2147483648 is one past INT32_MAX and gives nothing instead of wrapping to a negative
        // number.
        if (*i < INT32_MIN || *i > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(*i);
    }
    const auto* d = Get<double>();
    // Range first: converting a double beyond 32 bits is undefined. NaN fails the range test too.
    if (!d || !(*d >= INT32_MIN && *d <= INT32_MAX) || std::trunc(*d) != *d) return std::nullopt;
    return static_cast<int32_t>(*d);
}

// Lua's rule: only nil and false are false, so 0 and an empty string count as true.
bool Value::IsTruthy() const {
    if (IsNil()) return false;
    if (auto* b = Get<bool>()) return *b;
    return true;
}

// The reference points into this value, so it must not outlive the value or a change of its
// content.
const std::string& Value::ToText() const {
    if (auto* s = Get<std::string>()) return *s;
    throw Error("a string was expected, not {}", KindName(kind()));
}

std::string Value::ToString() const {
    // std::visit needs an overload for every alternative of the variant; a new kind must be given
    // one here.
    struct Printer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(double d) const { return text::NumberText(d); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vector2& v) const { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
        std::string operator()(const Vector3& v) const {
            return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
        }
        std::string operator()(const Vector4& v) const {
            return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z, v.w);
        }
        std::string operator()(const Color& c) const {
            return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
        }
        std::string operator()(const Quaternion& q) const {
            return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", q.x, q.y, q.z, q.w);
        }
        std::string operator()(const ObjectRef& o) const { return o ? o->name() : "null"; }
        std::string operator()(const NativeObject& o) const { return o ? "native object" : "null"; }
        std::string operator()(const LuaFunction&) const { return "function"; }
        std::string operator()(const LuaTable&) const { return "table"; }
        std::string operator()(const ValueList& list) const {
            std::string out = "[";
            // Recurses for nested lists; strings stay unquoted, so true, nil and "a" print as
            // [true, null, a].
            for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + list[i].ToString();
            return out + "]";
        }
    };
    return std::visit(Printer{}, m_value);
}

std::string_view Value::KindName(Kind kind) {
    // Indexed by the enum's number without a range check, so the order must match Kind exactly.
    static constexpr std::string_view names[] = {
        "nil",   "boolean",    "number",        "int64",         "string",   "Vector2", "Vector3",       "Vector4",
        "Color", "Quaternion", "engine object", "native object", "function", "table",   "list of values"};
    return names[static_cast<size_t>(kind)];
}

bool operator==(const Value& a, const Value& b) {
    // A number and a 64-bit integer of the same value are equal, as they are in scripts.
    if (a.kind() == Value::Kind::Int64 && b.kind() == Value::Kind::Number) return b == a;
    // Compared as doubles: int64 5 equals 5.0, and 2^53 + 1 rounds to 2^53 and equals that number
    // too.
    if (a.kind() == Value::Kind::Number && b.kind() == Value::Kind::Int64)
        return *a.Get<double>() == static_cast<double>(*b.Get<int64_t>());
    // Values holding different alternatives are unequal here, and a NaN number is not equal even
    // to itself.
    return a.m_value == b.m_value;
}

}  // namespace kv::script
