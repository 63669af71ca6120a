/*
 * Exposes the tweens, their shorter facade, the on-screen stick and a set of panel helpers to
 * scripts, keeping no state of its own. RegisterWidgetBindings hands BindWidgets to
 * ScriptBindings, and BindWidgets fills the script state it is given by running the four binders
 * in turn. A script call then lands in a directly bound function or a small lambda, which turns
 * script tables into TweenArgs, fills in arguments left out, tests for null where a pointer may be
 * missing, and passes the call on to TweenEngine, TweenExtras, TweenAction or a component. Several
 * functions may share one script name; the number and kinds of the arguments choose between them.
 */
#include "ui/widget_bindings.h"

#include "base/error.h"
#include "base/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "entities/entity_manager.h"
#include "framework/core/lua_manager.h"
#include "framework/core/util_log.h"
#include "script/module.h"
#include "script/state.h"
#include "ui/loop_list.h"
#include "ui/scroll_listeners.h"
#include "ui/skill_cool_down_animate.h"
#include "ui/touch_listeners.h"
#include "ui/tween_action.h"
#include "ui/tween_engine.h"
#include "ui/tween_extras.h"
#include "ui/ui_canvas_renderer_ctrl.h"
#include "ui/ui_center_on_child.h"
#include "ui/ui_joy_stick.h"

#include <string>

