/*
 * Runs Lua functions as coroutines carried by engine routines. StartScriptRoutine makes a Lua
 * thread, anchors it in the registry and loads the function with its arguments. Drive resumes that
 * thread, reads the wait it yielded, waits on the engine and resumes again until the function
 * returns, fails or is stopped. The wait functions only check their argument and yield it with a
 * kind. SetRoutineDriver has to supply the component first.
 */
#include "script/engine/script_routines.h"

#include "engine/core/engine.h"
#include "script/engine/script_routine.h"
#include "script/state_core.h"

namespace kv::script {

namespace {

// These numbers cross from YieldWait to Drive on the Lua stack. Drive treats a number it does not
// know as a wait for the next frame.
enum WaitKind { kNextFrame = 1, kEndOfFrame, kSeconds, kRealSeconds, kUntil };

bool IsMainThread(lua_State* L) {
    // lua_pushthread returns 1 for the main thread, but it also pushes the thread, hence the pop.
    const bool main = lua_pushthread(L) == 1;
    lua_pop(L, 1);
    return main;
}

/// Yields the wait's kind and its argument to the routine's driver.
int YieldWait(lua_State* L, const char* name, WaitKind kind) {
    if (IsMainThread(L)) return luaL_error(L, "Engine.Routine.%s: only a routine can wait", name);
    switch (kind) {
        case kSeconds:
        case kRealSeconds: lua_pushnumber(L, luaL_checknumber(L, 1)); break;
        case kUntil:
            luaL_checktype(L, 1, LUA_TFUNCTION);
            lua_pushvalue(L, 1);
            break;
        default: lua_pushnil(L); break;
    }
    // Slides the kind beneath the argument, the order Drive reads: Seconds(2.5) yields 3, then
    // 2.5.
    lua_pushinteger(L, kind);
    lua_insert(L, -2);
    return lua_yield(L, 2);
}

int NextFrame(lua_State* L) { return YieldWait(L, "NextFrame", kNextFrame); }
int EndOfFrame(lua_State* L) { return YieldWait(L, "EndOfFrame", kEndOfFrame); }
int Seconds(lua_State* L) { return YieldWait(L, "Seconds", kSeconds); }
int RealSeconds(lua_State* L) { return YieldWait(L, "RealSeconds", kRealSeconds); }
int Until(lua_State* L) { return YieldWait(L, "Until", kUntil); }

/// The engine routine that carries one script routine: resumes the Lua thread and waits as it asks.
engine::Routine Drive(std::shared_ptr<ScriptRoutine> routine, int nargs) {
    while (true) {
        // Locked anew on each turn, because the state may have closed during the wait; the thread
        // must not be touched then.
        auto core = routine->core.lock();
        if (!core || !core->L || core->closing || !routine->thread) co_return;
        lua_State* T = routine->thread;
        routine->resuming = true;
        const int status = lua_resume(T, nargs);
        routine->resuming = false;
        // The argument count belongs to the first resume only. Later resumes pass nothing, so a
        // wait returns no values to the script.
        nargs = 0;
        // The script stopped itself while it ran. Stop left the thread anchored in that case, so
        // it is released here, and this check comes before the status so that a pending wait or
        // error is dropped.
        if (routine->stopped) {
            routine->Finish();
            co_return;
        }
        if (status == 0) {
            routine->Finish();
            co_return;
        }
        if (status != LUA_YIELD) {
            const char* text = lua_tostring(T, -1);
            std::string message = text ? text : "(error object is not a string)";
            // A failed thread keeps its stack, so the traceback is read from T itself. Both texts
            // are copied before Finish, after which Lua may collect the thread and its strings.
            luaL_traceback(T, T, nullptr, 0);
            std::string traceback = lua_tostring(T, -1);
            routine->Finish();
            throw ScriptError(message, traceback);
        }
        // A script may also yield directly with fewer than two values; that counts as a wait for
        // the next frame.
        const int kind = lua_gettop(T) >= 2 ? static_cast<int>(lua_tointeger(T, -2)) : kNextFrame;
        const float amount = static_cast<float>(lua_tonumber(T, -1));
        LuaFunction condition;
        // Moves the function into the registry before the stack that holds it is cleared.
        if (kind == kUntil) condition = LuaFunction(detail::MakeReference(*core, T, -1));
        lua_settop(T, 0);
        core.reset();  // nothing of the state is held across a wait
        // The waits are named locals: temporaries with destructors inside co_await trip GCC 12.
        if (kind == kEndOfFrame) {
            co_await engine::EndOfFrame{};
        } else if (kind == kSeconds) {
            engine::Seconds wait{amount};
            co_await wait;
        } else if (kind == kRealSeconds) {
            engine::RealSeconds wait{amount};
            co_await wait;
        } else if (kind == kUntil) {
            engine::Until wait{[condition] {
                auto results = condition.Call({});
                // A false, nil or missing result keeps waiting. A handle that died with its state
                // ends the wait, so that the check at the top of the loop can end the routine.
                return !condition || (results && !results->empty() && results->front().IsTruthy());
            }};
            co_await std::move(wait);
        } else {
            co_await engine::NextFrame{};
        }
    }
}

}  // namespace

void ScriptRoutine::Finish() {
    // Frees the registry slot only while the state is open. Resetting threadRef afterwards makes
    // repeated calls harmless, as when the destructor follows Stop.
    if (auto core = this->core.lock(); core && core->L && !core->closing && threadRef != LUA_NOREF)
        luaL_unref(core->L, LUA_REGISTRYINDEX, threadRef);
    threadRef = LUA_NOREF;
    thread = nullptr;
}

ScriptRoutine::~ScriptRoutine() { Finish(); }

bool ScriptRoutine::running() const { return thread && engine::Engine::Running() && handle.IsRunning(); }

void ScriptRoutine::Stop() {
    stopped = true;
    if (engine::Engine::Running()) engine::Engine::Current().routines().Stop(handle);
    // Inside its own script the thread is still executing, and dropping its anchor could let Lua
    // collect it; Drive calls Finish once the resume returns.
    if (!resuming) Finish();
}

std::shared_ptr<ScriptRoutine> StartScriptRoutine(StateCore& core, const LuaFunction& function, const VarArgs& args) {
    engine::Component* driver = core.routineDriver.get();
    if (!driver) throw Error("no routine driver is set");
    if (!function) throw Error("a function to run is needed");
    lua_State* L = core.running();
    auto routine = std::make_shared<ScriptRoutine>();
    routine->core = core.self;
    routine->thread = lua_newthread(L);
    // Pops the new thread off L and anchors it; without the reference nothing would keep Lua from
    // collecting it between resumes.
    routine->threadRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_State* T = routine->thread;
    if (!lua_checkstack(T, static_cast<int>(args.values.size()) + 4)) throw Error("stack overflow");
    // A first resume expects the function below its arguments. Start(f, 10, 20) leaves f, 10, 20
    // on T and gives Drive a count of 2.
    lua_rawgeti(T, LUA_REGISTRYINDEX, function.reference()->ref());
    for (const Value& arg : args.values) detail::PushValue(core, T, arg);
    // Drive holds its own shared pointer, so the routine goes on even when the script drops the
    // returned object.
    routine->handle = driver->StartRoutine(Drive(routine, static_cast<int>(args.values.size())));
    return routine;
}

void BindRoutines(State& state) {
    StateCore& core = state.core();
    state.ModuleAt("Engine")
        .Class<ScriptRoutine>("Routine")
        .Doc("A running script routine (docs/scripting.md).")
        .StaticMethod("Start",
                      [&core](LuaFunction function, VarArgs args) { return StartScriptRoutine(core, function, args); })
        .Doc("Starts a script function as a routine with the arguments; it waits with the Engine.Routine waits.")
        .Method("Stop", &ScriptRoutine::Stop)
        .Doc("Ends the routine.")
        .Property("running", &ScriptRoutine::running)
        .Doc("Whether it has not ended yet.");
    // The waits join the class table as plain C functions, since a yield must be the return of the
    // C function Lua called. The class is registered first so that its table exists.
    lua_State* L = state.lua();
    detail::PushModuleTable(L, "Engine.Routine");
    const luaL_Reg waits[] = {{"NextFrame", NextFrame},     {"EndOfFrame", EndOfFrame}, {"Seconds", Seconds},
                              {"RealSeconds", RealSeconds}, {"Until", Until},           {nullptr, nullptr}};
    for (const luaL_Reg* wait = waits; wait->name; ++wait) {
        lua_pushcfunction(L, wait->func);
        lua_setfield(L, -2, wait->name);
    }
    lua_pop(L, 1);
}

// A null driver clears the current one, and later starts throw.
void SetRoutineDriver(State& state, engine::Component* driver) {
    state.core().routineDriver = driver ? engine::Ref<engine::Component>(driver) : engine::Ref<engine::Component>();
}

}  // namespace kv::script
