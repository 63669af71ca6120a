/*
 * Checks the registry that maps manager names to components living on the scene object called
 * GameManager. AddManager creates the component on that host and then registers it, GetManager
 * looks it up by name and type, and views reach managers through Manager<T>(). The host has to
 * exist before a manager can be added by type. The stubs stand for two managers, and one of them
 * queries the registry while it is being created.
 */
#include "framework/core/facade.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "framework/core/view.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct InterfaceManagerStub : View {
    // Manager<T>() takes no name, so the type itself carries the one it is registered under.
    static constexpr std::string_view kManagerName = ManagerName::Interface;
};

/// Looks at the registry from inside its own creation handler.
struct GameManagerStub : View {
    static constexpr std::string_view kManagerName = ManagerName::Game;
    // Starts as true so that the test also fails if the creation handler never runs.
    bool sawItself = true;
    InterfaceManagerStub* sawInterface = nullptr;
    void OnCreate() override {
        sawItself = facade().GetManager<GameManagerStub>(ManagerName::Game) != nullptr;
        sawInterface = Manager<InterfaceManagerStub>();
    }
};

class FacadeTest : public ::testing::Test {
protected:
    engine::Engine m_engine{engine::EngineOptions{.fixedStep = true}};
    engine::SceneObject& m_host = engine::SceneObject::Create("GameManager");
    AppFacade& m_facade = AppFacade::Instance();
};

TEST_F(FacadeTest, AddingTwiceKeepsTheFirstManager) {
    // The first add returns null and a repeated add returns the manager already there, so a new
    // manager has to be fetched with GetManager.
    EXPECT_EQ(m_facade.AddManager<InterfaceManagerStub>(ManagerName::Interface), nullptr);
    auto* first = m_facade.GetManager<InterfaceManagerStub>(ManagerName::Interface);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->sceneObject(), &m_host);
    EXPECT_EQ(m_facade.AddManager<InterfaceManagerStub>(ManagerName::Interface), first);
    EXPECT_EQ(m_host.GetComponents<InterfaceManagerStub>().size(), 1u);

    auto& other = m_host.AddComponent<InterfaceManagerStub>();
    // The overload that takes an existing component keeps the first entry too: other stays on the
    // host but is not registered.
    m_facade.AddManager(ManagerName::Interface, other);
    EXPECT_EQ(m_facade.GetManager<InterfaceManagerStub>(ManagerName::Interface), first);
}

TEST_F(FacadeTest, AManagerIsRegisteredAfterItsCreationHandler) {
    m_facade.AddManager<InterfaceManagerStub>(ManagerName::Interface);
    m_facade.AddManager<GameManagerStub>(ManagerName::Game);
    auto* game = m_facade.GetManager<GameManagerStub>(ManagerName::Game);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->sawItself);
    // Interface was registered beforehand, so the handler could find it although its own manager
    // was not yet listed.
    EXPECT_EQ(game->sawInterface, m_facade.GetManager<InterfaceManagerStub>(ManagerName::Interface));
}

TEST_F(FacadeTest, AViewLooksAgainUntilTheManagerIsThere) {
    auto& view = m_host.AddComponent<GameManagerStub>();
    // The handler has already looked once inside AddComponent and found nothing. A failed lookup
    // must not be remembered, or the view would miss a manager added later.
    EXPECT_EQ(view.Manager<InterfaceManagerStub>(), nullptr);
    m_facade.AddManager<InterfaceManagerStub>(ManagerName::Interface);
    EXPECT_NE(view.Manager<InterfaceManagerStub>(), nullptr);
}

TEST_F(FacadeTest, WrongTypesMissingNamesAndRemoval) {
    m_facade.AddManager<InterfaceManagerStub>(ManagerName::Interface);
    // A name that is taken by another type throws, while an unknown name gives null.
    EXPECT_THROW(m_facade.GetManager<GameManagerStub>(ManagerName::Interface), Error);
    EXPECT_EQ(m_facade.GetManager<GameManagerStub>("NoSuchManager"), nullptr);

    m_facade.RemoveManager("NoSuchManager");
    m_facade.RemoveManager(ManagerName::Interface);
    EXPECT_EQ(m_facade.GetManager<InterfaceManagerStub>(ManagerName::Interface), nullptr);
    // The lookup fails directly after RemoveManager, but the component is checked after a frame,
    // when its destruction has taken effect.
    m_engine.RunFrame();
    EXPECT_TRUE(m_host.GetComponents<InterfaceManagerStub>().empty());
}

TEST_F(FacadeTest, ADestroyedManagerIsNotFound) {
    m_facade.AddManager<InterfaceManagerStub>(ManagerName::Interface);
    // The component is destroyed without telling the facade, so the registry must not hand out its
    // stale entry.
    m_host.GetComponent<InterfaceManagerStub>()->Destroy();
    m_engine.RunFrame();
    EXPECT_EQ(m_facade.GetManager<InterfaceManagerStub>(ManagerName::Interface), nullptr);
}

TEST(FacadeWithoutHost, AddingNeedsTheGameManagerObject) {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    EXPECT_THROW(AppFacade::Instance().AddManager<InterfaceManagerStub>(ManagerName::Interface), Error);
    auto& host = engine::SceneObject::Create("GameManager");
    EXPECT_EQ(Facade::AppGameManager(), &host);
    host.Destroy();
    engine.RunFrame();
    auto& again = engine::SceneObject::Create("GameManager");
    // The host is looked up anew after its object is gone; a pointer kept from the first lookup
    // would dangle here.
    EXPECT_EQ(Facade::AppGameManager(), &again);
}

}  // namespace
}  // namespace kv
