#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace kv::engine {

/// The value of one declared component field, as templates load it and cloning copies it.
using FieldValue = std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3, Vector4,
                                Quaternion, Color, Ref<Object>, AssetPtr, std::vector<std::string>, std::vector<double>,
                                std::vector<Ref<Object>>, std::vector<AssetPtr>>;

/// One declared field: how to read and write it on a component of its type. Writing raises kv::Error for a value of
/// the wrong kind, naming the field.
struct FieldInfo {
    std::string name;
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&, const FieldValue&)> set;
    bool enumeration = false;               // a whole number that stands for one of named values
    std::span<const EnumName> enumerators;  // their names, where the enumeration gives them
};

/// A handler that can be called by name with a text argument (clip events, tween callbacks, messages from the
/// platform side).
struct NamedHandler {
    std::string name;
    std::function<void(Component&, std::string_view)> call;
};

/// A component type known by name: how to make one, its fields and its named handlers.
struct ComponentType {
    std::string name;
    const std::type_info* type = nullptr;
    std::function<Component&(SceneObject&)> add;
    /// A new component of this type, not yet attached; cloning attaches it once its fields are set.
    std::function<std::unique_ptr<Component>()> make;
    uint8_t frameHandlers = kNoFrameHandler;
    /// A transform comes only with its scene object and is never added by name.
    bool isTransform = false;
    std::vector<FieldInfo> fields;
    std::vector<NamedHandler> handlers;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const NamedHandler* FindHandler(std::string_view handlerName) const;
};

/// Converts between a member's C++ type and a FieldValue.
template <class M>
struct FieldCodec;

/// Declares a component type's fields and handlers once; loading from templates and cloning both use it. A type
/// declares them in a static member `static void Describe(ComponentTypeBuilder<T>& type)`.
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : m_type(type) {}

    template <class M>
    ComponentTypeBuilder& Field(std::string name, M T::*member) {
        m_type.fields.push_back(FieldInfo{name,
                                          [member](const Component& component) {
                                              return FieldCodec<M>::Encode(static_cast<const T&>(component).*member);
                                          },
                                          [member, name](Component& component, const FieldValue& value) {
                                              static_cast<T&>(component).*member = FieldCodec<M>::Decode(value, name);
                                          },
                                          std::is_enum_v<M>, kEnumNames<M>});
        return *this;
    }
    ComponentTypeBuilder& Handler(std::string name, void (T::*method)(std::string_view)) {
        m_type.handlers.push_back(
            NamedHandler{std::move(name), [method](Component& component, std::string_view argument) {
                             (static_cast<T&>(component).*method)(argument);
                         }});
        return *this;
    }

private:
    ComponentType& m_type;
};

/// Every component type of the running engine, by name. The layers register theirs at start.
class ComponentTypes {
public:
    template <class T>
    ComponentType& Register(std::string name) {
        static_assert(std::is_default_constructible_v<T>, "a component made by name needs a default constructor");
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = &typeid(T);
        type->make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type->frameHandlers = FrameHandlersOf<T>();
        type->isTransform = std::is_base_of_v<Transform, T>;
        if constexpr (!std::is_base_of_v<Transform, T>)
            type->add = [](SceneObject& object) -> Component& { return AddTo<T>(object); };
        if constexpr (requires(ComponentTypeBuilder<T> & builder) { T::Describe(builder); }) {
            ComponentTypeBuilder<T> builder(*type);
            T::Describe(builder);
        }
        return Insert(std::move(type));
    }
    const ComponentType* Find(std::string_view name) const;
    /// Every registered type, in the order of registration.
    const std::vector<std::unique_ptr<ComponentType>>& all() const { return m_types; }
    /// The registered type of a component, or null for a type that was never registered.
    const ComponentType* Of(const Component& component) const;

private:
    template <class T>
    static Component& AddTo(SceneObject& object);
    ComponentType& Insert(std::unique_ptr<ComponentType> type);
    std::vector<std::unique_ptr<ComponentType>> m_types;
};

/// The C++ name of a type, for messages ("kv::engine::Camera").
std::string TypeName(const std::type_info& type);
/// True for a component of one of the engine's own types (cameras, renderers, colliders, widgets), false for the
/// game's components.
bool IsEngineComponent(const Component& component);

/// Raises kv::Error naming the field and the kind that was expected.
[[noreturn]] void ThrowFieldKind(std::string_view field, std::string_view expected);

template <class M>
struct FieldCodec {
    static FieldValue Encode(const M& value) {
        if constexpr (std::is_same_v<M, bool>)
            return value;
        else if constexpr (std::is_enum_v<M>)
            return static_cast<int64_t>(value);
        else if constexpr (std::is_integral_v<M>)
            return static_cast<int64_t>(value);
        else if constexpr (std::is_floating_point_v<M>)
            return static_cast<double>(value);
        else
            return FieldValue(value);
    }
    static M Decode(const FieldValue& value, std::string_view field) {
        if constexpr (std::is_same_v<M, bool>) {
            if (auto* b = std::get_if<bool>(&value)) return *b;
            if (auto* i = std::get_if<int64_t>(&value)) return *i != 0;
            ThrowFieldKind(field, "a bool");
        } else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) {
            if (auto* i = std::get_if<int64_t>(&value)) return static_cast<M>(*i);
            if (auto* d = std::get_if<double>(&value); d && *d == static_cast<double>(static_cast<int64_t>(*d)))
                return static_cast<M>(static_cast<int64_t>(*d));
            ThrowFieldKind(field, "a whole number");
        } else if constexpr (std::is_floating_point_v<M>) {
            if (auto* d = std::get_if<double>(&value)) return static_cast<M>(*d);
            if (auto* i = std::get_if<int64_t>(&value)) return static_cast<M>(*i);
            ThrowFieldKind(field, "a number");
        } else {
            if (auto* exact = std::get_if<M>(&value)) return *exact;
            ThrowFieldKind(field, "another kind of value");
        }
    }
};

/// Handles of a derived component type travel as Ref<Object> and are checked on the way back.
template <class C>
struct FieldCodec<Ref<C>> {
    static FieldValue Encode(const Ref<C>& value) { return Ref<Object>(value); }
    static Ref<C> Decode(const FieldValue& value, std::string_view field) {
        if (std::holds_alternative<std::monostate>(value)) return {};
        auto* ref = std::get_if<Ref<Object>>(&value);
        if (!ref) ThrowFieldKind(field, "an object reference");
        if (!*ref) return {};
        auto* target = dynamic_cast<C*>(ref->get());
        if (!target) ThrowFieldKind(field, "a reference to another kind of object");
        return Ref<C>(target);
    }
};

/// Typed assets travel as AssetPtr and are checked on the way back.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
    static FieldValue Encode(const std::shared_ptr<A>& value) { return AssetPtr(value); }
    static std::shared_ptr<A> Decode(const FieldValue& value, std::string_view field) {
        if (std::holds_alternative<std::monostate>(value)) return {};
        auto* asset = std::get_if<AssetPtr>(&value);
        if (!asset) ThrowFieldKind(field, "an asset");
        if (!*asset) return {};
        auto typed = std::dynamic_pointer_cast<A>(*asset);
        if (!typed) ThrowFieldKind(field, "another kind of asset");
        return typed;
    }
};

}  // namespace kv::engine

#include "engine/core/scene_object.h"

namespace kv::engine {
template <class T>
Component& ComponentTypes::AddTo(SceneObject& object) {
    return object.AddComponent<T>();
}
}  // namespace kv::engine
