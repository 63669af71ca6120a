/*
 * Runs tweens as components on scene objects. A launching operation cleans its options, stamps
 * them with a type, method, id and target, puts the table at the front of the shared TweenList and
 * adds a component, whose OnCreate must take that entry while AddComponent runs. OnUpdate then
 * waits out the delay, TweenStart fixes the start and end values, and Step calls TweenUpdate until
 * the end is reached and TweenComplete after that. On an object with a rigidbody the steps come
 * from the fixed-step helper instead. The Update operations create no component and move the
 * object once per call. Callbacks may dispose the tween that calls them, so m_disposed is tested
 * again after they return.
 */
#include "ui/tween_engine.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/gui/canvas_renderer.h"
#include "engine/gui/rect_transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "ui/script_calls.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kv {

using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using script::Value;

namespace {

// The position of a name in this table is cast straight to engine::EaseType, so the order has to
// match that enumeration.
constexpr std::array<std::string_view, 33> kEaseNames = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch"};
// Positions are cast to LoopType: 0 is the default, and TweenComplete treats what is neither none
// nor pingPong as a plain loop.
constexpr std::array<std::string_view, 3> kLoopNames = {"none", "loop", "pingPong"};
// ReadOptions falls back to position 1, "self", when no space is given.
constexpr std::array<std::string_view, 2> kSpaceNames = {"world", "self"};
// The position serves as the NamedValueColor of a tween and is turned back into the property name
// when materials are read or written.
constexpr std::array<std::string_view, 4> kColorNames = {"_Color", "_SpecColor", "_Emission", "_ReflectColor"};

/// An enumeration option: its number, or its name in any letter case, or its number as text; the fallback (after
/// the warning) for anything else.
template <size_t N>
int ParseEnum(const TweenArgs& args, std::string_view key, const std::array<std::string_view, N>& names, int fallback,
              std::string_view warning) {
    // A missing key is no mistake: it gives the fallback without the warning.
    auto* value = args.Find(key);
    if (!value) return fallback;
    if (value->kind() == Value::Kind::Number) {
        const double number = value->ToNumber();
        // Fractions, negatives and numbers from N upwards drop through to the warning. With the
        // three loop names, 2 gives pingPong, while 3 or 1.5 gives the fallback.
        if (number >= 0 && number < N && number == std::floor(number)) return static_cast<int>(number);
    } else if (auto* textValue = value->Get<std::string>()) {
        const auto lower = text::ToLowerAscii(*textValue);
        for (size_t i = 0; i < N; ++i)
            if (text::ToLowerAscii(names[i]) == lower) return static_cast<int>(i);
        // Names are tried before digits, so text such as "2" is read as a position only after no
        // name has matched.
        if (auto number = text::ParseInt(*textValue); number && *number >= 0 && *number < static_cast<int64_t>(N))
            return static_cast<int>(*number);
    }
    log::Warning(warning);
    return fallback;
}

/// An ease type's number stands even outside the named ones: such a number has no curve, and moves linearly.
int ReadEaseType(const TweenArgs& args) {
    // This default holds for tweens whose operation set no ease; the colour operations and ValueTo
    // put "linear" into the table beforehand.
    constexpr int kDefault = static_cast<int>(engine::EaseType::easeOutExpo);
    auto* value = args.Find("easetype");
    if (!value) return kDefault;
    std::optional<double> number;
    if (value->kind() == Value::Kind::Number) number = value->ToNumber();
    if (auto* textValue = value->Get<std::string>()) number = text::ParseNumber(*textValue);
    // Whole numbers leave here before ParseEnum could reject them: 40 is returned as 40 although
    // the table ends at 32. The size limit keeps the cast to int in range, and it also turns away
    // infinities; a NaN already fails the comparison with its floor.
    if (number && *number == std::floor(*number) && std::abs(*number) < 1e9) return static_cast<int>(*number);
    return ParseEnum(args, "easetype", kEaseNames, kDefault,
                     "TweenEngine: Unsupported easeType supplied! Default will be used.");
}

// Builds the id that Launch gives to a tween whose options bring none.
std::string GenerateID() {
    auto& random = engine::Engine::Current().Service<engine::Random>();
    // Eight random groups of four hex digits, dashed as 8-4-4-4-12; written by hand, as every tween gets one.
    static constexpr size_t kGroupAt[8] = {0, 4, 9, 14, 19, 24, 28, 32};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(36, '-');
    // The string starts as 36 dashes, and the groups cover every place except 8, 13, 18 and 23,
    // which therefore stay dashes.
    for (size_t at : kGroupAt) {
        // One draw fills a whole group. Shifting by 12, 8, 4 and 0 writes the highest digit first,
        // so 0x1a2b becomes "1a2b".
        const int part = random.Range(0, 0x10000);
        for (int digit = 0; digit < 4; ++digit) id[at + digit] = kHex[(part >> (12 - 4 * digit)) & 0xf];
    }
    return id;
}

/// The short way from start to end, in degrees.
float Clerp(float start, float end) {
    // The result may leave the 0 to 360 range on purpose, so that plain interpolation takes the
    // short way: from 350 to 10 gives 350 + (360 - 350 + 10) = 370, and from 10 to 350 gives -10.
    // Just one full turn is corrected, so the two angles should lie within a turn of each other.
    if (end - start < -180) return start + (360 - start + end);
    if (end - start > 180) return start - (360 - end + start);
    return end;
}

float FrameTime() { return engine::Engine::Current().time().deltaTime(); }

// Null for a transform that is not a rect transform; callers then fall back to the ordinary local
// position.
engine::RectTransform* AnchoredOf(Transform& transform) { return dynamic_cast<engine::RectTransform*>(&transform); }

/// What a transform tween reads and writes.
enum class Channel { position, scale, rotation };

// Reads the value in the space the tween works in. Scale is local whatever the flag says, and
// use_ugui matters solely for the local position of a rect transform, where the anchored position
// is returned with z as 0.
Vector3 ReadChannel(Transform& transform, Channel channel, bool isLocal, bool useUgui) {
    switch (channel) {
        case Channel::position:
            if (!isLocal) return transform.position();
            if (auto* rect = AnchoredOf(transform); rect && useUgui) return Vector3(rect->anchoredPosition(), 0);
            return transform.localPosition();
        case Channel::scale: return transform.localScale();
        case Channel::rotation: return isLocal ? transform.localEulerAngles() : transform.eulerAngles();
    }
    return Vector3(0);
}

// Chooses its branches exactly as ReadChannel does, so a value read with the same flags can be
// written back unchanged. A change to one of the two needs the same change in the other. The
// anchored position has no z, so that component is dropped.
void WriteChannel(Transform& transform, Channel channel, bool isLocal, bool useUgui, const Vector3& value) {
    switch (channel) {
        case Channel::position:
            if (!isLocal)
                transform.SetPosition(value);
            else if (auto* rect = AnchoredOf(transform); rect && useUgui)
                rect->SetAnchoredPosition(Vector2(value.x, value.y));
            else
                transform.SetLocalPosition(value);
            break;
        case Channel::scale: transform.SetLocalScale(value); break;
        case Channel::rotation:
            if (isLocal)
                transform.SetLocalEulerAngles(value);
            else
                transform.SetEulerAngles(value);
            break;
    }
}

// Anything that is not a scale, rotate or look counts as position, including "move".
Channel ChannelOfType(std::string_view type) {
    if (type == "scale") return Channel::scale;
    if (type == "rotate" || type == "look") return Channel::rotation;
    return Channel::position;
}

/// Shakes and punches name their channel as the method ("position", "scale", "rotation"); the rest by type.
Channel VectorChannel(bool byMethod, std::string_view type, std::string_view method) {
    if (!byMethod) return ChannelOfType(type);
    return method == "scale" ? Channel::scale : method == "rotation" ? Channel::rotation : Channel::position;
}

/// A vector option given as the vector key (or a transform's value) or as single components over a base.
Vector3 TargetVector(const TweenArgs& args, std::string_view key, const Vector3& base, Channel channel) {
    // A transform supplies its world position or world angles, but its local scale. It wins over
    // single components given next to it.
    if (auto* transform = args.TransformOf(key)) {
        if (channel == Channel::scale) return transform->localScale();
        if (channel == Channel::rotation) return transform->eulerAngles();
        return transform->position();
    }
    if (auto vector = args.Vector3Of(key)) return *vector;
    // A missing component keeps its base: with base (1, 2, 3) and just y = 5 the result is (1, 5,
    // 3). Callers reading an "amount" pass a base of 0 for sums or 1 for products, so that missing
    // axes change nothing.
    return Vector3(args.Float("x", base.x), args.Float("y", base.y), args.Float("z", base.z));
}

/// The world Euler angles that turn an object at a position towards a point, optionally about one axis only.
Vector3 LookAngles(Transform& transform, const Vector3& point, const std::optional<std::string>& axis) {
    // The angles are found by really turning the transform, reading the result and turning it
    // back, so the object ends up as it was and the caller decides what to do with the angles.
    const auto saved = transform.rotation();
    const Vector3 before = transform.eulerAngles();
    transform.LookAt(point);
    Vector3 angles = transform.eulerAngles();
    transform.SetRotation(saved);
    // With an axis given, the other two angles return to their earlier values. The comparison is
    // exact, so text other than "x", "y" or "z" restores all three and the object does not turn.
    if (axis) {
        if (*axis != "x") angles.x = before.x;
        if (*axis != "y") angles.y = before.y;
        if (*axis != "z") angles.z = before.z;
    }
    return angles;
}

// A transform's position is read at the moment of the call, so a caller asking again on later
// frames follows a moving target. The result is empty when no usable target was given.
std::optional<Vector3> LookPoint(const TweenArgs& args) {
    if (auto* transform = args.TransformOf("looktarget")) return transform->position();
    return args.Vector3Of("looktarget");
}

/// The colour a colour tween starts from on a canvas renderer: "fromcolor", or its colour with single channels
/// replaced.
Color FromColor(const TweenArgs& args, const engine::CanvasRenderer& renderer) {
    // A whole "fromcolor" settles the matter, and the single from_ channels are then ignored.
    if (auto from = args.ColorOf("fromcolor")) return *from;
    Color color = renderer.GetColor();
    color.r = args.Float("from_r", color.r);
    color.g = args.Float("from_g", color.g);
    color.b = args.Float("from_b", color.b);
    color.a = args.Float("from_a", color.a);
    return color;
}

/// The end colour: "color" whole, or single channels; then "amount" or "alpha" for the alpha.
Color TargetColor(const TweenArgs& args, Color start) {
    Color end = start;
    if (auto color = args.ColorOf("color")) {
        end = *color;
    } else {
        end.r = args.Float("r", end.r);
        end.g = args.Float("g", end.g);
        end.b = args.Float("b", end.b);
        end.a = args.Float("a", end.a);
    }
    // These options are applied last, so they override both the alpha inside "color" and a
    // separate "a". With "amount" and "alpha" both present, "amount" wins: a colour with alpha 1
    // and an amount of 0.2 ends at alpha 0.2.
    if (auto amount = args.Float("amount"))
        end.a = *amount;
    else if (auto alpha = args.Float("alpha"))
        end.a = *alpha;
    return end;
}

/// The one colour an object shows, for the from and update forms: renderer material, light or canvas renderer.
struct ColorHolder {
    // Several of these may be set at once. Read and Write both take the first present in the order
    // renderer, light, canvas renderer, which is also the order in GenerateColorTargets.
    engine::Renderer* renderer = nullptr;
    engine::Light* light = nullptr;
    engine::CanvasRenderer* canvasRenderer = nullptr;
    std::string property = "_Color";

