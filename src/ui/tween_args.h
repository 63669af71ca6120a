#pragma once

#include "engine/core/math.h"
#include "script/value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::engine {
class SceneObject;
class Transform;
}  // namespace kv::engine

namespace kv {

/// The options of one tween: lower-case keys, and every number a 32-bit float (kept in a double). Reading a known
/// key whose value has the wrong kind raises kv::Error naming the key.
class TweenArgs {
public:
    TweenArgs() = default;

    /// Cleans a table as the operations do: keys lower-cased, numbers rounded to floats. A nil value (only a
    /// hand-built table can hold one) raises kv::Error.
    static TweenArgs Clean(const TweenArgs& table);
    /// The entries of a script table; nested tables stay script tables.
    static TweenArgs FromScript(const script::LuaTable& table);

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const script::Value* Find(std::string_view key) const;
    void Set(std::string_view key, script::Value value);
    void Erase(std::string_view key);
    size_t size() const { return m_values.size(); }
    using Entries = std::vector<std::pair<std::string, script::Value>>;
    const Entries& values() const { return m_values; }

    std::optional<float> Float(std::string_view key) const;
    float Float(std::string_view key, float fallback) const { return Float(key).value_or(fallback); }
    bool Bool(std::string_view key, bool fallback) const;
    std::optional<std::string> Text(std::string_view key) const;
    std::optional<engine::Color> ColorOf(std::string_view key) const;
    std::optional<engine::Vector3> Vector3Of(std::string_view key) const;
    engine::SceneObject* ObjectOf(std::string_view key) const;
    /// A transform given under the key (itself, or the transform of a scene object), or null.
    engine::Transform* TransformOf(std::string_view key) const;

    /// Equal options: same keys with equal values.
    static bool SameValue(const script::Value& a, const script::Value& b);

private:
    // A handful of options each: a flat list keeps a tween's table in one block.
    Entries m_values;
};

using TweenArgsPtr = std::shared_ptr<TweenArgs>;

}  // namespace kv
