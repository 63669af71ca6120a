#pragma once

#include "engine/core/component.h"
#include "engine/core/easing.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "ui/tween_args.h"

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {
class CanvasRenderer;
class Light;
class Renderer;
class AudioSource;
}  // namespace kv::engine

namespace kv {

/// A component that takes tween callbacks with their argument as it stands (an object, a number), rather than
/// as text. The tween engine offers each callback to these first; true when the name was one of its handlers.
class TweenReceiver {
public:
    virtual ~TweenReceiver() = default;
    virtual bool OnTweenCallback(std::string_view handler, const script::Value& argument) = 0;
};

/// Every launched tween's options, newest first. An entry leaves the list when its tween ends.
class TweenList {
public:
    using Entries = std::list<TweenArgsPtr>;
    static TweenList& Current();
    Entries& entries() { return m_entries; }
    /// The entry of the tween whose component is being added now: that component takes exactly this table.
    std::optional<Entries::iterator> launching;

private:
    Entries m_entries;
};

/// One running tween: animates a colour, position, scale, rotation, audio level or a bare value of its scene
/// object from an argument table, and reports its start, each step and its end as named callbacks. The static
/// operations read the table and launch the component; stopping one destroys it without callbacks.
class TweenEngine final : public engine::Component {
public:
    enum class LoopType { none, loop, pingPong };
    enum class Space { world, self };
    enum class NamedValueColor { _Color, _SpecColor, _Emission, _ReflectColor };

    // The operations, each on a target scene object with an argument table.
    static void ColorTo(engine::SceneObject& target, const TweenArgs& args);
    static void ColorFrom(engine::SceneObject& target, const TweenArgs& args);
    static void FadeTo(engine::SceneObject& target, const TweenArgs& args);
    static void FadeFrom(engine::SceneObject& target, const TweenArgs& args);
    static void ValueTo(engine::SceneObject& target, const TweenArgs& args);
    static void MoveTo(engine::SceneObject& target, const TweenArgs& args);
    static void MoveFrom(engine::SceneObject& target, const TweenArgs& args);
    static void MoveAdd(engine::SceneObject& target, const TweenArgs& args);
    static void MoveBy(engine::SceneObject& target, const TweenArgs& args);
    static void ScaleTo(engine::SceneObject& target, const TweenArgs& args);
    static void ScaleFrom(engine::SceneObject& target, const TweenArgs& args);
    static void ScaleAdd(engine::SceneObject& target, const TweenArgs& args);
    static void ScaleBy(engine::SceneObject& target, const TweenArgs& args);
    static void RotateTo(engine::SceneObject& target, const TweenArgs& args);
    static void RotateFrom(engine::SceneObject& target, const TweenArgs& args);
    static void RotateAdd(engine::SceneObject& target, const TweenArgs& args);
    static void RotateBy(engine::SceneObject& target, const TweenArgs& args);
    static void LookTo(engine::SceneObject& target, const TweenArgs& args);
    static void LookFrom(engine::SceneObject& target, const TweenArgs& args);
    static void AudioTo(engine::SceneObject& target, const TweenArgs& args);
    static void AudioFrom(engine::SceneObject& target, const TweenArgs& args);
    static void ShakePosition(engine::SceneObject& target, const TweenArgs& args);
    static void ShakeScale(engine::SceneObject& target, const TweenArgs& args);
    static void ShakeRotation(engine::SceneObject& target, const TweenArgs& args);
    static void PunchPosition(engine::SceneObject& target, const TweenArgs& args);
    static void PunchScale(engine::SceneObject& target, const TweenArgs& args);
    static void PunchRotation(engine::SceneObject& target, const TweenArgs& args);
    /// Prepares a target: a zero-length empty move, so the target's first real tween finds it set up.
    static void Init(engine::SceneObject& target);

    /// Every tween on target itself (not its descendants), or those of a type ("move", "color" ...), or those of a
    /// name; with includeChildren the descendants' too. Disposed without callbacks.
    static void Stop(engine::SceneObject& target, bool includeChildren = false);
    static void StopByType(engine::SceneObject& target, std::string_view type, bool includeChildren = false);
    static void StopByName(engine::SceneObject& target, std::string_view name, bool includeChildren = false);
    /// Every running tween, or every one of a type or name.
    static void StopAll();
    static void StopAllOfType(std::string_view type);
    static void StopAllByName(std::string_view name);
    /// Pauses or resumes the tweens on target (of a type, when given); paused tweens hold their value.
    static void Pause(engine::SceneObject& target, std::string_view type = {}, bool includeChildren = false);
    static void Resume(engine::SceneObject& target, std::string_view type = {}, bool includeChildren = false);
    static void PauseAll();
    static void ResumeAll();
    /// The live tweens on target (of a type when given), or in the whole scene.
    static int Count(engine::SceneObject& target, std::string_view type = {});
    static int CountAll(std::string_view type = {});

    /// Builds an argument table from alternating keys and values; null (after the error line) for an odd count.
    static TweenArgsPtr Hash(const script::ValueList& values);