namespace kv {

using engine::SceneObject;
using script::LuaFunction;
using script::LuaTable;

namespace {

// Gives back a reference, so the caller needs no null test. A component that is already there is
// returned as it stands, with whatever state it holds; a new one is added only when the lookup
// finds none, so repeated calls do not pile up components on the object.
template <class T>
T& GetOrAdd(SceneObject& object) {
    // The lookup has to come before AddComponent: adding first would put a second T on an object
    // that already has one.
    auto* existing = object.GetComponent<T>();
    return existing ? *existing : object.AddComponent<T>();
}

using Operation = void (*)(SceneObject&, const TweenArgs&);

/// An operation taking either a script table or a table made by Hash.
template <class Builder>
void BindOperation(Builder& cls, const std::string& name, Operation operation, const std::string& doc) {
    // Two functions go in under one name. The first converts the script table with FromScript on
    // each call, so the operation works on a TweenArgs made for that call; the second passes on
    // the TweenArgs a script built earlier, which can therefore serve several launches. The
    // lambdas copy the function pointer and refer to nothing else, so they stay valid after the
    // binder has returned. The doc text follows the first form and is not repeated for the second.
    cls.StaticMethod(name, [operation](SceneObject& target,
                                       const LuaTable& args) { operation(target, TweenArgs::FromScript(args)); })
        .Doc(doc)
        .StaticMethod(name, [operation](SceneObject& target, std::shared_ptr<TweenArgs> args) {
            // A null option table launches nothing and raises no error.
            if (args) operation(target, *args);
        });
}

// Binds TweenArgs, then TweenEngine: first the operations that share one signature, then the
// functions that need their own argument handling, last the fields of a single tween. Where a name
// has several forms, the doc text stands after the first of them, and a new form should follow
// that pattern. The enum members easeType and loopType cross the border as whole numbers, cast in
// both directions: a script that writes 2 to loopType reads 2 back and has chosen ping-pong.
void BindTweenEngine(script::State& state) {
    auto global = state.Global();
    // Get copies the option out and gives an empty Value, nil to the script, when Find has no such
    // key. The key is passed to Find as written, so a script has to use the lower-case spelling.
    global.Class<TweenArgs>("TweenArgs")
        .Doc("The option table of a live tween.")
        .Method("Get", [](const TweenArgs& args,
                          const std::string& key) { return args.Find(key) ? *args.Find(key) : script::Value(); })
        .Doc("An option by its lower-case key, or nil.")
        .Method("Set",
                [](TweenArgs& args, const std::string& key, script::Value value) { args.Set(key, std::move(value)); })
        .Doc("Sets an option.")
        .Property("Count", [](const TweenArgs& args) { return static_cast<int>(args.size()); })
        .Doc("The number of its options.");

    // Kept in a named variable because BindOperation takes the class by non-const reference, and
    // because the table loop, the line functions and the long chain below all add to this same
    // class in separate statements.
    auto tween =
        global.Class<TweenEngine, engine::Component>("TweenEngine")
            .Doc("Tweens that animate one value of a scene object from a table of options (docs/scripting.md).");
    // One row for each operation with the signature of Operation: an object and its options. A
    // function of another shape does not convert to that pointer type and so cannot be listed
    // here; it needs a StaticMethod of its own further down. The array is local and is needed only
    // until the loop below has run.
    const struct {
        const char* name;
        Operation operation;
        const char* doc;
    } operations[] = {
        {"ColorTo", &TweenEngine::ColorTo,
         "Tints the object's renderers, light or interface element, and every descendant, to a colour."},
        {"ColorFrom", &TweenEngine::ColorFrom, "Jumps to a colour and tints back."},
        {"FadeTo", &TweenEngine::FadeTo, "Fades the alpha alone to an amount."},
        {"FadeFrom", &TweenEngine::FadeFrom, "Jumps to an alpha and fades back."},
        {"ValueTo", &TweenEngine::ValueTo, "Runs a value from one to another, reporting each step through onupdate."},
        {"MoveTo", &TweenEngine::MoveTo, "Moves to a point (position, or x, y, z)."},
        {"MoveFrom", &TweenEngine::MoveFrom, "Jumps to a point and moves back."},
        {"MoveAdd", &TweenEngine::MoveAdd, "Moves by an amount, in the object's own axes unless space is world."},
        {"MoveBy", &TweenEngine::MoveBy, "Moves by an amount, in the object's own axes unless space is world."},
        {"ScaleTo", &TweenEngine::ScaleTo, "Scales to a local scale."},
        {"ScaleFrom", &TweenEngine::ScaleFrom, "Jumps to a local scale and scales back."},
        {"ScaleAdd", &TweenEngine::ScaleAdd, "Adds an amount to the scale."},
        {"ScaleBy", &TweenEngine::ScaleBy, "Multiplies the scale by an amount."},
        {"RotateTo", &TweenEngine::RotateTo, "Turns the short way to Euler angles or a transform's rotation."},
        {"RotateFrom", &TweenEngine::RotateFrom, "Jumps to a rotation and turns back."},
        {"RotateAdd", &TweenEngine::RotateAdd, "Turns by degrees."},
        {"RotateBy", &TweenEngine::RotateBy, "Turns by whole turns."},
        {"LookTo", &TweenEngine::LookTo, "Turns to face a point or transform."},
        {"LookFrom", &TweenEngine::LookFrom, "Faces a point at once and turns back."},
        {"AudioTo", &TweenEngine::AudioTo, "Changes the volume and pitch of the object's sound source."},
        {"AudioFrom", &TweenEngine::AudioFrom, "Jumps to a volume and pitch and changes back."},
        {"ShakePosition", &TweenEngine::ShakePosition,
         "Shakes the position at random within an amount, dying out, and ends where it began."},
        {"ShakeScale", &TweenEngine::ShakeScale, "Shakes the scale within an amount and ends where it began."},
        {"ShakeRotation", &TweenEngine::ShakeRotation, "Shakes the rotation within an amount and ends where it began."},
        {"PunchPosition", &TweenEngine::PunchPosition, "Two swings of the position by an amount that die out."},
        {"PunchScale", &TweenEngine::PunchScale, "Two swings of the scale by an amount that die out."},
        {"PunchRotation", &TweenEngine::PunchRotation, "Two swings of the rotation by an amount that die out."},
        {"MoveUpdate", &TweenEngine::MoveUpdate, "One step a call, a frame's share of time of the way to a point."},
        {"ScaleUpdate", &TweenEngine::ScaleUpdate, "One step a call towards a scale."},
        {"RotateUpdate", &TweenEngine::RotateUpdate, "One step a call towards a rotation."},
        {"LookUpdate", &TweenEngine::LookUpdate, "One step a call towards facing a point."},
        {"ColorUpdate", &TweenEngine::ColorUpdate, "One step a call towards a colour."},
        {"FadeUpdate", &TweenEngine::FadeUpdate, "One step a call towards an alpha."},
        {"AudioUpdate", &TweenEngine::AudioUpdate, "One step a call towards a volume and pitch."},
    };
    // Each row yields two script functions. For example, the row "MoveTo" makes both
    // TweenEngine.MoveTo(obj, {x = 1, time = 2}) and TweenEngine.MoveTo(obj, TweenEngine.Hash("x",
    // 1, "time", 2)) end in TweenEngine::MoveTo.
    for (auto& entry : operations) BindOperation(tween, entry.name, entry.operation, entry.doc);
    // Bound apart from the table since it belongs to TweenExtras, but it has the same signature
    // and so gets the same two forms.
    BindOperation(tween, "Stab", &TweenExtras::Stab, "Plays a clip once on the object's sound source.");
    // The three names are synonyms: each is bound to the same lambda body, so a script gets the
    // same line whichever one it calls.
    for (const char* name : {"DrawLine", "DrawLineGizmos", "DrawLineHandles"})
        tween
            .StaticMethod(name,
                          [](const std::vector<engine::Vector3>& points, std::optional<engine::Color> color) {
                              // A colour left out becomes opaque white.
                              TweenExtras::DrawLine(points, color.value_or(engine::Color(1, 1, 1, 1)));
                          })
            .Doc("A line through the points, shown until the next frame's drawing.");
    // Again three names for one behaviour, here with the curve in place of the straight pieces.
    for (const char* name : {"DrawPath", "DrawPathGizmos", "DrawPathHandles"})
        tween
            .StaticMethod(name,
                          [](const std::vector<engine::Vector3>& points, std::optional<engine::Color> color) {
                              // The default colour is the same opaque white as for the lines, so
                              // both kinds match when a script names none.
                              TweenExtras::DrawPath(points, color.value_or(engine::Color(1, 1, 1, 1)));
                          })
            .Doc("The smooth curve through the points, shown until the next frame's drawing.");
    // Stop has six forms. With no argument it reaches StopAll, and a lone string is taken as a
    // type. After an object, a boolean means its children and a string means a type, so Stop(obj,
    // true) calls Stop(target, children) while Stop(obj, "move") calls StopByType; a type and a
    // boolean together go to the last form. StopByName is a separate name because a tween's name
    // and its type are both strings, and Stop(obj, "x") could not tell them apart.
    tween.StaticMethod("Init", [](SceneObject& target) { TweenEngine::Init(target); })
        .Doc("Prepares an object for tweens.")
        .StaticMethod("Stop", [] { TweenEngine::StopAll(); })
        .Doc("Stops tweens without their callbacks: every one, those of a type, or an object's (and its children's).")
        .StaticMethod("Stop", [](const std::string& type) { TweenEngine::StopAllOfType(type); })
        .StaticMethod("Stop", [](SceneObject& target) { TweenEngine::Stop(target); })
        .StaticMethod("Stop", [](SceneObject& target, bool children) { TweenEngine::Stop(target, children); })
        .StaticMethod("Stop",
                      [](SceneObject& target, const std::string& type) { TweenEngine::StopByType(target, type); })
        .StaticMethod("Stop", [](SceneObject& target, const std::string& type,
                                 bool children) { TweenEngine::StopByType(target, type, children); })
        .StaticMethod("StopByName", [](const std::string& name) { TweenEngine::StopAllByName(name); })
        .Doc("Stops the tweens of a name, of every object or of one.")
        .StaticMethod("StopByName",
                      [](SceneObject& target, const std::string& name) { TweenEngine::StopByName(target, name); })
        .StaticMethod("StopByName", [](SceneObject& target, const std::string& name,
                                       bool children) { TweenEngine::StopByName(target, name, children); })
        .StaticMethod("Pause", [] { TweenEngine::PauseAll(); })
        .Doc("Holds tweens, as Stop picks them.")
        .StaticMethod("Pause",
                      [](SceneObject& target, std::optional<std::string> type, std::optional<bool> children) {
                          // A missing type is passed as an empty string and missing children as
                          // false. The type comes before the children flag here, so a script that
                          // wants the children without naming a type writes Pause(obj, nil, true),
                          // not Pause(obj, true) as it would with Stop.
                          TweenEngine::Pause(target, type.value_or(""), children.value_or(false));
                      })
        .StaticMethod("Resume", [] { TweenEngine::ResumeAll(); })
        .Doc("Lets held tweens go on.")
        .StaticMethod("Resume",
                      [](SceneObject& target, std::optional<std::string> type, std::optional<bool> children) {
                          // Uses the same defaults and argument order as Pause, so a Resume with
                          // the same arguments addresses the same selection. The two must be
                          // changed together.
                          TweenEngine::Resume(target, type.value_or(""), children.value_or(false));
                      })
        .StaticMethod("Count", [] { return TweenEngine::CountAll(); })
        .Doc("The number of tweens, as Stop picks them.")
        .StaticMethod("Count", [](const std::string& type) { return TweenEngine::CountAll(type); })
        .StaticMethod("Count", [](SceneObject& target) { return TweenEngine::Count(target); })
        .StaticMethod("Count",
                      [](SceneObject& target, const std::string& type) { return TweenEngine::Count(target, type); })
        .StaticMethod("Hash", [](script::VarArgs values) { return TweenEngine::Hash(values.values); })
        .Doc("An option table from keys and values in turn: Hash(\"position\", p, \"time\", 2).")
        .StaticMethod("FloatUpdate", &TweenEngine::FloatUpdate)
        .Doc("A number a frame's step (speed times frame time) towards a target.")
        .StaticMethod("Vector2Update", &TweenEngine::Vector2Update)
        .Doc("A 2-vector a frame's step towards a target.")
        .StaticMethod("Vector3Update", &TweenEngine::Vector3Update)
        .Doc("A 3-vector a frame's step towards a target.")
        .StaticMethod("RectUpdate", &TweenEngine::RectUpdate)
        .Doc("A rectangle a frame's step towards a target.")
        .StaticMethod("PathLength", &TweenEngine::PathLength)
        .Doc("The length of the smooth curve through the points.")
        .StaticMethod("PointOnPath", &TweenEngine::PointOnPath)
        .Doc("The point at a fraction of the curve through the points.")
        .StaticMethod("PutOnPath", [](SceneObject& target, const std::vector<engine::Vector3>& path,
                                      float percent) { TweenEngine::PutOnPath(target, path, percent); })
        .Doc("Places an object at a fraction of the curve through the points.")
        .StaticMethod("CameraTexture", [](engine::Color color) { return TweenExtras::CameraTexture(color); })
        .Doc("A one-pixel texture of a colour, for the fade overlay.")
        .StaticMethod("CameraFadeAdd",
                      [](std::shared_ptr<engine::Texture2D> texture, std::optional<int> depth) {
                          // CameraFadeAdd returns a reference, and its address is handed on so
                          // that the script gets the overlay itself and not a copy. A depth left
                          // out becomes kCameraFadeDepth; the form without arguments leaves both
                          // texture and depth to the C++ side.
                          return &TweenExtras::CameraFadeAdd(std::move(texture),
                                                             depth.value_or(TweenExtras::kCameraFadeDepth));
                      })
        .Doc("Adds the one full-screen fade overlay, with a texture and at a depth.")
        .StaticMethod("CameraFadeAdd", [] { return &TweenExtras::CameraFadeAdd(); })
        .StaticMethod("CameraFadeTo",
                      [](const LuaTable& args) { TweenExtras::CameraFadeTo(TweenArgs::FromScript(args)); })
        .Doc("Fades the overlay's alpha to an amount.")
        .StaticMethod("CameraFadeTo",
                      [](std::shared_ptr<TweenArgs> args) {
                          // A null option table leaves the overlay as it is, in line with what
                          // BindOperation does for the tween operations.
                          if (args) TweenExtras::CameraFadeTo(*args);
                      })
        .StaticMethod("CameraFadeFrom",
                      [](const LuaTable& args) { TweenExtras::CameraFadeFrom(TweenArgs::FromScript(args)); })
        .Doc("Jumps the overlay's alpha to an amount and fades back.")
        .StaticMethod("CameraFadeFrom",
                      [](std::shared_ptr<TweenArgs> args) {
                          // The same rule as for CameraFadeTo: null options start no fade, and
                          // there is no jump of the alpha either.
                          if (args) TweenExtras::CameraFadeFrom(*args);
                      })
        .StaticMethod("CameraFadeDepth", [](int depth) { TweenExtras::CameraFadeDepth(depth); })
        .Doc("Moves the overlay to a depth.")
        .StaticMethod(
            "CameraFadeSwap",
            [](std::shared_ptr<engine::Texture2D> texture) { TweenExtras::CameraFadeSwap(std::move(texture)); })
        .Doc("Shows another texture on the overlay.")
        .StaticMethod("CameraFadeDestroy", [] { TweenExtras::CameraFadeDestroy(); })
        .Doc("Removes the overlay.")
        .StaticProperty("tweens",
                        [] {
                            // A new list is built on each read, in the order of entries().
                            // Launching or ending a tween while a script walks the list does not
                            // change the list in its hands, and adding to or removing from that
                            // list does not start or stop a tween. A script that wants the current
                            // state has to read the property again.
                            script::ValueList list;
                            for (auto& entry : TweenList::Current().entries()) list.emplace_back(entry);
                            return list;
                        })
        .Doc("The option tables of the live tweens, newest first.")
        .Field("use_ugui", &TweenEngine::use_ugui)
        .Doc("Whether it moves an interface element's anchored position.")
        .Field("id", &TweenEngine::id)
        .Doc("Its id.")
        .Field("type", &TweenEngine::type)
        .Doc("Its operation's family, as its launch set it.")
        .Field("method", &TweenEngine::method)
        .Doc("Its operation's form, as its launch set it.")
        .Property(
            "easeType", [](const TweenEngine& t) { return static_cast<int>(t.easeType); },
            [](TweenEngine& t, int value) { t.easeType = static_cast<engine::EaseType>(value); })
        .Doc("The ease curve by number.")
        .Field("time", &TweenEngine::time)
        .Doc("Its length in seconds.")
        .Field("delay", &TweenEngine::delay)
        .Doc("Seconds before it starts.")
        .Property(
            "loopType", [](const TweenEngine& t) { return static_cast<int>(t.loopType); },
            [](TweenEngine& t, int value) { t.loopType = static_cast<TweenEngine::LoopType>(value); })
        .Doc("0 none, 1 loop, 2 ping-pong.")
        .Field("isRunning", &TweenEngine::isRunning)
        .Doc("Whether it runs now.")
        .Field("isPaused", &TweenEngine::isPaused)
        .Doc("Whether it is held.")
        .Field("_name", &TweenEngine::_name)
        .Doc("The name that StopByName finds it by.");
}

// Binds TweenAction and TweenEventDelegate. The launching functions of TweenAction are static and
// called on the class, whereas ClearEventByObject and initValueToData are methods and need a
// component instance. The functions are bound directly, so a change to their C++ parameters
// changes what scripts have to pass.
void BindTweenFacade(script::State& state) {
    auto global = state.Global();
    global.Class<TweenAction, engine::Component>("TweenAction")
        .Doc("The shorter form of tweens that the panels use, calling a script function when an object's tween ends.")
        .StaticMethod("ColorTo", &TweenAction::ColorTo)
        .Doc(
            "Tints a transform's object by a table of \"_\" options; the hang object's component calls _callback once "
            "it ends.")
        .StaticMethod("MoveTo", &TweenAction::MoveTo)
        .Doc("Moves a transform by a table of \"_\" options, calling back through the hang object.")
        .StaticMethod("ColorFrom", &TweenAction::ColorFrom)
        .Doc("Jumps an object to a colour and tints back, by a table of \"_\" options.")
        .StaticMethod("RotateAdd", &TweenAction::RotateAdd)
        .Doc("Turns a transform by degrees, by a table of \"_\" options.")
        .StaticMethod("RotateTo", &TweenAction::RotateTo)
        .Doc("Turns a transform to a rotation, by a table of \"_\" options.")
        .StaticMethod("ScaleFrom", &TweenAction::ScaleFrom)
        .Doc("Jumps a transform to a scale and scales back, by a table of \"_\" options.")
        .StaticMethod("ScaleTo", &TweenAction::ScaleTo)
        .Doc("Scales a transform, by a table of \"_\" options.")
        .StaticMethod("ValueTo", &TweenAction::ValueTo)
        .Doc(
            "Runs a value by a table of \"_\" options, whose start, update and completion functions the hang object "
            "calls.")
        .StaticMethod("StopAction", &TweenAction::StopAction)
        .Doc("Stops every engine tween on an object, without callbacks.")
        .Method("ClearEventByObject", &TweenAction::ClearEventByObject)
        .Doc("Forgets the completion function of a tweened object; its start function stays.")
        .Method("initValueToData", &TweenAction::initValueToData)
        .Doc("The start, update and completion functions of ValueTo.");

    using Delegate = TweenEventDelegate;
    using Callback = Delegate::OnTweenEventCallback;
    // onstart and oncomplete may be called without a value, which then arrives as nil; onupdate
    // declares its value as a required parameter. The variable is kept so that the slot helper
    // below can add the three callback properties to this same class.
    auto delegate =
        global.Class<Delegate, engine::Component>("TweenEventDelegate")
            .Doc("Calls a script function on each step of a tween.")
            .Method("onstart",
                    [](Delegate& d, std::optional<script::Value> param) { d.onstart(param.value_or(script::Value())); })
            .Doc("Calls the start callback with a value.")
            .Method("onupdate", [](Delegate& d, script::Value param) { d.onupdate(param); })
            .Doc("Calls the update callback with a value.")
            .Method(
                "oncomplete",
                [](Delegate& d, std::optional<script::Value> param) { d.oncomplete(param.value_or(script::Value())); })
            .Doc("Calls the completion callback with a value.");
    // Each slot takes a callback made with New, or a plain function, which becomes one.
    const auto slot = [&delegate](const char* name, Delegate::CallbackPtr Delegate::*member, const char* doc) {
        // One getter and one setter serve all three fields, told apart by the member pointer. The
        // inner lambdas capture that pointer by value because they outlive this function; only the
        // outer helper, which is not used after the binder returns, holds a reference to the class
        // builder.
        delegate
            .Property(
                name, [member](const Delegate& d) { return d.*member; },
                [member](Delegate& d, const script::Value& value) {
                    // The kind of the value decides. A plain function is copied into a new
                    // Callback, so reading the property back gives a callback object and not the
                    // function that was assigned. A callback made with New is shared, not copied.
                    // Nil empties the slot. Everything else, including a native object of another
                    // type, raises the error: assigning 5 throws before any store, and the slot
                    // keeps its former callback.
                    if (auto* function = value.Get<script::LuaFunction>())
                        d.*member = std::make_shared<const Callback>([f = *function](const script::Value& p) { f(p); });
                    else if (auto* native = value.Get<script::NativeObject>(); native && native->As<Callback>())
                        d.*member = native->As<Callback>();
                    else if (value.IsNil())
                        d.*member = nullptr;
                    else
                        throw Error("TweenEventDelegate.OnTweenEventCallback or a function expected, got {}",
                                    script::Value::KindName(value.kind()));
                })
            .Doc(doc);
    };
    // The three calls differ only in name, field and doc text. A further callback field of the
    // same pointer type needs just one more call.
    slot("onStartCallback", &Delegate::onStartCallback,
         "The start callback: a TweenEventDelegate.OnTweenEventCallback, a function (which becomes one) or nil.");
    slot("onUpdateCallback", &Delegate::onUpdateCallback,
         "The update callback: a TweenEventDelegate.OnTweenEventCallback, a function (which becomes one) or nil.");
    slot("onCompleteCallback", &Delegate::onCompleteCallback,
         "The completion callback: a TweenEventDelegate.OnTweenEventCallback, a function (which becomes one) or nil.");
    // Nested under the delegate's name, so scripts write
    // TweenEventDelegate.OnTweenEventCallback.New(f), the same path that the setter's error text
    // gives. New returns the shared pointer type that the slots store, which lets one callback be
    // assigned to several slots or delegates. Invoke without a value calls the function with nil.
    global.Sub("TweenEventDelegate")
        .Class<Callback>("OnTweenEventCallback")
        .Doc("A tween callback made from a script function.")
        .StaticMethod("New",
                      [](Callback::Function function) { return std::make_shared<const Callback>(std::move(function)); })
        .Doc("Makes a callback that calls the function with the tween's value.")
        .Method("Invoke", [](const Callback& callback,
                             std::optional<script::Value> param) { callback.Invoke(param.value_or(script::Value())); })
        .Doc("Calls the function with a value.");
}

// _movePosNorm is bound as the field itself, while movePosNorm and entityManager are given a
// getter alone. The text form puts the object's name before the type, so an object called "Pad"
// prints as "Pad (UI_JoyStick)".
void BindJoyStick(script::State& state) {
    state.Global()
        .Class<UI_JoyStick, engine::Component>("UI_JoyStick")
        .Doc("The on-screen stick: its direction and strength, and notices to the scripts.")
        .Field("_movePosNorm", &UI_JoyStick::_movePosNorm)
        .Doc("The stick's direction and strength, x and y from -1 to 1.")
        .Property("movePosNorm", &UI_JoyStick::movePosNorm)
        .Doc("The stick's direction and strength.")
        .Property("entityManager", [](UI_JoyStick& stick) { return stick.entityManager(); })
        .Doc("The entity registry it moves the main player through.")
        .ToString([](const UI_JoyStick& stick) { return stick.sceneObject().name() + " (UI_JoyStick)"; });
}

// Adds the helpers to the Util module. They take objects as pointers because a script may pass
// nil, and each tests its main object before using it. A nil there ends the call without an error
// to the script; only InitLoopList writes a log line about it.
void BindWidgetHelpers(script::State& state) {
    auto util = state.ModuleAt("Util");
    util.Function("InitLoopList",
                  [](SceneObject* list, SceneObject* itemPrefab, int count, LuaFunction func) {
                      // The two failures are logged apart so that the log tells a missing object
                      // from an object without the component. The template and the count go to
                      // Init as they came.
                      if (!list) {
                          log::Error("Util.InitLoopList错误！loopListGo == null");
                          return;
                      }
                      auto* loop = list->GetComponent<LoopList>();
                      if (!loop) {
                          // The "list" in this message means the LoopList component, not the
                          // parameter of that name, which has already been found to be non-null
                          // here.
                          log::Error("Util.InitLoopList错误！list == null");
                          return;
                      }
                      loop->Init(itemPrefab, count, std::move(func));
                  })
        .Doc(
            "Starts the object's loop list: items made from a template for so many data items, each filled by the "
            "function as it comes into view; logs without a list.");
    util.Function("AddScrollViewListener",
                  [](SceneObject* object, LuaFunction func) {
                      // The listener is added and given its function only once. If a script calls
                      // this with f and later with g on the same object, f stays in place and g is
                      // dropped, so reopening a panel does not lead to double notices.
                      if (object && !object->GetComponent<ScrollViewListener>())
                          object->AddComponent<ScrollViewListener>().Init(std::move(func));
                  })
        .Doc("Calls the function as the object's scroll view moves.");
    util.Function("AddDragingListener",
                  [](SceneObject* object, LuaFunction func) {
                      // Follows the same once-only rule as the scroll view listener: the first
                      // function stays, and later calls on the same object change nothing.
                      if (object && !object->GetComponent<VoiceDragUpListener>())
                          object->AddComponent<VoiceDragUpListener>().Init(std::move(func));
                  })
        .Doc(
            "Reports the hold-to-talk button's press (0), begin drag (1), drag (2), release (3) and end of drag (4) to "
            "the function, with the position and the pointer id.");
    util.Function("ChangeUIModeDragObj",
                  [](SceneObject* scriptObj, SceneObject* targetObj) {
                      // Needs an existing UIModelDrag and does not add one; without it the call
                      // has no effect. A nil target is a valid argument and clears the field.
                      if (auto* drag = scriptObj ? scriptObj->GetComponent<UIModelDrag>() : nullptr)
                          drag->mTransTarget = targetObj ? &targetObj->transform() : nullptr;
                  })
        .Doc("Points the object's model drag at the transform of another object (nil: none).");
    util.Function("StartCDAnimate",
                  [](float from, float to, float duration, SceneObject* image, LuaFunction func) {
                      // GetOrAdd lets later cool-downs on the same image restart one component
                      // instead of adding another. StartCDAnimate(1, 0, 5, image, f), for
                      // instance, runs the fill from 1 to 0 in 5 seconds and then calls f. With a
                      // nil image nothing starts and f is not called, so a script must not rely on
                      // it for further steps.
                      if (image)
                          GetOrAdd<SkillCoolDownAnimate>(*image).BeginAnimate(from, to, duration, std::move(func));
                  })
        .Doc("Runs a cool-down fill on an image from one amount to another over seconds, then calls the function.");
    util.Function("UICenterOnChildReset",
                  [](SceneObject* object, int index) {
                      // Looks for UICenterOnChild, whereas the three helpers below look for
                      // UICenterOnChildV2. The component an object carries therefore decides which
                      // of these helpers act on it; the lookup failing means the call does
                      // nothing.
                      if (auto* view = object ? object->GetComponent<UICenterOnChild>() : nullptr) view->Reset(index);
                  })
        .Doc("Centres the object's paged view on a page.");
    util.Function("UICenterOnChildMoveToPrePage",
                  [](SceneObject* object) {
                      // The conditional inside the if covers a nil object and a missing component
                      // with one test, since both leave view null.
                      if (auto* view = object ? object->GetComponent<UICenterOnChildV2>() : nullptr)
                          view->MoveToPrePage();
                  })
        .Doc("Moves the object's paged view to the page before.");
    util.Function("UICenterOnChildMoveToNextPage",
                  [](SceneObject* object) {
                      // The counterpart of MoveToPrePage, with the same lookup and the same silent
                      // end when there is no view.
                      if (auto* view = object ? object->GetComponent<UICenterOnChildV2>() : nullptr)
                          view->MoveToNextPage();
                  })
        .Doc("Moves the object's paged view to the next page.");
    util.Function("UICenterOnChildShowPageInstant",
                  [](SceneObject* object, int index) {
                      // The index is handed to the view unchanged, in whatever numbering
                      // ShowPageInstant uses.
                      if (auto* view = object ? object->GetComponent<UICenterOnChildV2>() : nullptr)
                          view->ShowPageInstant(index);
                  })
        .Doc("Shows a page of the object's paged view at once.");
}

// The one entry point that ScriptBindings receives for this group. A new binder has to be called
// from here to reach the script states.
void BindWidgets(script::State& state) {
    BindTweenEngine(state);
    BindTweenFacade(state);
    BindJoyStick(state);
    BindWidgetHelpers(state);
}

}  // namespace

// Only stores BindWidgets under a name; the binders run later, when a script state is made. It
// therefore has to be called before the state whose scripts use these widgets is created.
void RegisterWidgetBindings() {
    ScriptBindings::Instance().Add("Widgets", BindWidgets);
    // Takes no script state, so it runs once with the registration and not again for each state.
    ShareTriggerListenerWithBehaviours();
}

}  // namespace kv
