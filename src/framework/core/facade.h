#pragma once

#include "base/error.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "framework/core/controller.h"

#include <map>
#include <string>
#include <string_view>

namespace kv {

/// The registry through which every manager finds every other one, and the front of the command dispatcher.
/// Managers are components of the one scene object named "GameManager"; each is registered under a fixed name
/// (ManagerName). Entries are never replaced; a manager that is destroyed simply stops being found.
class Facade {
public:
    Facade() = default;
    Facade(const Facade&) = delete;
    virtual ~Facade() = default;

    /// Takes the dispatcher unless it has one already.
    virtual void InitFramework();

    /// The scene object named "GameManager", found again whenever the cached one is gone; null when there is none.
    static engine::SceneObject* AppGameManager();

    /// When a manager is registered under the name, returns it as a T. Otherwise adds a new T to the "GameManager"
    /// object (its OnCreate runs inside this call, before the registration), registers it and returns null.
    /// Raises kv::Error when there is no "GameManager" object, or when the registered object is not a T.
    template <class T>
    T* AddManager(std::string_view typeName) {
        if (auto found = m_Managers.find(typeName); found != m_Managers.end()) return Cast<T>(found->second, typeName);
        auto* host = AppGameManager();
        if (!host) throw Error("no scene object named \"GameManager\" holds the managers");
        T& added = host->AddComponent<T>();
        Register(typeName, added);
        return nullptr;
    }
    /// Registers an object under a name unless the name is taken.
    void AddManager(std::string_view typeName, engine::Object& object) { Register(typeName, object); }

    /// The live object registered under the name as a T; null when nothing (alive) is registered under it. Raises
    /// kv::Error when the object is not a T.
    template <class T>
    T* GetManager(std::string_view typeName) const {
        auto found = m_Managers.find(typeName);
        return found == m_Managers.end() ? nullptr : Cast<T>(found->second, typeName);
    }
    /// Destroys a registered component and forgets the name.
    void RemoveManager(std::string_view typeName);

    virtual void RegisterCommand(const std::string& commandName, CommandFactory commandType);
    virtual void RemoveCommand(std::string_view commandName);
    virtual bool HasCommand(std::string_view commandName);
    void RegisterMultiCommand(CommandFactory commandType, std::span<const std::string> commandNames);
    void RemoveMultiCommand(std::span<const std::string> commandNames);

    /// Builds a message of the name and body and hands it to the dispatcher. Safe from any thread once the facade
    /// exists.
    void SendMessageCommand(std::string message, MessageBody body);

protected:
    Controller* m_controller = nullptr;

private:
    void Register(std::string_view typeName, engine::Object& object);
    template <class T>
    static T* Cast(const engine::Ref<engine::Object>& entry, std::string_view typeName) {
        auto* object = entry.get();
        if (!object) return nullptr;
        auto* typed = dynamic_cast<T*>(object);
        if (!typed) throw Error("the manager registered as \"{}\" is not of the type asked for", typeName);
        return typed;
    }

    std::map<std::string, engine::Ref<engine::Object>, std::less<>> m_Managers;
};

/// The one facade of the running application.
class AppFacade final : public Facade {
public:
    /// Made on first use, with the dispatcher taken.
    static AppFacade& Instance();
    AppFacade() { InitFramework(); }
};

}  // namespace kv
