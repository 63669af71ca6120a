#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <functional>
#include <string>
#include <string_view>

namespace kv {

/// A self-trimming pool of child objects on a scene object of its own: objects given back wait as its inactive
/// children, and while more than `maxCacheCount` wait, one of them is destroyed every `timeIntervalToDelete`
/// seconds of real time. New objects come from a maker, which may answer at once or later.
class GameObjectPool final : public engine::Component {
public:
    /// Receives a new or reused object and a message text (empty).
    using CreateCallback = std::function<void(engine::SceneObject* go, std::string_view message)>;
    /// Makes one object and hands it to the callback, at once or later.
    using CreateNewFunc = std::function<void(CreateCallback)>;

    /// A new pool object that survives scene loads, set up with Init; null when the pool cannot be made.
    static GameObjectPool* Create(std::string poolName, CreateNewFunc createNewFunc, int initialCount,
                                  int maxCacheCount, float timeIntervalToDelete, bool keepGoTransParent);

    /// Names the pool object, keeps the settings and asks the maker for initialCount objects to hold.
    void Init(std::string poolName, CreateNewFunc createNewFunc, int initialCount, int maxCacheCount,
              float timeIntervalToDelete, bool keepGoTransParent);
    /// Hands out the first waiting object, activated and under goTransParent, or asks the maker for one.
    void Get(const CreateCallback& createCallback);
    /// Takes an object back as an inactive child; one that already waits here is left as it is.
    void Back(engine::SceneObject* go);

    size_t Count() const;

    void OnStart() override;
    void OnUpdate() override;

    CreateNewFunc createNewFunc;
    bool keepGoTransParent = false;
    engine::Ref<engine::Transform> goTransParent;
    float timeIntervalToDelete = 1;
    int maxCacheCount = 10;
    double lastCheckTime = 0;
    double curTime = 0;

private:
    /// The waiting children, those on their way out left aside.
    engine::SceneObject* FirstWaiting() const;
};

}  // namespace kv
