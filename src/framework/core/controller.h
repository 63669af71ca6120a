#pragma once

#include "framework/core/message.h"

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

/// Anything that receives named messages.
class IView {
public:
    virtual ~IView() = default;
    virtual void OnMessage(const Message& message) = 0;
};

/// A command run for a notification; a fresh instance serves each message.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute(const Message& message) = 0;
};

/// The base a command class derives from; does nothing.
class ControllerCommand : public ICommand {
public:
    void Execute(const Message&) override {}
};

/// Makes a new command instance for each message.
using CommandFactory = std::function<std::unique_ptr<ICommand>()>;

/// The small dispatcher behind the facade's SendMessageCommand: a notification name runs its registered command
/// class or, when it has none, reaches every view registered for the name. Any thread may use it; handlers run on
/// the sender's thread, outside the lock, so they may register and remove names themselves.
class Controller {
public:
    /// The running application's dispatcher.
    static Controller& Instance();

    /// Registers the command class T under the name; a later registration replaces an earlier one.
    template <class T>
    void RegisterCommand(const std::string& messageName) {
        RegisterCommand(messageName, [] { return std::make_unique<T>(); });
    }
    void RegisterCommand(const std::string& messageName, CommandFactory factory);
    /// Adds the names to the view's list, each once; a new view goes after the views registered before.
    void RegisterViewCommand(IView& view, std::span<const std::string> commandNames);
    void ExecuteCommand(const Message& note);
    void RemoveCommand(std::string_view messageName);
    /// Removes the names from the view's list; the view's entry stays, even with an empty list.
    void RemoveViewCommand(IView& view, std::span<const std::string> commandNames);
    bool HasCommand(std::string_view messageName) const;
    /// Drops every registration of a view that is going away, so that nothing calls it later.
    void ForgetView(IView& view);

private:
    struct ViewEntry {
        IView* view;
        std::vector<std::string> names;
    };
    mutable std::mutex m_syncRoot;
    std::unordered_map<std::string, CommandFactory> m_commandMap;
    std::vector<ViewEntry> m_viewCmdMap;  // in order of first registration
};

}  // namespace kv
