/*
 * Connects a view to the message dispatcher and to the other managers, and takes it out of the
 * dispatcher when it is destroyed.
 */
#include "framework/core/view.h"

#include "engine/core/engine.h"

namespace kv {

View::~View() {
    // A view can be destroyed when the engine no longer runs or holds no controller, so both are
    // checked first.
    if (engine::Engine::Running())
        if (auto* controller = engine::Engine::Current().FindService<Controller>()) controller->ForgetView(*this);
}

AppFacade& View::facade() {
    if (!m_Facade) m_Facade = &AppFacade::Instance();
    return *m_Facade;
}

void View::SetManagerCache(std::string_view name, engine::Component* manager) {
    // A name outside the registry yields an index past the array and is ignored.
    if (auto index = ManagerName::IndexOf(name); index < m_managers.size()) m_managers[index] = manager;
}

void View::RegisterMessage(IView& view, std::span<const std::string> messages) {
    if (!messages.empty()) Controller::Instance().RegisterViewCommand(view, messages);
}

void View::RemoveMessage(IView& view, std::span<const std::string> messages) {
    if (!messages.empty()) Controller::Instance().RemoveViewCommand(view, messages);
}

}  // namespace kv
