#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace kv::engine {
class SceneAsset;
}

namespace kv {

/// A scene being loaded from the loaded bundles in single mode: when it is done, the scene's root objects stand
/// and every object that was not made to survive scene loads is destroyed (at the end of that frame). A routine
/// awaits it (`co_await *load;`).
class SceneLoad {
public:
    /// Starts loading the scene of that name on the owner's routines; null when no loaded bundle holds it (the
    /// scene bundle "scene/<name>.ab" is asked first).
    static std::shared_ptr<SceneLoad> Start(engine::Component& owner, std::string_view sceneName);

    bool IsDone() const { return m_done; }
    /// From 0 to 1.
    float progress() const { return m_progress; }
    /// Why the scene did not load; empty while it loads and once it has.
    const std::string& error() const { return m_error; }

private:
    static engine::Routine Run(std::shared_ptr<SceneLoad> load, std::shared_ptr<engine::SceneAsset> scene);

    std::string m_name;
    float m_progress = 0;
    bool m_done = false;
    std::string m_error;
};

}  // namespace kv