    explicit ColorHolder(SceneObject& object, const TweenArgs& args)
        : renderer(object.GetComponent<engine::Renderer>()),
          light(object.GetComponent<engine::Light>()),
          canvasRenderer(object.GetComponent<engine::CanvasRenderer>()) {
        property = kColorNames[static_cast<size_t>(
            ParseEnum(args, "namedcolorvalue", kColorNames, 0,
                      "TweenEngine: Unsupported namedcolorvalue supplied! Default will be used."))];
    }
    bool present() const { return renderer || light || canvasRenderer; }
    // The options matter for a canvas renderer alone, where FromColor may replace the colour it
    // shows. Passing an empty table therefore reads the real current colour.
    Color Read(const TweenArgs& args) const {
        if (renderer) {
            auto material = renderer->sharedMaterial();
            return material ? material->GetColor(property) : Color(1);
        }
        if (light) return light->color;
        if (canvasRenderer) return FromColor(args, *canvasRenderer);
        return Color(0);
    }
    void Write(const Color& color) const {
        if (renderer)
            for (auto& material : renderer->materials()) material->SetColor(property, color);
        else if (light)
            light->color = color;
        else if (canvasRenderer)
            canvasRenderer->SetColor(color);
    }
};

// The sine covers two full periods while its height shrinks in a straight line. With amplitude 2,
// progress 0.125 gives 2 * 1 * 0.875 = 1.75 and progress 0.375 gives 2 * -1 * 0.625 = -1.25.
float Punch(float amplitude, float progress) {
    // Two swings that die out by the end: the object returns to where it started.
    return amplitude * std::sin(progress * 4 * 3.14159265f) * (1 - progress);
}

// The curve runs from b at t = 0 to c at t = 1. The outer points a and d only shape its direction
// at the two ends, which is what joins neighbouring segments smoothly.
Vector3 CatmullRom(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (t * t * t) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (t * t) +
                   (-a + c) * t + 2.0f * b);
}

}  // namespace

TweenList& TweenList::Current() { return engine::Engine::Current().Service<TweenList>(); }

// ---------------------------------------------------------------------------------------------------------------
// Operations

void TweenEngine::Launch(SceneObject& target, TweenArgs args, std::string_view type, std::string_view method) {
    // Options of the wrong kind fail the operation here, before anything is launched.
    (void)args.Float("time");
    (void)args.Float("delay");
    (void)args.Float("speed");
    // The values are thrown away; the calls are made for the error they raise on a wrong kind. An
    // option left out of these checks would fail later, in OnCreate or at the start of the tween.
    for (auto key : {"islocal", "use_ugui", "ignoretimescale", "orienttopath"}) (void)args.Bool(key, false);
    (void)args.Text("name");
    (void)args.Text("id");
    // Type and method are set after the caller's options, so entries with these names in the
    // supplied table are overwritten.
    args.Set("type", std::string(type));
    args.Set("method", std::string(method));
    // An id supplied by the caller is kept as it is, and nothing here checks that it is unique.
    if (!args.Has("id")) args.Set("id", GenerateID());
    // The tween runs on the object it was launched on, whatever object the table names.
    args.Set("target", script::ObjectRef(&target));
    auto& list = TweenList::Current();
    // The newest entry goes to the front, so begin() on the next statement is this tween's own.
    // The component keeps that iterator for its whole life, so the container has to leave
    // iterators valid while other entries come and go.
    list.entries().push_front(std::make_shared<TweenArgs>(std::move(args)));
    // Handed over, not looked up: a lookup by object could hand a running tween's table to a second component.
    list.launching = list.entries().begin();
    try {
        // OnCreate takes the entry during this call. The slot is cleared right afterwards, so a
        // later pick-up would find nothing.
        target.AddComponent<TweenEngine>();
    } catch (...) {
        // A slot left filled would hand this table to the next TweenEngine component that is
        // created, even one added by hand.
        list.launching.reset();
        throw;
    }
    list.launching.reset();
}

