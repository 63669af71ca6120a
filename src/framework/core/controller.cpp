#include "framework/core/controller.h"

#include "engine/core/engine.h"

#include <algorithm>

namespace kv {

Controller& Controller::Instance() { return engine::Engine::Current().Service<Controller>(); }

void Controller::RegisterCommand(const std::string& messageName, CommandFactory factory) {
    std::lock_guard lock(m_syncRoot);
    m_commandMap[messageName] = std::move(factory);
}

void Controller::RegisterViewCommand(IView& view, std::span<const std::string> commandNames) {
    std::lock_guard lock(m_syncRoot);
    auto entry = std::find_if(m_viewCmdMap.begin(), m_viewCmdMap.end(), [&](auto& e) { return e.view == &view; });
    if (entry == m_viewCmdMap.end()) {
        m_viewCmdMap.push_back({&view, {commandNames.begin(), commandNames.end()}});
        return;
    }
    for (auto& name : commandNames)
        if (std::find(entry->names.begin(), entry->names.end(), name) == entry->names.end())
            entry->names.push_back(name);
}

void Controller::ExecuteCommand(const Message& note) {
    CommandFactory command;
    std::vector<IView*> views;
    {
        std::lock_guard lock(m_syncRoot);
        if (auto found = m_commandMap.find(std::string(note.NameText())); note.Name() && found != m_commandMap.end()) {
            command = found->second;
        } else if (note.Name()) {
            for (auto& entry : m_viewCmdMap)
                if (std::find(entry.names.begin(), entry.names.end(), *note.Name()) != entry.names.end())
                    views.push_back(entry.view);
        }
    }
    if (command) {
        if (auto instance = command()) instance->Execute(note);
        return;
    }
    for (auto* view : views) view->OnMessage(note);
}

void Controller::RemoveCommand(std::string_view messageName) {
    std::lock_guard lock(m_syncRoot);
    m_commandMap.erase(std::string(messageName));
}

void Controller::RemoveViewCommand(IView& view, std::span<const std::string> commandNames) {
    std::lock_guard lock(m_syncRoot);
    for (auto& entry : m_viewCmdMap) {
        if (entry.view != &view) continue;
        std::erase_if(entry.names, [&](const std::string& name) {
            return std::find(commandNames.begin(), commandNames.end(), name) != commandNames.end();
        });
    }
}

bool Controller::HasCommand(std::string_view messageName) const {
    std::lock_guard lock(m_syncRoot);
    return m_commandMap.contains(std::string(messageName));
}

void Controller::ForgetView(IView& view) {
    std::lock_guard lock(m_syncRoot);
    std::erase_if(m_viewCmdMap, [&](auto& entry) { return entry.view == &view; });
}

}  // namespace kv