    /// A value stepped towards a target: current + (target − current) × clamp(speed × frame time, 0, 1).
    static float FloatUpdate(float current, float target, float speed);
    static engine::Vector2 Vector2Update(engine::Vector2 current, engine::Vector2 target, float speed);
    static engine::Vector3 Vector3Update(engine::Vector3 current, engine::Vector3 target, float speed);
    static engine::Vector4 RectUpdate(engine::Vector4 current, engine::Vector4 target, float speed);
    /// One step of an object towards the table's target, each call a frame's worth of "time" (default 1 s).
    static void MoveUpdate(engine::SceneObject& target, const TweenArgs& args);
    static void ScaleUpdate(engine::SceneObject& target, const TweenArgs& args);
    static void RotateUpdate(engine::SceneObject& target, const TweenArgs& args);
    static void LookUpdate(engine::SceneObject& target, const TweenArgs& args);
    static void ColorUpdate(engine::SceneObject& target, const TweenArgs& args);
    static void FadeUpdate(engine::SceneObject& target, const TweenArgs& args);
    static void AudioUpdate(engine::SceneObject& target, const TweenArgs& args);

    /// Paths are smooth curves through their points (centripetal-free Catmull-Rom, ends doubled).
    static float PathLength(const std::vector<engine::Vector3>& path);
    static engine::Vector3 PointOnPath(const std::vector<engine::Vector3>& path, float percent);
    static void PutOnPath(engine::SceneObject& target, const std::vector<engine::Vector3>& path, float percent);

    // The state that scripts see; the frame step's fields come first, together.
    bool isRunning = false;
    bool isPaused = false;
    bool use_ugui = false;
    LoopType loopType = LoopType::none;
    float time = 1;
    float delay = 0;
    engine::EaseType easeType = engine::EaseType::easeOutExpo;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// The physics step of a tween on a rigid body, and the turn towards a look target after each frame; their
    /// helper components call them, so that other tweens are visited once a frame only.
    void FixedStep();
    void LateStep();

    const TweenArgs& args() const { return *m_args; }
    float percentage() const { return m_percentage; }

private:
    enum class Kind { none, color, audio, move, scale, rotate, rotateAdd, look, shake, punch, value };
    enum class ColorSlot { none, renderer, light, canvasRenderer };
    enum class ValueKind { floatValue, vector2, vector3, rect, color };

    static void Launch(engine::SceneObject& target, TweenArgs args, std::string_view type, std::string_view method);
    static void ColorOperation(engine::SceneObject& target, const TweenArgs& args, bool from, bool fadeOnly);
    static void TransformFrom(engine::SceneObject& target, const TweenArgs& args, std::string_view type);
    static void Vary(engine::SceneObject& target, const TweenArgs& args, std::string_view type,
                     std::string_view method);
    template <class Visit>
    static void ForTweens(engine::SceneObject& target, bool includeChildren, Visit visit);

    void ReadOptions();
    void Step(float frameTime, double realNow);
    void TweenStart();
    void TweenUpdate(float frameTime, double realNow);
    void TweenComplete();
    void Apply();
    void GenerateTargets();
    void GenerateColorTargets();
    void GenerateAudioTargets();
    void GenerateVectorTargets();
    void GenerateValueTargets();
    void ApplyColor();
    void ApplyVector();
    void ApplyValue();
    engine::Vector3 ReadVector() const;
    void WriteVector(const engine::Vector3& value);
    float Ease(float start, float end) const;
    engine::Vector3 Ease(const engine::Vector3& start, const engine::Vector3& end) const;
    engine::Color Ease(const engine::Color& start, const engine::Color& end) const;
    void CallBack(std::string_view key);
    /// False when an identical tween runs already and this one was disposed.
    bool ConflictCheck();
    void Dispose();

    // What the frame step reads comes first, so that a running tween's step touches few cache lines.
    TweenArgsPtr m_args;
    bool m_disposed = false;
    Kind m_kind = Kind::none;
    engine::EasingFunction m_ease = nullptr;
    float m_runningTime = 0;
    float m_percentage = 0;
    double m_delayStarted = 0;
    bool m_waiting = false;  // the start waits for the first frame or the delay
    bool m_started = false;
    bool m_loop = false;
    bool m_reverse = false;
    bool m_isLocal = false;
    bool m_isChild = false;  // a descendant's colour tween, which sends no callbacks
    bool m_looks = false;    // turns towards "looktarget" after each frame
    bool m_hasOnUpdate = false;
    bool m_physics = false;
    bool m_useRealTime = false;
    Space m_space = Space::self;
    double m_lastRealTime = 0;
    // value buffers: start, end, current, previous
    engine::Vector3 m_vectors[4]{};

public:
    std::string type, method;

private:
    TweenList::Entries::iterator m_entry;
    bool m_listed = false;
    NamedValueColor m_namedColorValue = NamedValueColor::_Color;
    ValueKind m_valueKind = ValueKind::floatValue;
    engine::Vector4 m_values[3]{};
    struct ColorRow {
        engine::Color start, end, current;
    };
    std::vector<ColorRow> m_colors;
    ColorSlot m_colorSlot = ColorSlot::none;
    engine::Ref<engine::Renderer> m_renderer;
    engine::Ref<engine::Light> m_light;
    engine::Ref<engine::CanvasRenderer> m_canvasRenderer;
    engine::Ref<engine::AudioSource> m_audio;
    engine::Ref<engine::Component> m_lateStep, m_fixedStep;

public:
    std::string id, _name;
};

/// Runs one tween's step in the physics pass (a tween on a rigid body).
class TweenFixedStep final : public engine::Component {
public:
    engine::Ref<engine::Component> tween;  // a TweenEngine, whose "id" option hides the object id
    void OnFixedUpdate() override;
};

/// Turns a tween's object towards its look target after each frame.
class TweenLateStep final : public engine::Component {
public:
    engine::Ref<engine::Component> tween;
    void OnLateUpdate() override;
};

}  // namespace kv