// Shared body of the four launching colour operations. Children are handled first, by recursion,
// and each object gets a tween and a list entry of its own.
void TweenEngine::ColorOperation(SceneObject& target, const TweenArgs& args, bool from, bool fadeOnly) {
    TweenArgs cleaned = TweenArgs::Clean(args);
    if (fadeOnly)
        for (auto key : {"color", "r", "g", "b"}) cleaned.Erase(key);
    if (cleaned.Bool("includechildren", true)) {
        // Children get the options as they stand before the from handling below, so each works out
        // its start and end from its own colour. The "ischild" mark silences their callbacks,
        // which leaves the object of the original call as the one that reports.
        TweenArgs childArgs = cleaned;
        childArgs.Set("ischild", true);
        // The child list is copied first, so that changes to it during the launches cannot upset
        // the loop.
        for (auto* child : std::vector<Transform*>(target.transform().children()))
            ColorOperation(child->sceneObject(), childArgs, from, fadeOnly);
    }
    if (!cleaned.Has("easetype")) cleaned.Set("easetype", std::string("linear"));
    // The from form swaps the ends: the object jumps to the given colour now, and the colour it
    // had becomes the target of an ordinary tween.
    if (from) {
        ColorHolder holder(target, cleaned);
        const Color current = holder.Read(cleaned);
        Color start = TargetColor(cleaned, current);
        cleaned.Erase(cleaned.Has("amount") ? "amount" : "alpha");
        holder.Write(start);
        cleaned.Set("color", current);
        // These describe the start, which is already on the object. Left in the table, a
        // "fromcolor" or "from_a" would make GenerateColorTargets start a canvas renderer from
        // something other than the colour just written.
        for (auto key : {"r", "g", "b", "a", "fromcolor", "from_r", "from_g", "from_b", "from_a"}) cleaned.Erase(key);
    }
    Launch(target, std::move(cleaned), "color", "to");
}

void TweenEngine::ColorTo(SceneObject& target, const TweenArgs& args) { ColorOperation(target, args, false, false); }
void TweenEngine::ColorFrom(SceneObject& target, const TweenArgs& args) { ColorOperation(target, args, true, false); }
void TweenEngine::FadeTo(SceneObject& target, const TweenArgs& args) { ColorOperation(target, args, false, true); }
void TweenEngine::FadeFrom(SceneObject& target, const TweenArgs& args) { ColorOperation(target, args, true, true); }

void TweenEngine::ValueTo(SceneObject& target, const TweenArgs& args) {
    TweenArgs cleaned = TweenArgs::Clean(args);
    // A missing option is logged and the call returns without launching; no error is raised.
    // GenerateValueTargets relies on this test when it dereferences "from" and "to".
    if (!cleaned.Has("onupdate") || !cleaned.Has("from") || !cleaned.Has("to")) {
        log::Error(
            "TweenEngine Error: ValueTo() requires an 'onupdate' callback function and a 'from' and 'to' property.  "
            "The supplied 'onupdate' callback must accept a single argument that is the same type as the supplied "
            "'from' and 'to' properties!");
        return;
    }
    // This refers into the table's flat entry list, so it is used up before the Set further down,
    // which may move the entries.
    const Value& fromValue = *cleaned.Find("from");
    std::string method;
    switch (fromValue.kind()) {
        case Value::Kind::Number: method = "float"; break;
        case Value::Kind::Vector2: method = "vector2"; break;
        case Value::Kind::Vector3: method = "vector3"; break;
        // A rect travels as a Vector4. The method names chosen here are what GenerateValueTargets
        // turns back into a ValueKind.
        case Value::Kind::Vector4: method = "rect"; break;
        case Value::Kind::Color: method = "color"; break;
        default:
            log::Error(
                "TweenEngine Error: ValueTo() only works with interpolating Vector3s, Vector2s, floats, ints, Rects "
                "and Colors!");
            return;
    }
    if (!cleaned.Has("easetype")) cleaned.Set("easetype", std::string("linear"));
    Launch(target, std::move(cleaned), "value", method);
}

// Common launcher for the plain operations. A transform given as "amount" or "looktarget" is left
// in the table: the amount is read when the tween starts, and a look target may be read again
// while it runs.
void TweenEngine::Vary(SceneObject& target, const TweenArgs& args, std::string_view type, std::string_view method) {
    TweenArgs cleaned = TweenArgs::Clean(args);
    // A transform given as the target becomes its values now, as the tween starts from there.
    if (auto* transform = cleaned.TransformOf("position")) cleaned.Set("position", transform->position());
    if (auto* transform = cleaned.TransformOf("rotation")) cleaned.Set("rotation", transform->eulerAngles());
    if (auto* transform = cleaned.TransformOf("scale")) cleaned.Set("scale", transform->localScale());
    Launch(target, std::move(cleaned), type, method);
}

void TweenEngine::MoveTo(SceneObject& target, const TweenArgs& args) { Vary(target, args, "move", "to"); }
void TweenEngine::MoveAdd(SceneObject& target, const TweenArgs& args) { Vary(target, args, "move", "add"); }
// Moving by and moving add launch the same method, so ConflictCheck compares the two like any pair
// of equal moves. Scale is different: there "by" multiplies and "add" sums.
void TweenEngine::MoveBy(SceneObject& target, const TweenArgs& args) { Vary(target, args, "move", "add"); }
void TweenEngine::ScaleTo(SceneObject& target, const TweenArgs& args) { Vary(target, args, "scale", "to"); }
void TweenEngine::ScaleAdd(SceneObject& target, const TweenArgs& args) { Vary(target, args, "scale", "add"); }
void TweenEngine::ScaleBy(SceneObject& target, const TweenArgs& args) { Vary(target, args, "scale", "by"); }
void TweenEngine::RotateTo(SceneObject& target, const TweenArgs& args) { Vary(target, args, "rotate", "to"); }
void TweenEngine::RotateAdd(SceneObject& target, const TweenArgs& args) { Vary(target, args, "rotate", "add"); }
void TweenEngine::LookTo(SceneObject& target, const TweenArgs& args) { Vary(target, args, "look", "to"); }
void TweenEngine::AudioTo(SceneObject& target, const TweenArgs& args) { Vary(target, args, "audio", "to"); }
// For shakes and punches the method names the channel, which VectorChannel later reads.
void TweenEngine::ShakePosition(SceneObject& target, const TweenArgs& args) { Vary(target, args, "shake", "position"); }
void TweenEngine::ShakeScale(SceneObject& target, const TweenArgs& args) { Vary(target, args, "shake", "scale"); }
void TweenEngine::ShakeRotation(SceneObject& target, const TweenArgs& args) { Vary(target, args, "shake", "rotation"); }
void TweenEngine::PunchPosition(SceneObject& target, const TweenArgs& args) { Vary(target, args, "punch", "position"); }
void TweenEngine::PunchScale(SceneObject& target, const TweenArgs& args) { Vary(target, args, "punch", "scale"); }
void TweenEngine::PunchRotation(SceneObject& target, const TweenArgs& args) { Vary(target, args, "punch", "rotation"); }

void TweenEngine::RotateBy(SceneObject& target, const TweenArgs& args) {
    // Amounts in whole turns.
    TweenArgs turns = TweenArgs::Clean(args);
    // The table wants degrees: an amount of 0.25 about y becomes 90. The single components below
    // are converted the same way, as either form may be given.
    if (auto amount = turns.Vector3Of("amount")) turns.Set("amount", *amount * 360.0f);
    for (auto key : {"x", "y", "z"})
        if (auto value = turns.Float(key)) turns.Set(key, static_cast<double>(*value * 360));
    Vary(target, turns, "rotate", "add");
}

// Shared body of the from forms: the object jumps to the given value and then tweens back. An
// object at x = 2 launched with x = 10 moves to 10 at once and gets its old position as the
// target.
void TweenEngine::TransformFrom(SceneObject& target, const TweenArgs& args, std::string_view type) {
    TweenArgs cleaned = TweenArgs::Clean(args);
    const Channel channel = ChannelOfType(type);
    const std::string key = channel == Channel::scale      ? "scale"
                            : channel == Channel::rotation ? "rotation"
                                                           : "position";
    const bool isLocal = cleaned.Bool("islocal", false);
    const bool ugui = cleaned.Bool("use_ugui", false);
    auto& transform = target.transform();
    // This has to be read before the write below replaces it. It uses the same space flags that
    // stay in the table, so the tween later reads its start in the same space.
    const Vector3 current = ReadChannel(transform, channel, isLocal, ugui);
    WriteChannel(transform, channel, isLocal, ugui, TargetVector(cleaned, key, current, channel));
    for (auto single : {"x", "y", "z"}) cleaned.Erase(single);
    // Replaces whatever the caller gave under this key, a transform included, with the saved value
    // as the end of the tween.
    cleaned.Set(key, current);
    Launch(target, std::move(cleaned), type, "to");
}

