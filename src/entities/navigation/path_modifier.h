#pragma once

#include "entities/navigation/path.h"

#include <string_view>

namespace kv {

/// What a path modifier reads and writes, as flags.
enum class ModifierData : int {
    All = -1,
    None = 0,
    StrictNodePath = 1,
    NodePath = 2,
    StrictVectorPath = 4,
    VectorPath = 8,
    Original = 16,
    Nodes = 3,
    Vector = 12,
};

/// The available data passes to a modifier unchanged when it shares a flag with what the modifier reads.
inline ModifierData ConvertModifierData(ModifierData available, ModifierData wanted) {
    return (static_cast<int>(available) & static_cast<int>(wanted)) != 0 ? available : ModifierData::None;
}

/// A step that adjusts a path before its search or after it.
class IPathModifier {
public:
    virtual ~IPathModifier() = default;

    virtual int Priority() const = 0;
    virtual void SetPriority(int priority) = 0;
    virtual ModifierData input() const = 0;
    virtual ModifierData output() const = 0;
    virtual void ApplyOriginal(Path& p) = 0;
    virtual void Apply(Path& p, ModifierData source) = 0;
    virtual void PreProcess(Path& p) = 0;
    /// The name in the log line that reports a modifier whose input is not available.
    virtual std::string_view TypeName() const = 0;
};

/// Moves the first and last points of a start-to-end path onto the start and end points, clamped into the first
/// and last cells.
class StartEndModifier final : public IPathModifier {
public:
    bool addPoints = false;  // insert the two points instead of replacing the ends

    int Priority() const override { return m_priority; }
    void SetPriority(int priority) override { m_priority = priority; }
    ModifierData input() const override { return ModifierData::Vector; }
    ModifierData output() const override { return addPoints ? ModifierData::VectorPath : ModifierData::Vector; }
    void ApplyOriginal(Path&) override {}
    void Apply(Path& p, ModifierData source) override;
    void PreProcess(Path&) override {}
    std::string_view TypeName() const override { return "StartEndModifier"; }

private:
    int m_priority = 0;
};

}  // namespace kv
