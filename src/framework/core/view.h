#pragma once

#include "engine/core/component.h"
#include "framework/core/controller.h"
#include "framework/core/facade.h"
#include "framework/core/manager_name.h"

#include <array>
#include <span>
#include <string>

namespace kv {

/// A manager that can be found by its registered name: it names it in `kManagerName`.
template <class T>
concept RegisteredManager = requires {
    { T::kManagerName } -> std::convertible_to<std::string_view>;
};

/// The base of every manager and of the per-panel script behaviour: a component that receives named messages and
/// caches its look-ups of the other managers. A look-up that finds nothing is tried again on the next use.
class View : public engine::Component, public IView {
public:
    ~View() override;

    AppFacade& facade();

    /// The manager registered under T::kManagerName, cached while it lives; null while it is not registered.
    template <RegisteredManager T>
    T* Manager() {
        constexpr size_t index = ManagerName::IndexOf(T::kManagerName);
        static_assert(index < ManagerName::kStartupOrder.size(), "not a registry name");
        if (auto* cached = m_managers[index].get()) return static_cast<T*>(cached);
        T* found = facade().GetManager<T>(T::kManagerName);
        m_managers[index] = found;
        return found;
    }
    /// Overwrites the cached script host (the one manager whose cache can be set).
    void SetManagerCache(std::string_view name, engine::Component* manager);

    void OnMessage(const Message&) override {}

    /// Registers the view for the names with the dispatcher; an empty list does nothing.
    static void RegisterMessage(IView& view, std::span<const std::string> messages);
    static void RemoveMessage(IView& view, std::span<const std::string> messages);

private:
    AppFacade* m_Facade = nullptr;
    std::array<engine::Ref<engine::Component>, ManagerName::kStartupOrder.size()> m_managers;
};

}  // namespace kv
