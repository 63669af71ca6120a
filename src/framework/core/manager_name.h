#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kv {

/// The names the managers are registered under, listed in the order start-up adds them.
struct ManagerName {
    static constexpr std::string_view Lua = "LuaScriptMgr";
    static constexpr std::string_view Http = "HttpManager";
    static constexpr std::string_view Music = "MusicManager";
    static constexpr std::string_view Timer = "TimeManager";
    static constexpr std::string_view Network = "NetworkManager";
    static constexpr std::string_view Resource = "ResourceManager";
    static constexpr std::string_view Thread = "ThreadManager";
    static constexpr std::string_view Asset = "AssetManager";
    static constexpr std::string_view Entity = "EntityManager";
    static constexpr std::string_view Interface = "InterfaceManager";
    static constexpr std::string_view Game = "GameManager";

    /// Every name, in registry order.
    static constexpr std::array<std::string_view, 11> kStartupOrder = {
        Lua, Http, Music, Timer, Network, Resource, Thread, Asset, Entity, Interface, Game};

    /// The place of a name in the registry order, or kStartupOrder.size() for another name.
    static constexpr size_t IndexOf(std::string_view name) {
        for (size_t i = 0; i < kStartupOrder.size(); ++i)
            if (kStartupOrder[i] == name) return i;
        return kStartupOrder.size();
    }
};

}  // namespace kv
