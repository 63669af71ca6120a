#pragma once

#include "engine/core/object.h"

#include <atomic>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace kv::script {

namespace detail {
int NextTypeId();
/// A small dense number for each C++ type that bindings mention, so that a state finds its class without hashing.
template <class T>
int TypeIdOf() {
    static const int id = NextTypeId();
    return id;
}
}  // namespace detail

/// A class registered in one state: its names, its bases and how to treat its instances. Engine objects (Object
/// subclasses) are held by handle and their text form is "null" once destroyed; other classes are shared records.
struct ClassInfo {
    struct BaseLink {
        const ClassInfo* base;
        void* (*upcast)(void*);
    };

    std::string name;      // "ByteBuffer"
    std::string fullName;  // "ZuravodadO.ByteBuffer"
    std::string doc;       // one line on what it is, for the script reference
    std::type_index type = typeid(void);
    int typeId = 0;
    bool engineObject = false;
    std::vector<BaseLink> bases;
    int depth = 0;  // the longest chain of declared bases

    /// Engine objects: whether an object is of this class, and its address as this class.
    bool (*isInstance)(engine::Object*) = nullptr;
    void* (*fromObject)(engine::Object*) = nullptr;
    /// Both optional; without them equality is identity and the text form is the class name.
    std::function<bool(const void*, const void*)> equals;
    std::function<std::string(const void*)> toString;

    // Registry references of the class table and the member tables; owned by the state.
    int metatableRef = -2;
    int classTableRef = -2;
    int gettersRef = -2;
    int settersRef = -2;
    int staticGettersRef = -2;
    int staticSettersRef = -2;

    /// The address of an instance of this class as the given base (or this class); null when it is not one.
    void* UpcastTo(void* instance, const ClassInfo& target) const;
    bool DerivesFrom(const ClassInfo& target) const;
};

}  // namespace kv::script
