/*
 * Puts native classes and functions into Lua tables and serves the calls that come back from
 * scripts. Registering a class makes its tables and metatables; adding a member or function puts a
 * callable into an overload set, and the first one of a set also stores a closure over Thunk in
 * the Lua table. On a call, Thunk takes the set from the closure, selects an overload and turns
 * exceptions into Lua errors. Bases have to be registered before the classes that derive from
 * them, because a metatable is built from the tables of the whole chain.
 */
#include "base/error.h"
#include "script/state_core.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace kv::script {

namespace detail {
int NextTypeId() {
    // The first id is 1, so 0 is never handed out; the atomic keeps ids distinct when two threads
    // ask at once.
    static std::atomic<int> next{1};
    return next++;
}
}  // namespace detail

// Searches depth first and converts the pointer at each link, since with multiple inheritance a
// base part may lie at another address than the whole object. Null means that target is not among
// the bases.
void* ClassInfo::UpcastTo(void* instance, const ClassInfo& target) const {
    if (this == &target) return instance;
    for (auto& link : bases)
        if (void* found = link.base->UpcastTo(link.upcast(instance), target)) return found;
    return nullptr;
}

bool ClassInfo::DerivesFrom(const ClassInfo& target) const {
    if (this == &target) return true;
    return std::any_of(bases.begin(), bases.end(), [&](auto& link) { return link.base->DerivesFrom(target); });
}