void TweenEngine::MoveFrom(SceneObject& target, const TweenArgs& args) { TransformFrom(target, args, "move"); }
void TweenEngine::ScaleFrom(SceneObject& target, const TweenArgs& args) { TransformFrom(target, args, "scale"); }
void TweenEngine::RotateFrom(SceneObject& target, const TweenArgs& args) { TransformFrom(target, args, "rotate"); }

void TweenEngine::LookFrom(SceneObject& target, const TweenArgs& args) {
    TweenArgs cleaned = TweenArgs::Clean(args);
    auto& transform = target.transform();
    const Vector3 current = transform.eulerAngles();
    // Without a look target the object is not turned; the tween is launched all the same and ends
    // where it began.
    if (auto point = LookPoint(cleaned)) transform.SetEulerAngles(LookAngles(transform, *point, cleaned.Text("axis")));
    cleaned.Erase("looktarget");
    cleaned.Set("rotation", current);
    // Runs as a rotate tween, so StopByType, Pause and Count find it under "rotate" and not under
    // "look".
    Launch(target, std::move(cleaned), "rotate", "to");
}

void TweenEngine::AudioFrom(SceneObject& target, const TweenArgs& args) {
    TweenArgs cleaned = TweenArgs::Clean(args);
    // Without an audio source nothing is swapped, but the tween still launches: it changes no
    // sound and still makes its callbacks.
    if (auto* source = target.GetComponent<engine::AudioSource>()) {
        const float volume = source->volume, pitch = source->pitch;
        // An option left out falls back to the source's present value, so that setting stays as it
        // is for the whole tween.
        source->volume = cleaned.Float("volume", volume);
        source->pitch = cleaned.Float("pitch", pitch);
        cleaned.Set("volume", static_cast<double>(volume));
        cleaned.Set("pitch", static_cast<double>(pitch));
    }
    Launch(target, std::move(cleaned), "audio", "to");
}

// Launches a move of zero length to where the object already stands. A time of 0 makes its first
// step jump to full progress, and the step after that completes it.
void TweenEngine::Init(SceneObject& target) {
    TweenArgs empty;
    empty.Set("time", 0.0);
    Launch(target, std::move(empty), "move", "to");
}

// Takes the values as key, value, key, value. An odd count is logged and gives null, so callers
// have to test the result.
TweenArgsPtr TweenEngine::Hash(const script::ValueList& values) {
    if (values.size() % 2 != 0) {
        log::Error("Tween Error: Hash requires an even number of arguments!");
        return nullptr;
    }
    auto args = std::make_shared<TweenArgs>();
    for (size_t i = 0; i < values.size(); i += 2) args->Set(values[i].ToString(), values[i + 1]);
    return args;
}

// ---------------------------------------------------------------------------------------------------------------
// Stopping, pausing and counting

template <class Visit>
void TweenEngine::ForTweens(SceneObject& target, bool includeChildren, Visit visit) {
    // Disposing a tween merely queues its destruction, so a finished one can still be among the
    // object's components; the flag keeps it from being visited again.
    for (auto* tween : target.GetComponents<TweenEngine>())
        if (!tween->m_disposed) visit(*tween);
    if (includeChildren)
        for (auto* child : std::vector<Transform*>(target.transform().children()))
            ForTweens(child->sceneObject(), true, visit);
}

// Stopping leaves the object at its last value and makes no oncomplete call.
void TweenEngine::Stop(SceneObject& target, bool includeChildren) {
    ForTweens(target, includeChildren, [](TweenEngine& tween) { tween.Dispose(); });
}

void TweenEngine::StopByType(SceneObject& target, std::string_view type, bool includeChildren) {
    ForTweens(target, includeChildren, [type](TweenEngine& tween) {
        if (tween.type == type) tween.Dispose();
    });
}

void TweenEngine::StopByName(SceneObject& target, std::string_view name, bool includeChildren) {
    ForTweens(target, includeChildren, [name](TweenEngine& tween) {
        if (tween._name == name) tween.Dispose();
    });
}

namespace {
/// The objects of every live tween, once each, oldest tween first.
std::vector<engine::Ref<SceneObject>> TweenedObjects() {
    // The objects are gathered before anything is done to them, because stopping a tween erases
    // its entry from the very list walked here. Callers test each reference again, as an object
    // may go away while earlier ones are handled.
    std::vector<engine::Ref<SceneObject>> objects;
    for (auto& entry : TweenList::Current().entries())
        if (auto* object = entry->ObjectOf("target");
            object && std::find(objects.begin(), objects.end(), engine::Ref<SceneObject>(object)) == objects.end())
            objects.emplace_back(object);
    return objects;
}
}  // namespace

void TweenEngine::StopAll() {
    for (auto& object : TweenedObjects())
        if (object) Stop(*object);
}

void TweenEngine::StopAllOfType(std::string_view type) {
    for (auto& object : TweenedObjects())
        if (object) StopByType(*object, type);
}

void TweenEngine::StopAllByName(std::string_view name) {
    for (auto& object : TweenedObjects())
        if (object) StopByName(*object, name);
}

void TweenEngine::Pause(SceneObject& target, std::string_view type, bool includeChildren) {
    ForTweens(target, includeChildren, [type](TweenEngine& tween) {
        // An empty type matches all. The flag is read in Step, so a tween still in its delay goes
        // on counting and may start, but it makes no progress until resumed.
        if (type.empty() || tween.type == type) tween.isPaused = true;
    });
}

void TweenEngine::Resume(SceneObject& target, std::string_view type, bool includeChildren) {
    const double now = engine::Engine::Current().time().realtimeSinceStartup();
    ForTweens(target, includeChildren, [type, now](TweenEngine& tween) {
        if (!type.empty() && tween.type != type) return;
        tween.isPaused = false;
        // Moves the real-time mark past the pause. Without it, a tween that ignores the time scale
        // and was paused from 10 s to 14 s would add those 4 seconds on its next step.
        tween.m_lastRealTime = now;
    });
}

void TweenEngine::PauseAll() {
    for (auto& object : TweenedObjects())
        if (object) Pause(*object);
}

void TweenEngine::ResumeAll() {
    for (auto& object : TweenedObjects())
        if (object) Resume(*object);
}

int TweenEngine::Count(SceneObject& target, std::string_view type) {
    int count = 0;
    ForTweens(target, false, [&](TweenEngine& tween) { count += type.empty() || tween.type == type; });
    return count;
}

// Counts list entries rather than components. Dispose erases the entry at once, so finished tweens
// need no test here.
int TweenEngine::CountAll(std::string_view type) {
    int count = 0;
    for (auto& entry : TweenList::Current().entries())
        count += type.empty() || entry->Text("type").value_or("") == type;
    return count;
}

// ---------------------------------------------------------------------------------------------------------------
// Stepping towards a target, one call a frame

float TweenEngine::FloatUpdate(float current, float target, float speed) {
    // Covers a share of the remaining distance, so the approach slows down near the target. With
    // speed 5 and a frame of 0.02 s the share is 0.1: from 0 towards 10 gives 1, then 1.9. The
    // clamp stops a long frame from overshooting and a negative speed from moving away.
    return current + (target - current) * std::clamp(speed * FrameTime(), 0.0f, 1.0f);
}
Vector2 TweenEngine::Vector2Update(Vector2 current, Vector2 target, float speed) {
    return current + (target - current) * std::clamp(speed * FrameTime(), 0.0f, 1.0f);
}
Vector3 TweenEngine::Vector3Update(Vector3 current, Vector3 target, float speed) {
    return current + (target - current) * std::clamp(speed * FrameTime(), 0.0f, 1.0f);
}
Vector4 TweenEngine::RectUpdate(Vector4 current, Vector4 target, float speed) {
    return current + (target - current) * std::clamp(speed * FrameTime(), 0.0f, 1.0f);
}

