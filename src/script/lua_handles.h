#pragma once

// Native handles to script functions and tables. Lua headers stay out: the runtime does the stack work.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kv::script {

class Value;
using ValueList = std::vector<Value>;
struct StateCore;

namespace detail {
/// One registry reference of a script value, shared by every copy of a handle. Releasing it frees the reference for
/// all copies; a reference outliving its state is inert.
class Reference {
public:
    Reference(std::shared_ptr<StateCore> core, int ref) : m_core(std::move(core)), m_ref(ref) {}
    Reference(const Reference&) = delete;
    ~Reference() { Release(); }

    void Release();
    bool IsLive() const;
    int ref() const { return m_ref; }
    StateCore* core() const { return m_core.get(); }

    /// True when both name one script value: each crossing to native code makes a reference of its own.
    static bool SameValue(const std::shared_ptr<Reference>& a, const std::shared_ptr<Reference>& b);

private:
    std::shared_ptr<StateCore> m_core;
    int m_ref;
};
}  // namespace detail

/// A native handle to a script function. Native code calls it with an argument list and releases it when done; a
/// released handle (or one whose state is gone) is not called again. Copies share one reference.
class LuaFunction {
public:
    LuaFunction() = default;
    explicit LuaFunction(std::shared_ptr<detail::Reference> reference) : m_reference(std::move(reference)) {}

    /// True while the function can still be called.
    explicit operator bool() const { return m_reference && m_reference->IsLive(); }

    /// Calls the function; its results in Lua's order, or nothing when it returned none (or was released). A script
    /// error comes back as a ScriptError carrying the traceback.
    std::optional<ValueList> Call(std::span<const Value> args) const;
    template <class... Args>
    std::optional<ValueList> operator()(Args&&... args) const;

    /// Gives the function up for every copy of this handle.
    void Release();
    void Dispose() { Release(); }

    /// Both name the same script function, however many times it crossed to native code.
    friend bool operator==(const LuaFunction& a, const LuaFunction& b);

    const std::shared_ptr<detail::Reference>& reference() const { return m_reference; }

private:
    std::shared_ptr<detail::Reference> m_reference;
};

/// A native handle to a script table: visit, lookup by key or 1-based index, length.
class LuaTable {
public:
    LuaTable() = default;
    explicit LuaTable(std::shared_ptr<detail::Reference> reference) : m_reference(std::move(reference)) {}

    explicit operator bool() const { return m_reference && m_reference->IsLive(); }

    /// The value under a key (raw lookup, no metamethods); nil when absent.
    Value Get(std::string_view key) const;
    Value Get(const char* key) const;
    Value Get(const Value& key) const;
    /// The value at a 1-based index; nil when absent.
    Value At(int64_t index) const;
    /// Sets a field (raw), nil removes it.
    void Set(std::string_view key, const Value& value) const;
    void Set(int64_t index, const Value& value) const;
    /// The length operator of Lua.
    size_t Length() const;
    /// Visits every key and value pair in Lua's iteration order.
    void ForEach(const std::function<void(const Value& key, const Value& value)>& visit) const;
    /// The array part as a list (1 to Length).
    ValueList ToList() const;

    void Release();
    void Dispose() { Release(); }

    /// Both name the same script table.
    friend bool operator==(const LuaTable& a, const LuaTable& b);

    const std::shared_ptr<detail::Reference>& reference() const { return m_reference; }

private:
    std::shared_ptr<detail::Reference> m_reference;
};

}  // namespace kv::script
