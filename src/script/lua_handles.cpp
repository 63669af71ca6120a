/*
 * Works on Lua functions and tables through their registry references. Each table operation pushes
 * the table with PushReferenced, restores the stack with a StackGuard, and moves values across
 * with PushValue and ToValue. A dead handle yields an empty result or no action, while a full Lua
 * stack throws.
 */
#include "script/lua_handles.h"

#include "base/error.h"
#include "script/state_core.h"

namespace kv::script {

namespace detail {

void Reference::Release() {
    // A closed state has no registry to return the slot to. The number is then forgotten, because
    // Lua reuses freed slots and a second unref could free another value's reference.
    if (m_ref != LUA_NOREF && m_core && m_core->L && !m_core->closing) luaL_unref(m_core->L, LUA_REGISTRYINDEX, m_ref);
    m_ref = LUA_NOREF;
}

bool Reference::IsLive() const { return m_ref != LUA_NOREF && m_core && m_core->L && !m_core->closing; }

}  // namespace detail

namespace {
/// The thread to work on for a live handle, with the referenced value pushed; null for a dead handle.
lua_State* PushReferenced(const std::shared_ptr<detail::Reference>& reference) {
    if (!reference || !reference->IsLive()) return nullptr;
    lua_State* L = reference->core()->running();
    // Room for the table and for what the callers push above it.
    if (!lua_checkstack(L, 8)) throw Error("stack overflow");
    lua_rawgeti(L, LUA_REGISTRYINDEX, reference->ref());
    return L;
}

/// Restores a thread's stack top when a native operation ends, however it ends.
class StackGuard {
public:
    /// Keeps the top as it was before the last `pushed` values.
    explicit StackGuard(lua_State* L, int pushed = 0) : m_L(L), m_top(L ? lua_gettop(L) - pushed : 0) {}
    StackGuard(const StackGuard&) = delete;
    ~StackGuard() {
        if (m_L) lua_settop(m_L, m_top);
    }
    int top() const { return m_top; }

private:
    lua_State* m_L;
    int m_top;
};
}  // namespace

std::optional<ValueList> LuaFunction::Call(std::span<const Value> args) const {
    if (!m_reference || !m_reference->IsLive()) return std::nullopt;
    StateCore& core = *m_reference->core();
    lua_State* L = core.running();
    if (!lua_checkstack(L, static_cast<int>(args.size()) + 6)) throw Error("stack overflow");
    // Taken before anything is pushed, so the handler, the function and the results are all
    // removed, even when the call throws.
    StackGuard guard(L);
    // The traceback handler lies directly beneath the function and its arguments. With two
    // arguments the stack gains handler, function, first, second.
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_reference->ref());
    for (const Value& arg : args) detail::PushValue(core, L, arg);
    return detail::ProtectedCall(core, L, static_cast<int>(args.size()));
}

namespace detail {
bool Reference::SameValue(const std::shared_ptr<Reference>& a, const std::shared_ptr<Reference>& b) {
    // Covers copies of one handle, even a released one, and two empty handles, which compare
    // equal.
    if (a == b) return true;
    // Registry numbers mean something only within their own state, so references of different
    // cores are never equal.
    if (!a || !b || !a->IsLive() || !b->IsLive() || a->core() != b->core()) return false;
    lua_State* L = a->core()->running();
    if (!lua_checkstack(L, 2)) throw Error("stack overflow");
    StackGuard guard(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, a->ref());
    lua_rawgeti(L, LUA_REGISTRYINDEX, b->ref());
    // Raw comparison skips the __eq metamethod: two tables with the same content are still
    // different values.
    return lua_rawequal(L, -1, -2) != 0;
}
}  // namespace detail

bool operator==(const LuaFunction& a, const LuaFunction& b) {
    return detail::Reference::SameValue(a.m_reference, b.m_reference);
}

bool operator==(const LuaTable& a, const LuaTable& b) {
    return detail::Reference::SameValue(a.m_reference, b.m_reference);
}

void LuaFunction::Release() {
    if (m_reference) m_reference->Release();
}

Value LuaTable::Get(std::string_view key) const {
    lua_State* L = PushReferenced(m_reference);
    if (!L) return {};
    // PushReferenced has already added the table. If the top was 5 before it and is 6 now, a
    // pushed count of 1 makes the guard restore 5.
    StackGuard guard(L, 1);
    // Passing the length lets the key be a view with no terminator, or hold zero bytes.
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, -2);
    return detail::ToValue(*m_reference->core(), L, -1);
}

Value LuaTable::Get(const char* key) const { return Get(std::string_view(key)); }

Value LuaTable::Get(const Value& key) const {
    lua_State* L = PushReferenced(m_reference);
    if (!L) return {};
    StackGuard guard(L, 1);
    detail::PushValue(*m_reference->core(), L, key);
    lua_rawget(L, -2);
    return detail::ToValue(*m_reference->core(), L, -1);
}

Value LuaTable::At(int64_t index) const {
    lua_State* L = PushReferenced(m_reference);
    if (!L) return {};
    StackGuard guard(L, 1);
    lua_rawgeti(L, -1, static_cast<int>(index));
    return detail::ToValue(*m_reference->core(), L, -1);
}

void LuaTable::Set(std::string_view key, const Value& value) const {
    lua_State* L = PushReferenced(m_reference);
    if (!L) return;
    StackGuard guard(L, 1);
    lua_pushlstring(L, key.data(), key.size());
    detail::PushValue(*m_reference->core(), L, value);
    // Key and value lie above the table, which puts it at -3; lua_rawset pops both.
    lua_rawset(L, -3);
}

void LuaTable::Set(int64_t index, const Value& value) const {
    lua_State* L = PushReferenced(m_reference);
    if (!L) return;
    StackGuard guard(L, 1);
    detail::PushValue(*m_reference->core(), L, value);
    // Only the value was pushed, so here the table is at -2.
    lua_rawseti(L, -2, static_cast<int>(index));
}

size_t LuaTable::Length() const {
    lua_State* L = PushReferenced(m_reference);
    if (!L) return 0;
    StackGuard guard(L, 1);
    return lua_objlen(L, -1);
}

void LuaTable::ForEach(const std::function<void(const Value& key, const Value& value)>& visit) const {
    lua_State* L = PushReferenced(m_reference);
    if (!L) return;
    StackGuard guard(L, 1);
    StateCore& core = *m_reference->core();
    // Gather first: the visitor may call scripts that change the table.
    std::vector<std::pair<Value, Value>> pairs;
    // A nil key starts the walk. Each lua_next replaces the key with the next pair, and at the end
    // it pushes nothing.
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        pairs.emplace_back(detail::ToValue(core, L, -2), detail::ToValue(core, L, -1));
        // Removes the value but leaves the key, from which lua_next continues.
        lua_pop(L, 1);
    }
    // Drops the table before visiting, so nested script calls start from the original stack top.
    // The gathered values no longer need it.
    lua_settop(L, guard.top());
    for (auto& [key, value] : pairs) visit(key, value);
}

ValueList LuaTable::ToList() const {
    ValueList list;
    const size_t n = Length();
    list.reserve(n);
    // A nil inside the length keeps its place in the list: {1, nil, 3} with length 3 gives three
    // entries. A dead handle has length 0 and gives an empty list.
    for (size_t i = 1; i <= n; ++i) list.push_back(At(static_cast<int64_t>(i)));
    return list;
}

void LuaTable::Release() {
    if (m_reference) m_reference->Release();
}

}  // namespace kv::script