namespace {
float UpdateStep(const TweenArgs& args) {
    const float time = args.Float("time", 1);
    // A time of zero or less goes the whole way at once and avoids the division. With time 0.5 and
    // a frame of 0.02 s, a call covers 0.04 of what is left.
    return time <= 0 ? 1.0f : std::clamp(FrameTime() / time, 0.0f, 1.0f);
}

// One step of the move, scale and rotate update forms. No state is kept between calls: the current
// value is read from the object each time.
void TransformUpdate(SceneObject& target, const TweenArgs& raw, Channel channel, std::string_view key) {
    const TweenArgs args = TweenArgs::Clean(raw);
    const bool isLocal = args.Bool("islocal", false), ugui = args.Bool("use_ugui", false);
    auto& transform = target.transform();
    const Vector3 current = ReadChannel(transform, channel, isLocal, ugui);
    Vector3 end = TargetVector(args, key, current, channel);
    // Angles are first brought to the near side of the current ones: from 350 to 10 becomes 350 to
    // 370, so half a step gives 360 and not 180.
    if (channel == Channel::rotation)
        for (int i = 0; i < 3; ++i) end[i] = Clerp(current[i], end[i]);
    WriteChannel(transform, channel, isLocal, ugui, current + (end - current) * UpdateStep(args));
}
}  // namespace

void TweenEngine::MoveUpdate(SceneObject& target, const TweenArgs& args) {
    TransformUpdate(target, args, Channel::position, "position");
}
void TweenEngine::ScaleUpdate(SceneObject& target, const TweenArgs& args) {
    TransformUpdate(target, args, Channel::scale, "scale");
}
void TweenEngine::RotateUpdate(SceneObject& target, const TweenArgs& args) {
    TransformUpdate(target, args, Channel::rotation, "rotation");
}

void TweenEngine::LookUpdate(SceneObject& target, const TweenArgs& raw) {
    TweenArgs args = TweenArgs::Clean(raw);
    auto point = LookPoint(args);
    if (!point) return;
    args.Set("rotation", LookAngles(target.transform(), *point, args.Text("axis")));
    // LookAngles gives world angles. A leftover "islocal" would make TransformUpdate apply them as
    // local ones.
    args.Erase("islocal");
    TransformUpdate(target, args, Channel::rotation, "rotation");
}

void TweenEngine::ColorUpdate(SceneObject& target, const TweenArgs& raw) {
    const TweenArgs args = TweenArgs::Clean(raw);
    ColorHolder holder(target, args);
    if (!holder.present()) return;
    // The empty table keeps "fromcolor" and the from_ channels out, so stepping goes on from the
    // colour the canvas renderer really shows.
    const Color current = holder.Read(TweenArgs{});
    const Color end = TargetColor(args, current);
    const float step = UpdateStep(args);
    auto toward = [step](float from, float to) { return from + (to - from) * step; };
    holder.Write(
        Color(toward(current.r, end.r), toward(current.g, end.g), toward(current.b, end.b), toward(current.a, end.a)));
}

void TweenEngine::FadeUpdate(SceneObject& target, const TweenArgs& raw) {
    TweenArgs alphaOnly = TweenArgs::Clean(raw);
    // Without these keys TargetColor starts from the current colour, so red, green and blue stay
    // and the alpha options alone take effect.
    for (auto key : {"color", "r", "g", "b"}) alphaOnly.Erase(key);
    ColorUpdate(target, alphaOnly);
}

void TweenEngine::AudioUpdate(SceneObject& target, const TweenArgs& raw) {
    const TweenArgs args = TweenArgs::Clean(raw);
    auto* source = target.GetComponent<engine::AudioSource>();
    if (!source) return;
    const float step = UpdateStep(args);
    // With no "volume" option the target equals the present volume and the difference is zero;
    // pitch works the same way.
    source->volume += (args.Float("volume", source->volume) - source->volume) * step;
    source->pitch += (args.Float("pitch", source->pitch) - source->pitch) * step;
}

// ---------------------------------------------------------------------------------------------------------------
// Paths

float TweenEngine::PathLength(const std::vector<Vector3>& path) {
    // Fewer than two points have no length.
    if (path.size() < 2) return 0;
    constexpr int kSamples = 20;  // per segment
    float length = 0;
    // Adds up straight chords between 20 samples per segment, so three points give 40 chords. The
    // sum approximates the curve from below, since a chord cuts its bends short.
    Vector3 previous = PointOnPath(path, 0);
    const int samples = kSamples * static_cast<int>(path.size() - 1);
    for (int i = 1; i <= samples; ++i) {
        const Vector3 point = PointOnPath(path, static_cast<float>(i) / samples);
        length += glm::length(point - previous);
        previous = point;
    }
    return length;
}

Vector3 TweenEngine::PointOnPath(const std::vector<Vector3>& path, float percent) {
    if (path.empty()) return Vector3(0);
    if (path.size() == 1) return path[0];
    const int segments = static_cast<int>(path.size()) - 1;
    // Segments share the range equally whatever their length. With four points there are three
    // segments, so 0.5 gives 1.5: halfway through segment 1. An even rise in percent therefore
    // moves faster along longer segments.
    const float at = std::clamp(percent, 0.0f, 1.0f) * segments;
    // At percent 1 the plain cast would name a segment past the last one. The limit keeps the last
    // segment with t = 1, which lands on the final point.
    const int segment = std::min(static_cast<int>(at), segments - 1);
    const float t = at - segment;
    // The curve needs a neighbour on both sides; at the ends of the path the first or last point
    // is repeated instead of reading outside the list.
    auto point = [&](int i) { return path[static_cast<size_t>(std::clamp(i, 0, segments))]; };
    return CatmullRom(point(segment - 1), point(segment), point(segment + 1), point(segment + 2), t);
}

void TweenEngine::PutOnPath(SceneObject& target, const std::vector<Vector3>& path, float percent) {
    target.transform().SetPosition(PointOnPath(path, percent));
}

// ---------------------------------------------------------------------------------------------------------------
// The component

void TweenEngine::OnCreate() {
    auto& list = TweenList::Current();
    // Takes over the entry that Launch left in the slot. The table is shared with the list, so
    // later changes to it are seen through both.
    if (list.launching) {
        m_entry = *list.launching;
        m_listed = true;
        m_args = *m_entry;
        // Emptied before ReadOptions adds further components, so that the entry belongs to this
        // one tween.
        list.launching.reset();
    }
    if (!m_args) {
        // Added by hand without an operation: nothing to animate.
        m_args = std::make_shared<TweenArgs>();
        m_disposed = true;
        Destroy();
        return;
    }
    ReadOptions();
}

// Copies the options into fields once, at creation. Changing the table later has no effect on
// these fields, while start and end values and callback names are still read from the table
// afterwards.
void TweenEngine::ReadOptions() {
    auto& args = *m_args;
    id = args.Text("id").value_or("");
    type = args.Text("type").value_or("");
    _name = args.Text("name").value_or("");
    method = args.Text("method").value_or("");
    use_ugui = args.Bool("use_ugui", false);
    time = args.Float("time", 1);
    // Decided here for the tween's whole life. With a body, OnUpdate handles the delay and the
    // start, and the helper drives the steps.
    m_physics = sceneObject().GetComponent<engine::Rigidbody>() != nullptr;
    if (m_physics) {
        auto& helper = sceneObject().AddComponent<TweenFixedStep>();
        helper.tween = static_cast<engine::Component*>(this);
        m_fixedStep = &helper;
    }
    delay = args.Float("delay", 0);
    m_namedColorValue = static_cast<NamedValueColor>(
        ParseEnum(args, "namedcolorvalue", kColorNames, 0,
                  "TweenEngine: Unsupported namedcolorvalue supplied! Default will be used."));
    loopType = static_cast<LoopType>(ParseEnum(args, "looptype", kLoopNames, 0,
                                               "TweenEngine: Unsupported loopType supplied! Default will be used."));
    easeType = static_cast<engine::EaseType>(ReadEaseType(args));
    m_space = static_cast<Space>(
        ParseEnum(args, "space", kSpaceNames, 1, "TweenEngine: Unsupported space supplied! Default will be used."));
    m_isLocal = args.Bool("islocal", false);
    // Presence alone counts, whatever the value under the key.
    m_isChild = args.Has("ischild");
    // Remembered so that CallBack can skip the table lookup on each step of a tween without this
    // callback.
    m_hasOnUpdate = args.Has("onupdate");
    m_useRealTime = args.Bool("ignoretimescale", false);
    // There may be no curve for the number given; Ease tests for that and interpolates in a
    // straight line.
    m_ease = engine::EasingFor(easeType);
    const std::pair<std::string_view, Kind> kinds[] = {
        {"color", Kind::color}, {"audio", Kind::audio},   {"move", Kind::move},
        {"scale", Kind::scale}, {"rotate", Kind::rotate}, {"look", Kind::look},
        {"shake", Kind::shake}, {"punch", Kind::punch},   {"value", Kind::value}};
    for (auto [name, kind] : kinds)
        if (type == name) m_kind = kind;
    // Added rotation gets a kind of its own because it is applied as small turns and not as
    // absolute angles; see WriteVector.
    if (m_kind == Kind::rotate && method == "add") m_kind = Kind::rotateAdd;
    m_waiting = true;
}

