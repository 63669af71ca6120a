#include "entities/entity_world.h"
#include "entities/mono_entity.h"
#include "entities/part_makers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kv {
namespace {

using testing::EntityWorld;

/// A part that records its ticks and removal, and runs a test's action on its tick.
class ProbePart final : public Part {
public:
    ProbePart(MonoEntity& entity, std::vector<std::string>& journal, std::string name)
        : m_journal(journal), m_name(std::move(name)) {
        SetEntity(entity);
    }
    void OnUpdate() override {
        m_journal.push_back(m_name);
        if (onTick) onTick();
    }
    void OnRemove() override {
        Part::OnRemove();
        m_journal.push_back(m_name + " removed");
    }
    std::function<void()> onTick;

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

/// Adds a probe as the entity's movement part, through the factory seam every real part enters by.
ProbePart& AddProbe(MonoEntity& entity, std::vector<std::string>& journal) {
    auto part = std::make_unique<ProbePart>(entity, journal, "0");
    ProbePart& added = *part;
    auto& makers = PartMakers::Instance();
    auto saved = makers.move;
    auto pending = std::make_shared<std::unique_ptr<Part>>(std::move(part));
    makers.move = [pending](MonoEntity&, float) { return std::move(*pending); };
    entity.AddMovePart(1);
    makers.move = saved;
    return added;
}

TEST(PartModel, PartsTickInTheOrderAddedAndRemovalDuringAPassShiftsTheRest) {
    EntityWorld world;
    auto& object = engine::SceneObject::Create("probe");
    auto& entity = object.AddComponent<MonoEntity>();
    std::vector<std::string> journal;
    AddProbe(entity, journal);
    // A follow part added after the movement part ticks after it, whatever the numbers.
    entity.AddFollowPart(0, engine::Ref<engine::Transform>(), {0, 0, 0});
    EXPECT_EQ(entity.partOrder(), (std::vector<int32_t>{0, 1}));
    entity.NewUpdate();
    EXPECT_EQ(journal, (std::vector<std::string>{"0"}));
    EXPECT_EQ(object.transform().position(), engine::Vector3(0.0f));  // the follower without a target sits at 0

    // The movement part removes itself while it ticks: it is told once, and the pass goes on safely.
    journal.clear();
    static_cast<ProbePart*>(entity.GetPart(0))->onTick = [&entity] { entity.RemovePart(PartName::Move); };
    entity.NewUpdate();
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "0 removed"}));
    EXPECT_EQ(entity.partOrder(), (std::vector<int32_t>{1}));

    // Re-adding appends at the end; Remove twice tells each part once.
    journal.clear();
    AddProbe(entity, journal);
    EXPECT_EQ(entity.partOrder(), (std::vector<int32_t>{1, 0}));
    entity.Remove();
    entity.Remove();
    EXPECT_EQ(journal, (std::vector<std::string>{"0 removed"}));
    EXPECT_TRUE(entity.partOrder().empty());
    entity.BroadcastMessageToAllParts(Message(std::string("ENTITY_DEAD")));
}

TEST(PartModel, AnEntityThatRemovesItselfFromItsOwnTickIsLeftAloneSafely) {
    EntityWorld world;
    auto& object = engine::SceneObject::Create("2_1");
    world.Lua(R"lua(send("CREATE_MONSTER", Engine.SceneObject.Find("2_1"), "2_1"))lua");
    std::vector<std::string> journal;
    auto* entity = world.manager->Find("2_1");
    AddProbe(*entity, journal).onTick = [&world] { world.Lua(R"lua(send("REMOVE_ENTITY", nil, "2_1"))lua"); };
    world.Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"0", "0 removed"}));
    EXPECT_EQ(world.manager->Find("2_1"), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("2_1"), nullptr);
    (void)object;
}

}  // namespace
}  // namespace kv
