#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "script/lua_handles.h"
#include "ui/tween_engine.h"

#include <string_view>
#include <utility>
#include <vector>

namespace kv {

/// The scripts' way into the tween engine: each operation turns a script table of "_" options into an engine
/// table and launches it, keeping the script's start and completion functions on a hang object, one of each per
/// tweened object. The engine calls back on the hang object, which calls the functions once and releases them.
class TweenAction final : public engine::Component, public TweenReceiver {
public:
    static constexpr std::string_view kName = "TweenAction";

    static void ColorTo(const script::LuaTable& args, engine::Transform* targetTrans, engine::SceneObject* hangObj);
    static void MoveTo(const script::LuaTable& args, engine::Transform* targetTrans, engine::SceneObject* hangObj);
    static void ColorFrom(const script::LuaTable& args, engine::SceneObject* targetObj);
    static void RotateAdd(const script::LuaTable& args, engine::Transform* targetTrans, engine::SceneObject* hangObj);
    static void RotateTo(const script::LuaTable& args, engine::Transform* targetTrans, engine::SceneObject* hangObj);
    static void ScaleFrom(const script::LuaTable& args, engine::Transform* targetTrans, engine::SceneObject* hangObj);
    static void ScaleTo(const script::LuaTable& args, engine::Transform* targetTrans, engine::SceneObject* hangObj);
    static void ValueTo(const script::LuaTable& args, engine::SceneObject* hangObj);
    /// Every engine tween on target, without callbacks.
    static void StopAction(engine::SceneObject* target);

    /// Forgets the completion function of a tweened object; its start function stays.
    void ClearEventByObject(engine::SceneObject* key);
    void initValueToData(script::LuaFunction start, script::LuaFunction update, script::LuaFunction complete);

    bool OnTweenCallback(std::string_view handler, const script::Value& argument) override;
    void OnDestroy() override;

    bool HasCompletion(engine::SceneObject& key) const;

private:
    using Registry = std::vector<std::pair<engine::Ref<engine::SceneObject>, script::LuaFunction>>;
    using EngineOperation = void (*)(engine::SceneObject&, const TweenArgs&);
    struct Names {
        std::string_view complete, start;
    };

    static void ObjectTween(const script::LuaTable& args, engine::SceneObject* tweened, engine::SceneObject* hangObj,
                            EngineOperation operation, Names names, bool clearTweens);
    static void Register(Registry& registry, engine::SceneObject& key, script::LuaFunction function);
    /// Takes the function of a tweened object out of the registry, calls it with the object and releases it.
    static void Consume(Registry& registry, const script::Value& argument);

    Registry m_dicCallback;
    Registry m_dicStartCallback;
    script::LuaFunction luaOnValueToStart;
    script::LuaFunction luaOnValueToUpdate;
    script::LuaFunction luaOnValueToComplete;
};

/// Forwards the tween engine's "onstart", "onupdate" and "oncomplete" callbacks to native callbacks, for scripts
/// that call the engine directly and name this component's object as the target.
class TweenEventDelegate final : public engine::Component, public TweenReceiver {
public:
    static constexpr std::string_view kName = "TweenEventDelegate";

    /// The callback type of the three slots: it takes one argument of any kind. Scripts make one from a function.
    class OnTweenEventCallback {
    public:
        using Function = std::function<void(const script::Value&)>;
        OnTweenEventCallback() = default;  // does nothing
        explicit OnTweenEventCallback(Function function) : m_function(std::move(function)) {}
        void Invoke(const script::Value& param) const {
            if (m_function) m_function(param);
        }

    private:
        Function m_function;
    };
    using CallbackPtr = std::shared_ptr<const OnTweenEventCallback>;

    /// The callback every slot starts with, shared by all: it does nothing.
    static const CallbackPtr& DoNothing();

    // A slot set to none is skipped.
    CallbackPtr onStartCallback = DoNothing();
    CallbackPtr onUpdateCallback = DoNothing();
    CallbackPtr onCompleteCallback = DoNothing();

    void onstart(const script::Value& param = {});
    void onupdate(const script::Value& param);
    void oncomplete(const script::Value& param = {});

    bool OnTweenCallback(std::string_view handler, const script::Value& argument) override;
};

}  // namespace kv
