#pragma once

// The runtime's own view of a state, with the Lua headers: only the runtime's .cpp files include this.
#include "engine/core/component.h"
#include "script/class_info.h"
#include "script/lua_handles.h"
#include "script/module.h"
#include "script/state.h"
#include "script/value.h"

#include <lua.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kv::script {

namespace detail {
/// Every overload of one bound name, the upvalue of its Lua closure.
struct Overloads {
    StateCore* core;
    std::string name;       // "ByteBuffer.ReadShort", for messages
    std::string className;  // "ByteBuffer" for members of a class
    int errorLevel = 1;     // where a message points: 1 the caller, 2 the script around an accessor
    std::vector<std::unique_ptr<Callable>> callables;
    // Where scripts find it, for the script reference: the class's full name or the module's path, and the table.
    std::string owner;
    std::string member;
    const ClassInfo* cls = nullptr;  // null for a module's function
    Registrar::Slot slot = Registrar::Slot::Member;
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// LuaJIT's type number of cdata, which its lua.h does not name.
constexpr int kLuaTypeCData = 10;
}  // namespace detail

/// What a native instance looks like inside its Lua userdata.
struct Boxed {
    static constexpr uint64_t kMagic = 0x6b76426f78656421ull;
    uint64_t magic = kMagic;
    const ClassInfo* cls = nullptr;
    StateCore* core = nullptr;
    uint32_t slot = 0;
    engine::ObjectId id;           // engine objects
    std::shared_ptr<void> record;  // shared records
};

/// The object table: one slot for each native instance the scripts hold, so that one instance is one userdata.
class ObjectSlots {
public:
    uint32_t Add(const Boxed& boxed, void* recordKey);
    void Remove(uint32_t slot);
    /// The slot of an instance already handed out, or -1.
    int64_t FindObject(engine::ObjectId id) const;
    int64_t FindRecord(void* record, int typeId) const;
    size_t size() const { return m_used; }
    size_t NullCount() const;

private:
    struct Slot {
        bool used = false;
        bool engineObject = false;
        engine::ObjectId id;
        void* record = nullptr;
        int typeId = 0;
    };
    static uint64_t Key(engine::ObjectId id) { return (uint64_t(id.slot) << 32) | id.generation; }
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    std::unordered_map<uint64_t, uint32_t> m_objects;
    std::map<std::pair<void*, int>, uint32_t> m_records;
    size_t m_used = 0;
};

struct StateCore {
    lua_State* L = nullptr;        // the main thread; null once the state is closed
    lua_State* current = nullptr;  // the thread whose native call runs now
    bool closing = false;
    State* owner = nullptr;
    std::weak_ptr<StateCore> self;
    State::Loader loader;
    State::Loader requireLoader;

    int tracebackRef = LUA_NOREF;
    int int64BoxRef = LUA_NOREF;
    int int64KindRef = LUA_NOREF;
    int weakInstancesRef = LUA_NOREF;
    int indexFactoryRef = LUA_NOREF;
    int newIndexFactoryRef = LUA_NOREF;
    int staticIndexFactoryRef = LUA_NOREF;
    int staticNewIndexFactoryRef = LUA_NOREF;
    int valueTypeRefs[5] = {LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF};
    const void* valueTypeTables[5] = {};  // the same metatables, to know a value type by its metatable's address
    // The value types' field names, x y z w and r g b a, kept so that reading a field does not look its name up.
    int vectorFieldRefs[4] = {LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF};
    int colorFieldRefs[4] = {LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF};

    std::vector<std::unique_ptr<ClassInfo>> classes;
    std::vector<const ClassInfo*> classesById;
    std::unordered_map<std::type_index, const ClassInfo*> classesByType;
    std::unordered_map<std::type_index, const ClassInfo*> objectClassCache;  // most derived registered class
    std::vector<std::unique_ptr<detail::Overloads>> overloads;
    std::unordered_map<std::string, detail::Overloads*> overloadsByName;
    ObjectSlots instances;
    std::unordered_map<std::string, LuaFunction, detail::StringHash, std::equal_to<>> functionCache;
    engine::Ref<engine::Component> routineDriver;   // owner of the script routines
    detail::Callable* lastCallable = nullptr;       // the one a binding's Doc describes
    std::map<std::string, std::string> moduleDocs;  // by module path
    size_t nativeBytes = 0;                         // counted native memory the collector has not yet paid for

    lua_State* running() const { return current ? current : L; }
    const ClassInfo* ClassById(int typeId) const {
        return typeId >= 0 && static_cast<size_t>(typeId) < classesById.size() ? classesById[typeId] : nullptr;
    }
    /// The most derived registered class of an engine object, at least the class of typeId.
    const ClassInfo* ClassOfObject(engine::Object& object, int typeId);
};

/// Sets the thread that native code runs on for the length of a native call from a script.
class RunningThread {
public:
    RunningThread(StateCore& core, lua_State* L) : m_core(core), m_previous(core.current) { core.current = L; }
    RunningThread(const RunningThread&) = delete;
    ~RunningThread() { m_core.current = m_previous; }

private:
    StateCore& m_core;
    lua_State* m_previous;
};

namespace detail {
/// The index of a value-type kind in StateCore::valueTypeRefs, or -1.
int ValueTypeSlot(Value::Kind kind);
/// The boxed instance at index, or null for anything that is not one of ours.
Boxed* ToBoxed(lua_State* L, int index);
/// Pushes a value; raises kv::Error for one that cannot cross (a record of an unregistered class).
void PushValue(StateCore& core, lua_State* L, const Value& value);
/// The value at index; unsupported kinds (threads, foreign userdata) become nil.
Value ToValue(StateCore& core, lua_State* L, int index);
/// The value-type kind of the table at index by its metatable, or Nil.
Value::Kind ValueTypeOf(StateCore& core, lua_State* L, int index);
/// Reads the fields of a value-type table (missing fields are 0, alpha 1, w of a rotation 1).
Value ReadValueType(StateCore& core, lua_State* L, int index, Value::Kind kind);
/// Pushes a 64-bit integer: a number up to 2^53 in magnitude, a boxed int64 beyond.
void PushInt64(StateCore& core, lua_State* L, int64_t value);
/// 1 for a boxed int64, 2 for a boxed uint64, 0 otherwise.
int Int64Kind(StateCore& core, lua_State* L, int index);
int64_t ReadBoxedInt64(lua_State* L, int index);
void PushObject(StateCore& core, lua_State* L, engine::Object* object, int typeId);
void PushShared(StateCore& core, lua_State* L, std::shared_ptr<void> record, const ClassInfo& cls);
/// Calls the function below nargs arguments on top of L with the traceback handler; results, or nothing.
std::optional<ValueList> ProtectedCall(StateCore& core, lua_State* L, int nargs);
/// A registry reference of the value at index.
std::shared_ptr<Reference> MakeReference(StateCore& core, lua_State* L, int index);
/// Pushes the table at a dotted path, making missing tables on the way ("" is the global table).
void PushModuleTable(lua_State* L, std::string_view path);
}  // namespace detail

}  // namespace kv::script
