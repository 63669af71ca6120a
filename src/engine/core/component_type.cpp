#include "engine/core/component_type.h"

#include "base/error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kv::engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (auto& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

const NamedHandler* ComponentType::FindHandler(std::string_view handlerName) const {
    for (auto& handler : handlers)
        if (handler.name == handlerName) return &handler;
    return nullptr;
}

ComponentType& ComponentTypes::Insert(std::unique_ptr<ComponentType> type) {
    if (Find(type->name)) throw Error("component type '{}' is registered twice", type->name);
    m_types.push_back(std::move(type));
    return *m_types.back();
}

const ComponentType* ComponentTypes::Find(std::string_view name) const {
    for (auto& type : m_types)
        if (type->name == name) return type.get();
    return nullptr;
}

const ComponentType* ComponentTypes::Of(const Component& component) const {
    for (auto& type : m_types)
        if (*type->type == typeid(component)) return type.get();
    return nullptr;
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : type.name();
}

bool IsEngineComponent(const Component& component) {
    // The engine's types are exactly those of its namespace; the layers above define theirs elsewhere.
    return TypeName(typeid(component)).starts_with("kv::engine::");
}

void ThrowFieldKind(std::string_view field, std::string_view expected) {
    throw Error("field '{}' needs {}", field, expected);
}

}  // namespace kv::engine
