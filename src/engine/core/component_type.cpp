#include "engine/core/component_type.h"

#include "base/error.h"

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

void ThrowFieldKind(std::string_view field, std::string_view expected) {
    throw Error("field '{}' needs {}", field, expected);
}

}  // namespace kv::engine
