/*
 * Follows a message from AppFacade::SendMessageCommand to its receiver, which is a command
 * registered under the name or else the views that listed that name. Controller and AppFacade are
 * reached through their Instance() calls while the fixture's engine is alive, and views are
 * registered by reference. Small recording views and a counting command show who was called, how
 * often and in what order. The last test follows a notice through AppView to the labels drawn on
 * screen.
 */
#include "framework/core/controller.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/immediate_gui.h"
#include "framework/core/app_view.h"
#include "framework/core/facade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

struct RecordingView : IView {
    std::vector<std::string> received;
    void OnMessage(const Message& message) override { received.emplace_back(message.NameText()); }
};

// Commands are created by the controller out of the test's reach, so they report through these
// globals. SetUp resets both, because globals outlive the fixture.
int g_commandInstances = 0;
std::vector<std::string> g_executed;

struct CountingCommand : ControllerCommand {
    CountingCommand() { ++g_commandInstances; }
    void Execute(const Message& message) override { g_executed.emplace_back(BodyText(message.Body())); }
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_commandInstances = 0;
        g_executed.clear();
    }
    engine::Engine m_engine{engine::EngineOptions{.fixedStep = true}};
    // The members are initialized in order of declaration, so the engine exists before the two
    // instances are fetched.
    Controller& m_controller = Controller::Instance();
    AppFacade& m_facade = AppFacade::Instance();
};

TEST_F(ControllerTest, ViewsReceiveTheirNamesUntilRemoved) {
    RecordingView view;
    const std::vector<std::string> names = {"UpdateProgress", "UpdateMessage"};
    m_controller.RegisterViewCommand(view, names);
    // Naming UpdateMessage again must not add a second entry: the two sends below give two
    // receipts, where a duplicate entry would give four.
    m_controller.RegisterViewCommand(view, std::vector<std::string>{"UpdateMessage", "UpdateExtract"});
    m_facade.SendMessageCommand("UpdateProgress", std::string("1 MB"));
    m_facade.SendMessageCommand("UpdateMessage", {});
    m_facade.SendMessageCommand("UpdateMessage", {});
    EXPECT_EQ(view.received, (std::vector<std::string>{"UpdateProgress", "UpdateMessage", "UpdateMessage"}));

    view.received.clear();
    // Removal works by name, so the view keeps its UpdateMessage registration.
    m_controller.RemoveViewCommand(view, std::vector<std::string>{"UpdateProgress"});
    m_facade.SendMessageCommand("UpdateProgress", {});
    m_facade.SendMessageCommand("UpdateMessage", {});
    m_facade.SendMessageCommand("UpdateDownloadError", std::string("a/b"));  // nobody listens
    EXPECT_EQ(view.received, (std::vector<std::string>{"UpdateMessage"}));
}

TEST_F(ControllerTest, ViewsAreCalledInOrderOfFirstRegistration) {
    std::vector<std::string> order;
    struct Named : IView {
        // A local class cannot use the automatic variables of the function around it, so the
        // shared list is passed in as a pointer.
        std::vector<std::string>* order;
        std::string name;
        Named(std::vector<std::string>* o, std::string n) : order(o), name(std::move(n)) {}
        void OnMessage(const Message&) override { order->push_back(name); }
    } first(&order, "first"), second(&order, "second");
    m_controller.RegisterViewCommand(second, std::vector<std::string>{"X"});
    m_controller.RegisterViewCommand(first, std::vector<std::string>{"X"});
    // Registering under another name does not move a view within X: second came first there and is
    // still called first.
    m_controller.RegisterViewCommand(second, std::vector<std::string>{"Y"});
    m_facade.SendMessageCommand("X", {});
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

TEST_F(ControllerTest, ACommandTakesPrecedenceAndIsFreshForEachMessage) {
    RecordingView view;
    m_controller.RegisterViewCommand(view, std::vector<std::string>{"UpdateMessage"});
    m_controller.RegisterCommand<CountingCommand>("UpdateMessage");
    EXPECT_TRUE(m_facade.HasCommand("UpdateMessage"));
    m_facade.SendMessageCommand("UpdateMessage", std::string("a"));
    m_facade.SendMessageCommand("UpdateMessage", std::string("b"));
    EXPECT_EQ(g_executed, (std::vector<std::string>{"a", "b"}));
    // Two messages make two instances, so a command cannot carry state in its members from one
    // message to the next.
    EXPECT_EQ(g_commandInstances, 2);
    EXPECT_TRUE(view.received.empty());

    // The view's registration was hidden by the command, not replaced, so removing the command
    // lets message c reach the view.
    m_facade.RemoveCommand("UpdateMessage");
    EXPECT_FALSE(m_facade.HasCommand("UpdateMessage"));
    m_facade.SendMessageCommand("UpdateMessage", std::string("c"));
    EXPECT_EQ(view.received, (std::vector<std::string>{"UpdateMessage"}));
}

TEST_F(ControllerTest, AFailingViewStopsTheRestOfTheList) {
    struct Failing : IView {
        void OnMessage(const Message&) override { throw std::runtime_error("view failed"); }
    } failing;
    RecordingView after;
    m_controller.RegisterViewCommand(failing, std::vector<std::string>{"X"});
    m_controller.RegisterViewCommand(after, std::vector<std::string>{"X"});
    // The exception passes through SendMessageCommand to the sender, and views later in the list
    // miss that message.
    EXPECT_THROW(m_facade.SendMessageCommand("X", {}), std::runtime_error);
    EXPECT_TRUE(after.received.empty());
}

TEST_F(ControllerTest, AViewMayChangeRegistrationsWhileItIsCalled) {
    struct SelfRemoving : IView {
        int calls = 0;
        void OnMessage(const Message&) override {
            ++calls;
            // The view removes itself while the controller is still delivering X, so delivery has
            // to tolerate a list that changes under it. The second send finds no registration, and
            // the count stays at 1.
            Controller::Instance().RemoveViewCommand(*this, std::vector<std::string>{"X"});
        }
    } view;
    m_controller.RegisterViewCommand(view, std::vector<std::string>{"X"});
    m_facade.SendMessageCommand("X", {});
    m_facade.SendMessageCommand("X", {});
    EXPECT_EQ(view.calls, 1);
}

TEST_F(ControllerTest, TheDeveloperViewShowsTheLastUpdateNotice) {
    auto& view = engine::SceneObject::Create("debug").AddComponent<AppView>();
    m_facade.SendMessageCommand("UpdateMessage", std::string("解包完成!!!"));
    EXPECT_EQ(view.message(), "解包完成!!!");
    m_facade.SendMessageCommand("UpdateDownloadError", std::string("a.ab"));
    // The body is a number here, and the view shows it as text. It also replaces the a.ab notice
    // sent just before.
    m_facade.SendMessageCommand("UpdateProgress", 1.5);
    EXPECT_EQ(view.message(), "1.5");
    // Labels are drawn during a frame, so the list can be checked after this call and not directly
    // after the message.
    m_engine.RunFrame();
    auto& labels = engine::ImmediateGui::Current().labels();
    ASSERT_EQ(labels.size(), 5u) << "four developer lines and the notice";
    EXPECT_EQ(labels.back().text, "1.5");
    EXPECT_EQ(labels.back().rect.y, 120);
    view.sceneObject().Destroy();
    // Destruction is given a frame to take effect before the next message is sent.
    m_engine.RunFrame();
    EXPECT_NO_THROW(m_facade.SendMessageCommand("UpdateMessage", {}));  // a destroyed view is not called
}

}  // namespace
}  // namespace kv