void TweenEngine::OnUpdate() {
    if (m_disposed) return;
    auto& clock = engine::Engine::Current().time();
    if (m_waiting) {
        // Zero means that the delay has not begun. The tiny offset keeps a delay that begins at
        // clock time 0 from looking as if it had not, which would restart it on the next frame.
        if (delay > 0 && m_delayStarted == 0) m_delayStarted = clock.time() + 1e-9;
        if (delay > 0 && clock.time() - m_delayStarted < delay) return;
        m_waiting = false;
        m_delayStarted = 0;
        try {
            TweenStart();
        } catch (...) {
            Dispose();  // a bad option met now: the tween does not run, and the engine logs why
            throw;
        }
        // TweenStart can end this tween, through the onstart callback or through ConflictCheck.
        if (m_disposed) return;
    }
    if (!m_physics) Step(clock.deltaTime(), clock.realtimeSinceStartup());
}

void TweenEngine::FixedStep() {
    // Called by the fixed-step helper. Step does nothing while the tween still waits, so fixed
    // steps that come before the start are harmless.
    if (m_disposed || !m_physics) return;
    auto& clock = engine::Engine::Current().time();
    Step(clock.fixedDeltaTime(), clock.realtimeSinceStartup());
}

// The reference is set to a TweenEngine in ReadOptions, which is what makes the static cast valid.
// Once the tween is gone the helper removes itself.
void TweenFixedStep::OnFixedUpdate() {
    if (auto* owner = static_cast<TweenEngine*>(tween.get()))
        owner->FixedStep();
    else
        Destroy();
}

// Works like the fixed-step helper, but is added solely for tweens that keep looking at a target.
void TweenLateStep::OnLateUpdate() {
    if (auto* owner = static_cast<TweenEngine*>(tween.get()))
        owner->LateStep();
    else
        Destroy();
}

void TweenEngine::Step(float frameTime, double realNow) {
    if (!isRunning || isPaused || m_waiting) return;
    // The end is noticed one step after it is reached: TweenUpdate applies first and advances
    // afterwards, so TweenComplete is the one that applies the final value. A reversed cycle runs
    // from 1 down to 0.
    const bool more = m_reverse ? m_percentage > 0 : m_percentage < 1;
    if (more)
        TweenUpdate(frameTime, realNow);
    else
        TweenComplete();
}

void TweenEngine::LateStep() {
    if (m_disposed || !isRunning || !m_looks) return;
    // The target is looked up on each call, so the object keeps facing a transform that moves.
    if (auto point = LookPoint(*m_args)) transform().LookAt(*point);
}

void TweenEngine::OnDestroy() {
    for (auto* helper : {&m_lateStep, &m_fixedStep})
        if (*helper) (*helper)->Destroy();
    // Also reached after Dispose, which has already erased the entry and cleared the flag. Erasing
    // through the same iterator twice would be undefined behaviour.
    if (m_listed) TweenList::Current().entries().erase(m_entry);
    m_listed = false;
    m_disposed = true;
}

void TweenEngine::TweenStart() {
    CallBack("onstart");
    if (m_disposed) return;
    // Later cycles of a loop keep the targets of the first start, so they repeat the same path,
    // and they are not checked for conflicts again. The onstart call above is made for each cycle.
    if (!m_loop) {
        if (!ConflictCheck()) return;
        GenerateTargets();
        // This has to follow GenerateTargets, which may itself store a "looktarget" for
        // "orienttopath".
        m_looks = (m_kind == Kind::move || m_kind == Kind::shake || m_kind == Kind::punch) && m_args->Has("looktarget");
        if (m_looks && !m_lateStep) {
            auto& helper = sceneObject().AddComponent<TweenLateStep>();
            helper.tween = static_cast<engine::Component*>(this);
            m_lateStep = &helper;
        }
    }
    // Real time counts from here: a delay, or the wait before a loop's next cycle, is no part of the cycle.
    m_lastRealTime = engine::Engine::Current().time().realtimeSinceStartup();
    isRunning = true;
}

void TweenEngine::TweenUpdate(float frameTime, double realNow) {
    // Applying before advancing shows the start value on the first step and stores the value that
    // onupdate is about to pass on. With time 1 and steps of 0.25, the values shown are those at
    // 0, 0.25, 0.5 and 0.75, and TweenComplete adds the one at 1.
    Apply();
    CallBack("onupdate");
    if (m_disposed) return;
    m_runningTime += m_useRealTime ? static_cast<float>(realNow - m_lastRealTime) : frameTime;
    // A time of zero or less counts as finished after one step and avoids the division.
    const float progress = time > 0 ? std::min(m_runningTime / time, 1.0f) : 1.0f;
    // A reversed cycle follows the same curve backwards: progress 0.25 gives a percentage of 0.75.
    m_percentage = m_reverse ? 1 - progress : progress;
    m_lastRealTime = realNow;
}

void TweenEngine::TweenComplete() {
    isRunning = false;
    // Snaps to the end just reached, 1 going forward and 0 in reverse, so that Apply writes an
    // exact end value.
    m_percentage = m_percentage > 0.5f ? 1.0f : 0.0f;
    Apply();
    // Value tweens exist through their callback, so the final value has to be delivered too. Other
    // kinds get no onupdate for the last step.
    if (m_kind == Kind::value) CallBack("onupdate");
    if (m_disposed) return;
    const bool ends = loopType == LoopType::none;
    if (!ends) {
        if (loopType == LoopType::pingPong) {
            // The percentage stays where it is: the next cycle begins at the end this one reached.
            m_reverse = !m_reverse;
        } else {
            // A plain loop jumps back to the start value right away, even if a delay comes before
            // the next cycle.
            m_percentage = 0;
            Apply();
        }
        m_runningTime = 0;
        m_loop = true;
        m_waiting = true;
        // With a delay the tween stays waiting, and OnUpdate counts the delay again before each
        // cycle. Without one the next cycle starts here, so its onstart runs before the oncomplete
        // of the cycle just finished.
        if (delay <= 0) {
            m_waiting = false;
            TweenStart();
        }
    }
    if (m_disposed) return;
    CallBack("oncomplete");
    // The finished tween is disposed after its callback, so the handler still finds it in the
    // list.
    if (ends) Dispose();
}