namespace detail {
namespace {

using Registrar = detail::Registrar;

/// The overload for arguments that the only one does not take by their count, or among several; raises when
/// none fits.
[[gnu::noinline]] const Callable& SelectAmong(const CallContext& ctx, const Overloads& set) {
    const int given = ctx.Count();
    // The counts include self for a method. One with two required script arguments has maxArgs 3;
    // called with ':' and one argument, given is 2 and the message says 2 expected, got 1.
    const int self = set.callables.front()->method ? 1 : 0;
    if (set.callables.size() == 1) {
        const Callable& only = *set.callables.front();
        // A method called with '.' instead of ':' lacks its self; say so rather than count arguments.
        if (only.method && !ToBoxed(ctx.lua(), 1)) ctx.ArgError(1, set.className);
        throw ArgumentError("{}: {} argument{} expected, got {}", set.name, only.maxArgs - self,
                            only.maxArgs - self == 1 ? "" : "s", given - self);
    }
    // The first fit wins, so an overload with looser types hides a stricter one added after it.
    // The count is tested before the types, which keeps Accepts to the overloads that could take
    // the call at all.
    for (auto& callable : set.callables)
        if (given >= callable->minArgs && (callable->maxArgs < 0 || given <= callable->maxArgs) &&
            callable->Accepts(ctx))
            return *callable;
    std::string types;
    for (int i = 1 + self; i <= given; ++i) {
        if (!types.empty()) types += ", ";
        types += lua_typename(ctx.lua(), lua_type(ctx.lua(), i));
    }
    throw ArgumentError("{}: no overload takes ({})", set.name, types);
}

/// The overload to call: most names have one, called with a fitting number of arguments.
const Callable& Select(const CallContext& ctx, const Overloads& set) {
    // With a single callable only the count is tested; its arguments are first looked at when Call
    // converts them.
    if (set.callables.size() == 1) {
        const Callable& only = *set.callables.front();
        const int given = ctx.Count();
        if (given >= only.minArgs && (only.maxArgs < 0 || given <= only.maxArgs)) return only;
    }
    return SelectAmong(ctx, set);
}

/// Every bound function: picks the overload, converts, calls; an exception becomes a Lua error naming the member.
int Thunk(lua_State* L) {
    auto* set = static_cast<Overloads*>(lua_touserdata(L, lua_upvalueindex(1)));
    {
        // This block ends before lua_error is reached, so the thread marker, the context and the
        // caught exception are destroyed by then. Raising from inside it could jump past their
        // destructors.
        RunningThread running(*set->core, L);
        try {
            CallContext ctx(L, *set->core, set->name);
            ctx.SetSelfOffset(set->callables.front()->method ? 1 : 0);
            ctx.SetAccessor(set->errorLevel == 2);
            return Select(ctx, *set).Call(ctx);
        } catch (const ArgumentError& e) {
            luaL_where(L, set->errorLevel);
            lua_pushstring(L, e.what());
        } catch (const std::exception& e) {
            // Other exceptions do not know which member was called, so its name is put in front;
            // the ArgumentErrors thrown by SelectAmong already begin with it.
            luaL_where(L, set->errorLevel);
            lua_pushfstring(L, "%s: %s", set->name.c_str(), e.what());
        }
    }
    // Either handler leaves two strings, the script position and the message, which become one
    // error text.
    lua_concat(L, 2);
    return lua_error(L);
}

int CollectBoxed(lua_State* L) {
    Boxed* boxed = ToBoxed(L, 1);
    if (!boxed) return 0;
    // Comes before the destructor because core and slot are read from the box itself.
    boxed->core->instances.Remove(boxed->slot);
    boxed->~Boxed();
    boxed->magic = 0;  // the memory stays until Lua frees it; nothing may read it as an instance again
    return 0;
}

// The box keeps an id and no pointer, so each use has to look the object up again. Null means that
// it was destroyed or that no object table is current.
engine::Object* LiveObject(const Boxed& boxed) {
    auto* table = engine::CurrentObjectTable();
    return table ? table->Find(boxed.id) : nullptr;
}

int BoxedToString(lua_State* L) {
    Boxed* boxed = ToBoxed(L, 1);
    if (!boxed) return luaL_error(L, "not a native object");
    // The error is raised from this flag after the inner block, once the std::string and the
    // exception are gone; lua_pushlstring has copied the text by then.
    bool failed = false;
    {
        std::string text;
        try {
            const ClassInfo& cls = *boxed->cls;
            if (cls.engineObject) {
                engine::Object* object = LiveObject(*boxed);
                if (!object)
                    text = "null";
                else if (cls.toString)
                    text = cls.toString(cls.fromObject(object));
                else
                    text = object->name() + " (" + cls.name + ")";
            } else {
                text = cls.toString ? cls.toString(boxed->record.get()) : cls.name;
            }
        } catch (const std::exception& e) {
            text = boxed->cls->name + ".tostring: " + e.what();
            failed = true;
        }
        lua_pushlstring(L, text.data(), text.size());
    }
    if (failed) return lua_error(L);
    return 1;
}

int BoxedEquals(lua_State* L) {
    Boxed* a = ToBoxed(L, 1);
    Boxed* b = ToBoxed(L, 2);
    bool equal = false;
    if (a && b) {
        // Engine objects compare by id without a lookup, so two boxes of one destroyed object are
        // still equal, and an engine object never equals a record. For records the address is
        // tested first, so a record equals itself even if its class has no equals; two different
        // records need the same class.
        if (a->cls->engineObject || b->cls->engineObject)
            equal = a->cls->engineObject && b->cls->engineObject && a->id == b->id;
        else if (a->record == b->record)
            equal = true;
        else if (a->cls == b->cls && a->cls->equals)
            equal = a->cls->equals(a->record.get(), b->record.get());
    }
    lua_pushboolean(L, equal);
    return 1;
}

int NewRef(lua_State* L) { return luaL_ref(L, LUA_REGISTRYINDEX); }

/// The class and its bases, each once, nearest first.
void CollectChain(const ClassInfo& cls, std::vector<const ClassInfo*>& chain) {
    // Stops the second visit to a shared base. For D with bases B and C that both derive from A,
    // the chain is D, B, A, C, and member lookup follows that order.
    if (std::find(chain.begin(), chain.end(), &cls) != chain.end()) return;
    chain.push_back(&cls);
    for (auto& link : cls.bases) CollectChain(*link.base, chain);
}

/// Pushes an array of the registry entries `member` of each class in the chain.
void PushChainArray(lua_State* L, const std::vector<const ClassInfo*>& chain, int ClassInfo::*member) {
    lua_createtable(L, static_cast<int>(chain.size()), 0);
    for (size_t i = 0; i < chain.size(); ++i) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chain[i]->*member);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

/// Calls a factory of the runtime's prelude with the values on top of the stack; leaves its result.
void CallFactory(lua_State* L, int factoryRef, int nargs) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, factoryRef);
    // Moves the factory below its arguments, as lua_call needs it: with nargs 3, the stack a, b,
    // c, f becomes f, a, b, c.
    lua_insert(L, -nargs - 1);
    lua_call(L, nargs, 1);
}

