#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kv::engine {

/// One value of an enumeration that templates set by number, with the name the component reference shows.
struct EnumName {
    int64_t value;
    std::string_view name;
};

/// The named values of an enumeration; an enumeration that a component field holds specialises this beside its
/// declaration, so that the reference lists what each number means.
template <class E>
inline constexpr std::span<const EnumName> kEnumNames{};

}  // namespace kv::engine