void TweenEngine::CallBack(std::string_view key) {
    if (m_isChild || (key == "onupdate" && !m_hasOnUpdate)) return;
    auto* name = m_args->Find(key);
    if (!name) return;
    const auto* handler = name->Get<std::string>();
    // A handler must be given as text. Anything else is logged and ends the tween, which is one
    // more reason for callers to test m_disposed afterwards.
    if (!handler) {
        log::Error("TweenEngine Error: Callback method references must be passed as a String!");
        Dispose();
        return;
    }
    // "oncompletetarget" and its kin are longer than a short string holds; a tween ends with them every time.
    char related[32];
    const auto relatedKey = [&](std::string_view suffix) {
        // The key is cut short if it would not leave room for the suffix, so the writes stay
        // inside the buffer. The longest result needed now, "oncompletetarget", takes 16 of the 32
        // characters.
        const size_t size = std::min(key.size(), sizeof related - suffix.size());
        std::copy_n(key.data(), size, related);
        std::copy_n(suffix.data(), suffix.size(), related + size);
        return std::string_view(related, size + suffix.size());
    };
    SceneObject* receiver = m_args->ObjectOf(relatedKey("target"));
    if (!receiver) receiver = &sceneObject();
    // An inactive receiver gets no callback, and the call is not made up for later.
    if (!receiver->activeInHierarchy()) return;
    const Value* params = m_args->Find(relatedKey("params"));
    // Copied, like the handler name, since a handler may change the table that params points into.
    const Value argument = params ? *params : Value();
    const std::string handlerName = *handler;  // the table may change while the handlers run
    // Receivers may add or destroy components while they run; visit the ones present now, while they live. Most
    // objects have none, and then nothing needs to be kept.
    bool handled = false;
    const auto& present = receiver->components();
    if (std::any_of(present.begin(), present.end(),
                    [](auto& component) { return dynamic_cast<TweenReceiver*>(component.get()) != nullptr; })) {
        std::vector<engine::Ref<engine::Component>> components;
        for (auto& component : present) components.emplace_back(component.get());
        // A component destroyed by an earlier handler yields null here, and the cast of null is
        // null as well. All receivers are called, even after one of them has handled the callback.
        for (auto& component : components)
            if (auto* typed = dynamic_cast<TweenReceiver*>(component.get()); typed && !component->IsDestroying())
                CallScriptGuarded("TweenEngine", [&] { handled |= typed->OnTweenCallback(handlerName, argument); });
    }
    // If no receiver took the callback, it goes out as an ordinary message with the argument as
    // text, nil becoming an empty string. The object is tested again, because a handler may have
    // switched it off.
    if (!handled && receiver->activeInHierarchy())
        receiver->SendMessage(handlerName, argument.IsNil() ? std::string() : argument.ToString());
}

// Decides whether this tween may run beside the others on its object, and disposes the loser of a
// conflict. False means that this tween itself was dropped.
bool TweenEngine::ConflictCheck() {
    // Disposing only queues a component's destruction, so the object's list stays as it is while it is walked.
    for (auto& component : sceneObject().components()) {
        auto* other = dynamic_cast<TweenEngine*>(component.get());
        if (!other || component->IsDestroying() || other == this || other->m_disposed) continue;
        // Meeting another live value tween settles the check at once, and this tween runs.
        if (other->type == "value") return true;
        if (!other->isRunning || other->type != type) continue;
        // Tweens of one type but different methods may run together, such as a move "to" beside a
        // move "add".
        if (other->method != method) return true;
        const auto& mine = m_args->values();
        bool differs = other->m_args->size() != mine.size();
        for (auto it = mine.begin(); !differs && it != mine.end(); ++it) {
            // Ids are normally random, so comparing them would make any two tweens differ.
            if (it->first == "id") continue;
            auto* theirs = other->m_args->Find(it->first);
            differs = !theirs || !(*theirs == it->second);
        }
        // Different options: the older tween gives way to this one. Equal options reach the
        // Dispose below, where this one gives way, so repeating a call does not restart a running
        // tween.
        if (differs) {
            other->Dispose();
            return true;
        }
        Dispose();
    }
    return !m_disposed;
}

void TweenEngine::Dispose() {
    for (auto* helper : {&m_lateStep, &m_fixedStep})
        if (*helper) (*helper)->Destroy();
    // The entry goes now and not with the later destruction, so CountAll and the operations on all
    // tweens stop seeing this tween at once.
    if (m_listed) TweenList::Current().entries().erase(m_entry);
    m_listed = false;
    m_disposed = true;
    isRunning = false;
    Destroy();
}

// ---------------------------------------------------------------------------------------------------------------
// Start and end values, and each step

void TweenEngine::GenerateTargets() {
    switch (m_kind) {
        case Kind::color: GenerateColorTargets(); break;
        case Kind::audio: GenerateAudioTargets(); break;
        case Kind::value: GenerateValueTargets(); break;
        case Kind::none: break;
        default: GenerateVectorTargets(); break;
    }
}

void TweenEngine::GenerateColorTargets() {
    auto& object = sceneObject();
    m_colors.clear();
    // The first component found is used, in the same order as in ColorHolder.
    if ((m_renderer = object.GetComponent<engine::Renderer>())) {
        m_colorSlot = ColorSlot::renderer;
        const auto property = kColorNames[static_cast<size_t>(m_namedColorValue)];
        for (auto& material : m_renderer->materials()) {
            // Materials keep separate rows, so a renderer whose materials differ in colour starts
            // each from its own.
            const Color start = material->GetColor(property);
            m_colors.push_back({start, start, start});
        }
    } else if ((m_light = object.GetComponent<engine::Light>())) {
        m_colorSlot = ColorSlot::light;
        m_colors.push_back({m_light->color, m_light->color, m_light->color});
    } else if ((m_canvasRenderer = object.GetComponent<engine::CanvasRenderer>())) {
        m_colorSlot = ColorSlot::canvasRenderer;
        const Color start = FromColor(*m_args, *m_canvasRenderer);
        m_colors.push_back({start, start, start});
    } else {
        // Nothing to colour: the row is a placeholder, and as the slot is not set here, no
        // component is written.
        m_colors.push_back({Color(0), Color(0), Color(0)});
    }
    // The end is worked out from the row's own start, so a fade keeps the red, green and blue of
    // each material.
    for (auto& row : m_colors) row.end = TargetColor(*m_args, row.start);
}

void TweenEngine::GenerateAudioTargets() {
    m_audio = sceneObject().GetComponent<engine::AudioSource>();
    // Volume travels as x and pitch as y, so that the vector easing can be used; z is unused.
    const Vector3 start = m_audio ? Vector3(m_audio->volume, m_audio->pitch, 0) : Vector3(0);
    m_vectors[0] = start;
    m_vectors[1] = Vector3(m_args->Float("volume", start.x), m_args->Float("pitch", start.y), 0);
}

Vector3 TweenEngine::ReadVector() const {
    if (m_kind == Kind::rotateAdd) return transform().eulerAngles();
    const Channel channel = VectorChannel(m_kind == Kind::shake || m_kind == Kind::punch, type, method);
    // A look works in world angles because LookAngles returns those, so "islocal" is ignored for
    // it here and in WriteVector.
    const bool isLocal = m_kind == Kind::look ? false : m_isLocal;
    return ReadChannel(transform(), channel, isLocal, use_ugui);
}

void TweenEngine::WriteVector(const Vector3& value) {
    auto& own = transform();
    if (m_kind == Kind::rotateAdd) {
        // Turns by the difference since the last write and not to an absolute angle, so rotation
        // from elsewhere is kept. Going from 0 by 90 with values 0, 45 and 90 gives turns of 0, 45
        // and 45. The last value is stored in slot 3, so a loop jumping back to its start turns
        // the object back by the sum.
        const Vector3 delta = value - m_vectors[3];
        if (m_space == Space::self)
            own.Rotate(delta);
        else
            own.SetRotation(engine::EulerToQuaternion(delta) * own.rotation());
        m_vectors[3] = value;
        return;
    }
    const Channel channel = VectorChannel(m_kind == Kind::shake || m_kind == Kind::punch, type, method);
    const bool isLocal = m_kind == Kind::look ? false : m_isLocal;
    // Scale is written straight to the transform, since a body is moved and rotated but not
    // scaled.
    auto* body = m_physics && channel != Channel::scale ? sceneObject().GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) {
        WriteChannel(own, channel, isLocal, use_ugui, value);
        return;
    }
    // Through the body: put the transform back and let the physics step carry it.
    const Vector3 before = own.position();
    const auto beforeRotation = own.rotation();
    // Writing the value and reading the result back converts a local or anchored value into the
    // world position and rotation that the body is given.
    WriteChannel(own, channel, isLocal, use_ugui, value);
    const Vector3 after = own.position();
    const auto afterRotation = own.rotation();
    own.SetPosition(before);
    own.SetRotation(beforeRotation);
    if (channel == Channel::position)
        body->MovePosition(after);
    else
        body->MoveRotation(afterRotation);
}