void BuildMetatables(StateCore& core, ClassInfo& cls) {
    lua_State* L = core.L;
    std::vector<const ClassInfo*> chain;
    CollectChain(cls, chain);
    const int n = static_cast<int>(chain.size());

    lua_newtable(L);  // the instances' metatable
    // The arrays hold the tables themselves and no copies, so members added to this class or a
    // base after this point are found too. The class table doubles as the method table of the
    // instances.
    PushChainArray(L, chain, &ClassInfo::classTableRef);
    PushChainArray(L, chain, &ClassInfo::gettersRef);
    lua_pushinteger(L, n);
    CallFactory(L, core.indexFactoryRef, 3);
    lua_setfield(L, -2, "__index");
    PushChainArray(L, chain, &ClassInfo::settersRef);
    PushChainArray(L, chain, &ClassInfo::gettersRef);
    lua_pushinteger(L, n);
    lua_pushstring(L, cls.fullName.c_str());
    CallFactory(L, core.newIndexFactoryRef, 4);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, CollectBoxed);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, BoxedToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, BoxedEquals);
    lua_setfield(L, -2, "__eq");
    // The reference takes the metatable off the stack, which leaves the stack as it was on entry.
    cls.metatableRef = NewRef(L);

    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTableRef);
    lua_newtable(L);  // the class table's metatable: static properties, then the bases' class tables
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.staticGettersRef);
    // The first entry of the chain is the class itself, which Lua has already searched when
    // __index runs; hence the rest of the chain and n - 1.
    std::vector<const ClassInfo*> bases(chain.begin() + 1, chain.end());
    PushChainArray(L, bases, &ClassInfo::classTableRef);
    lua_pushinteger(L, n - 1);
    CallFactory(L, core.staticIndexFactoryRef, 3);
    lua_setfield(L, -2, "__index");
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.staticSettersRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.staticGettersRef);
    lua_pushstring(L, cls.fullName.c_str());
    CallFactory(L, core.staticNewIndexFactoryRef, 3);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

}  // namespace

ClassInfo& Registrar::AddClass(StateCore& core, const std::string& modulePath, ClassInfo info) {
    // Both checks come before anything is stored, so a rejected class leaves no trace in the core
    // or in Lua.
    if (core.ClassById(info.typeId)) throw Error("the class {} is registered twice", info.fullName);
    for (auto& link : info.bases)
        if (!link.base) throw Error("a base of {} is not registered", info.fullName);
    // The depth ends up above that of each base: bases of depth 0 and 2 give 3.
    for (auto& link : info.bases) info.depth = std::max(info.depth, link.base->depth + 1);

    // Held by pointer so that its address stays put when more classes are added; the lookup maps,
    // the links of derived classes and the ClassBuilder all keep that address.
    auto& cls = *core.classes.emplace_back(std::make_unique<ClassInfo>(std::move(info)));
    if (core.classesById.size() <= static_cast<size_t>(cls.typeId)) core.classesById.resize(cls.typeId + 1);
    core.classesById[cls.typeId] = &cls;
    core.classesByType[cls.type] = &cls;
    // What was cached until now was found without this class.
    core.objectClassCache.clear();

    lua_State* L = core.L;
    PushModuleTable(L, modulePath);
    lua_getfield(L, -1, cls.name.c_str());
    // A table already under this name, such as a submodule, is taken over with its contents; a
    // value of another type is replaced.
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, cls.name.c_str());
    }
    cls.classTableRef = NewRef(L);
    lua_pop(L, 1);
    for (int ClassInfo::*member :
         {&ClassInfo::gettersRef, &ClassInfo::settersRef, &ClassInfo::staticGettersRef, &ClassInfo::staticSettersRef}) {
        lua_newtable(L);
        cls.*member = NewRef(L);
    }
    // Needs the five table references set above, since the metatables are built from them.
    BuildMetatables(core, cls);
    return cls;
}

