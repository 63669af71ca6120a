#pragma once

#include "entities/mono_entity.h"

namespace kv {

// The concrete entities the registry adds when the scripts create one. Each decides, in OnMessageExt, who may
// move the entity, turns the animation part's finish notice into the skill part's continue check and picks the
// shadow mode from the render quality.

/// The player's own character, with its control lock.
class MainPlayerController final : public MonoEntity {
public:
    void OnMessageExt(const Message& message) override;
    bool CanControl() const { return !bControlLock; }

    bool bControlLock = false;
};

/// Other players' characters.
class OtherPlayerController final : public MonoEntity {
public:
    void OnMessageExt(const Message& message) override;
};

/// Monsters, NPCs, collectables, pets and models shown in the interface.
class MonsterController final : public MonoEntity {
public:
    void OnMessageExt(const Message& message) override;
};

/// A character model driven like the main player, with its own movement lock.
class RoleModelController final : public MonoEntity {
public:
    void OnMessageExt(const Message& message) override;

    bool bMovingLock = false;
};

}  // namespace kv