void TweenEngine::GenerateVectorTargets() {
    const Vector3 start = ReadVector();
    // Slot 0 is the start, 1 the end, 2 the value last applied and 3 the value last turned to,
    // which added rotation uses.
    m_vectors[0] = m_vectors[2] = m_vectors[3] = start;
    Vector3 end = start;
    auto& args = *m_args;
    switch (m_kind) {
        case Kind::move:
            if (method == "add") {
                Vector3 amount = TargetVector(args, "amount", Vector3(0), Channel::position);
                // In its own space the amount is a direction as the object sees it, so it is
                // turned by the object's rotation as it is now; turning later does not bend the
                // path.
                if (m_space == Space::self)
                    amount = (m_isLocal ? transform().localRotation() : transform().rotation()) * amount;
                end = start + amount;
            } else {
                end = TargetVector(args, "position", start, Channel::position);
            }
            // Stores the end point as the look target, in the table itself. TweenStart and
            // LateStep then treat it like one given by the caller.
            if (args.Bool("orienttopath", false)) args.Set("looktarget", end);
            break;
        case Kind::scale:
            if (method == "add")
                end = start + TargetVector(args, "amount", Vector3(0), Channel::scale);
            else if (method == "by")
                end = start * TargetVector(args, "amount", Vector3(1), Channel::scale);
            else
                end = TargetVector(args, "scale", start, Channel::scale);
            break;
        case Kind::rotate:
            end = TargetVector(args, "rotation", start, Channel::rotation);
            // Absolute angles take the short way on each axis, so such a tween does not make full
            // turns.
            for (int i = 0; i < 3; ++i) end[i] = Clerp(start[i], end[i]);
            break;
        case Kind::look:
            if (auto point = LookPoint(args)) end = LookAngles(transform(), *point, args.Text("axis"));
            for (int i = 0; i < 3; ++i) end[i] = Clerp(start[i], end[i]);
            break;
        // The amount is not shortened, so adding 720 really makes two turns.
        case Kind::rotateAdd: end = start + TargetVector(args, "amount", Vector3(0), Channel::rotation); break;
        case Kind::shake:
        case Kind::punch: end = TargetVector(args, "amount", Vector3(0), Channel::position); break;  // the amplitude
        default: break;
    }
    m_vectors[1] = end;
    // A speed replaces the time: a distance of 10 at speed 4 takes 2.5 seconds, and a speed of
    // zero or less gives time 0. Shakes and punches are left out, since their second slot holds an
    // amplitude and not a place to reach.
    if (auto speed = args.Float("speed"); speed && m_kind != Kind::shake && m_kind != Kind::punch)
        time = *speed > 0 ? glm::length(end - start) / *speed : 0;
}

void TweenEngine::GenerateValueTargets() {
    // All kinds are packed into four floats with unused ones at 0, so a single loop can ease them.
    auto read = [](const Value& value) -> Vector4 {
        if (auto* v2 = value.Get<Vector2>()) return Vector4(*v2, 0, 0);
        if (auto* v3 = value.Get<Vector3>()) return Vector4(*v3, 0);
        if (auto* v4 = value.Get<Vector4>()) return *v4;
        if (auto* c = value.Get<Color>()) return Vector4(c->r, c->g, c->b, c->a);
        if (value.kind() == Value::Kind::Number) return Vector4(static_cast<float>(value.ToNumber()), 0, 0, 0);
        throw Error("tween option \"to\" must be of the kind of \"from\", not {}", Value::KindName(value.kind()));
    };
    const Value& from = *m_args->Find("from");
    const Value& to = *m_args->Find("to");
    // An error thrown here passes through TweenStart to OnUpdate, which disposes the tween.
    if (from.kind() != to.kind())
        throw Error("tween option \"to\" must be of the kind of \"from\", not {}", Value::KindName(to.kind()));
    m_valueKind = method == "vector2"   ? ValueKind::vector2
                  : method == "vector3" ? ValueKind::vector3
                  : method == "rect"    ? ValueKind::rect
                  : method == "color"   ? ValueKind::color
                                        : ValueKind::floatValue;
    m_values[0] = m_values[2] = read(from);
    m_values[1] = read(to);
    // The distance spans all four components, so for a colour the alpha counts as well.
    if (auto speed = m_args->Float("speed")) time = *speed > 0 ? glm::length(m_values[1] - m_values[0]) / *speed : 0;
}

// Reads m_percentage directly, so the percentage must be up to date before Apply is called.
float TweenEngine::Ease(float start, float end) const {
    return m_ease ? m_ease(start, end, m_percentage) : start + (end - start) * m_percentage;
}

Vector3 TweenEngine::Ease(const Vector3& start, const Vector3& end) const {
    return {Ease(start.x, end.x), Ease(start.y, end.y), Ease(start.z, end.z)};
}

Color TweenEngine::Ease(const Color& start, const Color& end) const {
    return {Ease(start.r, end.r), Ease(start.g, end.g), Ease(start.b, end.b), Ease(start.a, end.a)};
}

void TweenEngine::Apply() {
    switch (m_kind) {
        case Kind::color: ApplyColor(); break;
        case Kind::value: ApplyValue(); break;
        case Kind::none: break;
        case Kind::audio:
            if (m_audio) {
                // At exactly 1 the curve is passed over and the stored end is used, so rounding in
                // the curve cannot leave the result slightly off. Colours, vectors and values do
                // the same.
                const Vector3 level = m_percentage == 1 ? m_vectors[1] : Ease(m_vectors[0], m_vectors[1]);
                m_audio->volume = level.x;
                m_audio->pitch = level.y;
            }
            break;
        default: ApplyVector(); break;
    }
}

void TweenEngine::ApplyColor() {
    for (auto& row : m_colors) row.current = m_percentage == 1 ? row.end : Ease(row.start, row.end);
    switch (m_colorSlot) {
        case ColorSlot::renderer:
            if (m_renderer) {
                const auto property = kColorNames[static_cast<size_t>(m_namedColorValue)];
                auto materials = m_renderer->materials();
                // Both limits are needed because the renderer may have more or fewer materials now
                // than when the rows were made.
                for (size_t i = 0; i < materials.size() && i < m_colors.size(); ++i)
                    materials[i]->SetColor(property, m_colors[i].current);
            }
            break;
        case ColorSlot::light:
            if (m_light) m_light->color = m_colors[0].current;
            break;
        case ColorSlot::canvasRenderer:
            if (m_canvasRenderer) m_canvasRenderer->SetColor(m_colors[0].current);
            break;
        case ColorSlot::none: break;
    }
}

void TweenEngine::ApplyVector() {
    const Vector3& start = m_vectors[0];
    const Vector3& end = m_vectors[1];
    Vector3 value;
    if (m_kind == Kind::shake) {
        auto& random = engine::Engine::Current().Service<engine::Random>();
        const float fade = 1 - m_percentage;
        value = start;
        // A fresh random offset around the start on each step, not around the last value, so the
        // shake does not drift. With amplitude 4 at percentage 0.75 the offset lies within 1
        // either way.
        for (int i = 0; i < 3; ++i) value[i] += random.Range(-end[i], end[i]) * fade;
        if (m_percentage == 1) value = start;
    } else if (m_kind == Kind::punch) {
        value = start + Vector3(Punch(end.x, m_percentage), Punch(end.y, m_percentage), Punch(end.z, m_percentage));
        // A punch comes to rest exactly at its start, whatever the rounding in the sine.
        if (m_percentage == 1) value = start;
    } else {
        value = m_percentage == 1 ? end : Ease(start, end);
    }
    m_vectors[2] = value;
    WriteVector(value);
}

void TweenEngine::ApplyValue() {
    const Vector4& from = m_values[0];
    const Vector4& to = m_values[1];
    Vector4 value = to;
    if (m_percentage != 1)
        for (int i = 0; i < 4; ++i) value[i] = Ease(from[i], to[i]);
    m_values[2] = value;
    Value current;
    switch (m_valueKind) {
        case ValueKind::floatValue: current = Value(static_cast<double>(value.x)); break;
        case ValueKind::vector2: current = Value(Vector2(value.x, value.y)); break;
        case ValueKind::vector3: current = Value(Vector3(value.x, value.y, value.z)); break;
        case ValueKind::rect: current = Value(value); break;
        case ValueKind::color: current = Value(Color(value.x, value.y, value.z, value.w)); break;
    }
    // Stored under the name that CallBack looks up for onupdate, so the handler receives the value
    // just computed. It replaces any "onupdateparams" the caller gave.
    m_args->Set("onupdateparams", std::move(current));
}

}  // namespace kv
