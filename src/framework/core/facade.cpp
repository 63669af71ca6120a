#include "framework/core/facade.h"

#include "engine/core/engine.h"

namespace kv {
namespace {

/// The cached "GameManager" object of the running application.
struct GameManagerObject {
    engine::Ref<engine::SceneObject> object;
};

}  // namespace

void Facade::InitFramework() {
    if (!m_controller) m_controller = &Controller::Instance();
}

engine::SceneObject* Facade::AppGameManager() {
    auto& cached = engine::Engine::Current().Service<GameManagerObject>().object;
    if (!cached || cached->IsDestroying()) cached = engine::SceneObject::Find("GameManager");
    return cached.get();
}

void Facade::Register(std::string_view typeName, engine::Object& object) {
    m_Managers.try_emplace(std::string(typeName), engine::Ref<engine::Object>(object));
}

void Facade::RemoveManager(std::string_view typeName) {
    auto found = m_Managers.find(typeName);
    if (found == m_Managers.end()) return;
    if (auto* component = dynamic_cast<engine::Component*>(found->second.get())) component->Destroy();
    m_Managers.erase(found);
}

void Facade::RegisterCommand(const std::string& commandName, CommandFactory commandType) {
    m_controller->RegisterCommand(commandName, std::move(commandType));
}

void Facade::RemoveCommand(std::string_view commandName) { m_controller->RemoveCommand(commandName); }

bool Facade::HasCommand(std::string_view commandName) { return m_controller->HasCommand(commandName); }

void Facade::RegisterMultiCommand(CommandFactory commandType, std::span<const std::string> commandNames) {
    for (auto& name : commandNames) RegisterCommand(name, commandType);
}

void Facade::RemoveMultiCommand(std::span<const std::string> commandNames) {
    for (auto& name : commandNames) RemoveCommand(name);
}

void Facade::SendMessageCommand(std::string message, MessageBody body) {
    m_controller->ExecuteCommand(Message(std::move(message), std::move(body)));
}

AppFacade& AppFacade::Instance() { return engine::Engine::Current().Service<AppFacade>(); }

}  // namespace kv
