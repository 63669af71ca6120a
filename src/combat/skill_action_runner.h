#pragma once

#include "combat/skill_info.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kv {

class MonoEntity;

/// What the skill part needs of a skill-action player: one action of a skill played for its caster. The skill
/// part makes one for itself and relies on no state of it.
class SkillActionRunner {
public:
    virtual ~SkillActionRunner() = default;
    virtual void doAction(int32_t skillid, const std::shared_ptr<SkillActionData>& actionData,
                          MonoEntity& triggerObj) = 0;
};

/// How a skill part makes its action player; without a maker a skill's actions do nothing.
struct SkillActionRunners {
    static SkillActionRunners& Instance();

    std::function<std::unique_ptr<SkillActionRunner>()> make;
};

}  // namespace kv
