#pragma once

#include "engine/core/object.h"

#include <cstddef>
#include <type_traits>

namespace kv::engine {

/// A handle to an engine-owned object that is false once its target is destroyed. Everyone but the engine holds
/// objects this way: components, routines, late callbacks and scripts.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_id(object ? object->id() : ObjectId{}) {}
    Ref(T& object) : m_id(object.id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : m_id(other.id()) {}

    /// The target, or null once it is destroyed.
    T* get() const {
        static_assert(std::is_base_of_v<Object, T>);
        if (!m_id) return nullptr;
        auto* table = CurrentObjectTable();
        return table ? static_cast<T*>(table->Find(m_id)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    ObjectId id() const { return m_id; }
    void reset() { m_id = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_id == b.m_id; }

    /// A handle of a derived type when the target is one, otherwise an empty handle.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    ObjectId m_id;
};

}  // namespace kv::engine
