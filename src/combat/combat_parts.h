#pragma once

namespace kv {

/// Teaches entities to make the parts that need the skill layer (skills and after-images), and lets the animation
/// part read skill records. Called by RegisterCombat.
void RegisterCombatParts();

}  // namespace kv