namespace {
/// Adds an overload under a name of a table, making the closure on the first one.
/// Where an overload set stands, for the script reference.
struct Place {
    std::string owner;
    // Stays null for a function of a module.
    const ClassInfo* cls = nullptr;
    Registrar::Slot slot = Registrar::Slot::Member;
};

void AddOverload(StateCore& core, int tableRef, const std::string& key, const std::string& className,
                 const std::string& name, std::unique_ptr<Callable> callable, int errorLevel, Place place) {
    // Taken before the callable is moved into the set; the object itself does not move, so
    // DocumentLast can still reach it.
    core.lastCallable = callable.get();
    // A later overload needs no new closure, because the existing one reads the set at each call.
    if (auto it = core.overloadsByName.find(key); it != core.overloadsByName.end()) {
        it->second->callables.push_back(std::move(callable));
        return;
    }
    // The closure keeps the bare address of the set, so the set is allocated by itself and must
    // live as long as the Lua state can call it.
    auto& set = *core.overloads.emplace_back(std::make_unique<Overloads>());
    set.core = &core;
    set.name = className.empty() ? name : className + "." + name;
    set.className = className;
    set.errorLevel = errorLevel;
    set.owner = std::move(place.owner);
    set.member = name;
    set.cls = place.cls;
    set.slot = place.slot;
    set.callables.push_back(std::move(callable));
    core.overloadsByName[key] = &set;
    lua_State* L = core.L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushlightuserdata(L, &set);
    lua_pushcclosure(L, Thunk, 1);
    // A raw write goes past the __newindex of a class table, which would hand the value to a
    // static setter of the same name.
    lua_rawset(L, -3);
    lua_pop(L, 1);
}
}  // namespace

void Registrar::AddMember(StateCore& core, ClassInfo& cls, Slot slot, const std::string& name,
                          std::unique_ptr<Callable> callable) {
    int tableRef = cls.classTableRef;
    const char* tag = "";
    switch (slot) {
        case Slot::Member: break;
        case Slot::Getter: tableRef = cls.gettersRef, tag = "get "; break;
        case Slot::Setter: tableRef = cls.settersRef, tag = "set "; break;
        case Slot::StaticGetter: tableRef = cls.staticGettersRef, tag = "static get "; break;
        case Slot::StaticSetter: tableRef = cls.staticSettersRef, tag = "static set "; break;
    }
    // Accessors run inside the runtime's index functions; their errors point one level further out, at the script.
    const int errorLevel = slot == Slot::Member ? 1 : 2;
    // The tag keeps the sets of one name apart: in class A.B, a getter x has the key "get A.B.x",
    // its setter "set A.B.x" and a method x "A.B.x".
    AddOverload(core, tableRef, tag + cls.fullName + "." + name, cls.name, name, std::move(callable), errorLevel,
                {cls.fullName, &cls, slot});
}

void Registrar::AddFunction(StateCore& core, const std::string& modulePath, const std::string& name,
                            std::unique_ptr<Callable> callable) {
    lua_State* L = core.L;
    PushModuleTable(L, modulePath);
    // AddOverload finds its table through the registry, so the module table gets a reference for
    // the length of the call.
    int tableRef = NewRef(L);
    AddOverload(core, tableRef, "function " + modulePath + "." + name, modulePath, name, std::move(callable), 1,
                {modulePath});
    luaL_unref(L, LUA_REGISTRYINDEX, tableRef);
}

void Registrar::SetValue(StateCore& core, const std::string& modulePath, const std::string& name, const Value& value) {
    lua_State* L = core.L;
    PushModuleTable(L, modulePath);
    lua_pushlstring(L, name.data(), name.size());
    PushValue(core, L, value);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

const ClassInfo* Registrar::Find(const StateCore& core, int typeId) { return core.ClassById(typeId); }

void Registrar::DocumentLast(StateCore& core, std::string doc) {
    if (!core.lastCallable) throw Error("Doc documents a member, and none was added yet");
    core.lastCallable->doc = std::move(doc);
}

void Registrar::DocumentModule(StateCore& core, const std::string& modulePath, std::string doc) {
    core.moduleDocs[modulePath] = std::move(doc);
}

}  // namespace detail
}  // namespace kv::script
