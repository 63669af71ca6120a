#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/core/facade.h"
#include "framework/core/manager_name.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace kv {

/// The managers that start-up adds, one slot for each registry name, added in registry order whatever the order
/// in which the slots were filled. The layer that builds a manager fills its slot with one line:
///
///     ManagerStartup::Instance().Set<HttpManager>();
class ManagerStartup {
public:
    static ManagerStartup& Instance();
    /// Fills the slots of the managers of this library.
    ManagerStartup();

    template <class T>
    void Set() {
        static_assert(ManagerName::IndexOf(T::kManagerName) < ManagerName::kStartupOrder.size());
        m_adders[ManagerName::IndexOf(T::kManagerName)] = [](Facade& facade) { facade.AddManager<T>(T::kManagerName); };
    }
    /// Adds a step that runs once every manager is added and the stored settings are applied (automatic quality,
    /// the bloom command), in the order added.
    void AddFinishingStep(std::function<void()> step) { m_finishingSteps.push_back(std::move(step)); }

    void AddManagers(Facade& facade) const;
    void RunFinishingSteps() const;

private:
    std::array<std::function<void(Facade&)>, ManagerName::kStartupOrder.size()> m_adders;
    std::vector<std::function<void()>> m_finishingSteps;
};

/// The entry component of the start-up scene: fixes the frame rate, records the screen, sets the data paths and
/// adds the managers to the scene object named "GameManager". A second entry component destroys its own object.
class GameEntrance final : public engine::Component {
public:
    /// The entry component whose start-up has finished, or null.
    static GameEntrance* _instance();

    void OnStart() override;

    void GameStartBegin();
    void MobileResulutionSetting();
};

}  // namespace kv
