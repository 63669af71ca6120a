/*
 * Parses the JSON form of clips and curve keys, checking the type and range of what it reads. The
 * small readers raise an error that says what was wrong; ParseClip combines them into a clip,
 * setting the length only after the curves. LoadClipFromJson turns an error into a log line and
 * null, whereas ParseCurveJson lets it reach the caller. Both check the nesting depth of the raw
 * text before parsing it.
 */
#include "engine/animation/clip_loader.h"

#include "base/error.h"
#include "base/log.h"
#include "base/text.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace kv::engine {

namespace {
using Json = nlohmann::json;

// The value is judged as a double first: the limit of 1e30 lies well inside float's range, so the
// cast cannot give infinity.
float Number(const Json& value, std::string_view what) {
    if (!value.is_number()) throw Error("{} is not a number", what);
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > 1e30) throw Error("{} is out of range", what);
    return static_cast<float>(number);
}

// The fallback covers a missing key only; a key that is present but null or text still raises.
float NumberOr(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, key);
}

Keyframe ParseKey(const Json& key) {
    Keyframe frame;
    // The short form: [0.5, 1] sets time and value and leaves the tangents at the Keyframe's
    // defaults, while [1, 0, 2, 2] also sets both tangents.
    if (key.is_array()) {
        if (key.size() != 2 && key.size() != 4) throw Error("a key array needs 2 or 4 numbers");
        frame.time = Number(key[0], "a key time");
        frame.value = Number(key[1], "a key value");
        if (key.size() == 4) {
            frame.inTangent = Number(key[2], "a key tangent");
            frame.outTangent = Number(key[3], "a key tangent");
        }
        return frame;
    }
    if (!key.is_object()) throw Error("a key is neither an object nor an array");
    if (!key.contains("time") || !key.contains("value")) throw Error("a key lacks its time or value");
    frame.time = Number(key["time"], "a key time");
    frame.value = Number(key["value"], "a key value");
    // Tangents missing from the object form are 0, which makes the curve flat at that key.
    frame.inTangent = NumberOr(key, "inTangent", 0);
    frame.outTangent = NumberOr(key, "outTangent", 0);
    return frame;
}

Curve ParseKeys(const Json& keys) {
    // Callers pass a null value when "keys" is missing, and that ends here as well. An empty array
    // is refused, so front() below always has a key to look at.
    if (!keys.is_array() || keys.empty()) throw Error("a curve needs a non-empty array of keys");
    Curve curve;
    for (const auto& key : keys) curve.AddKey(ParseKey(key));
    if (curve.keys().front().time < 0) throw Error("a key lies before time 0");
    return curve;
}

std::string Text(const Json& object, const char* key, std::string fallback = {}) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    // Only a missing key takes the fallback; a value of another type is an error rather than being
    // converted.
    if (!it->is_string()) throw Error("'{}' is not text", key);
    return it->get<std::string>();
}

ClipEvent ParseEvent(const Json& entry) {
    if (!entry.is_object()) throw Error("an event is not an object");
    ClipEvent event;
    // A missing time becomes a null value, which Number refuses, so an event cannot slip in at
    // time 0 by omission.
    event.time = Number(entry.value("time", Json()), "an event time");
    event.functionName = Text(entry, "function");
    if (event.functionName.empty()) throw Error("an event names no function");
    event.stringParameter = Text(entry, "string");
    event.floatParameter = NumberOr(entry, "float", 0);
    event.intParameter = static_cast<int>(NumberOr(entry, "int", 0));
    // A value that is not a boolean is ignored and the event keeps its default of true.
    if (auto it = entry.find("requireReceiver"); it != entry.end() && it->is_boolean()) event.requireReceiver = *it;
    return event;
}

ClipPtr ParseClip(const Json& root, std::string_view name) {
    if (!root.is_object()) throw Error("the clip is not a JSON object");
    auto clip = std::make_shared<AnimationClip>(Text(root, "name", std::string(name)));
    if (root.contains("wrapMode")) {
        const auto& mode = root["wrapMode"];
        // A whole number goes through the same parser as text: 2 becomes "2" and gives Loop.
        // Fractions and other types give no mode and raise below.
        auto parsed = mode.is_string()           ? ParseWrapMode(mode.get<std::string>())
                      : mode.is_number_integer() ? ParseWrapMode(std::to_string(mode.get<int64_t>()))
                                                 : std::nullopt;
        if (!parsed) throw Error("unknown wrap mode {}", mode.dump());
        clip->SetWrapMode(*parsed);
    }
    const float rate = NumberOr(root, "frameRate", 30);
    // At this point the rate is finite, so the test turns away zero and negative rates.
    if (!(rate > 0)) throw Error("the frame rate is not above 0");
    clip->SetFrameRate(rate);
    if (auto curves = root.find("curves"); curves != root.end()) {
        if (!curves->is_array()) throw Error("'curves' is not an array");
        for (const auto& entry : *curves) {
            if (!entry.is_object()) throw Error("a curve is not an object");
            ClipCurve curve;
            curve.path = Text(entry, "path");
            const std::string property = Text(entry, "property");
            // `curve` may be half filled when this fails; the error abandons it together with the
            // clip.
            if (!ParseClipProperty(property, curve)) throw Error("unknown property '{}'", property);
            curve.curve = ParseKeys(entry.value("keys", Json()));
            clip->AddCurve(std::move(curve));
        }
    }
    if (root.contains("length")) {
        const float length = Number(root["length"], "the length");
        if (length < 0) throw Error("the length is negative");
        // Must follow the curves, because AddCurve only ever lengthens the clip. With a last key
        // at 2 and "length": 1 the clip ends at 1; set earlier, the curve would stretch it back to
        // 2.
        clip->SetLength(length);
    }
    if (auto events = root.find("events"); events != root.end()) {
        if (!events->is_array()) throw Error("'events' is not an array");
        for (const auto& entry : *events) clip->AddEvent(ParseEvent(entry));
    }
    return clip;
}
}  // namespace

ClipPtr LoadClipFromJson(std::string_view json, std::string_view name) {
    if (text::JsonNestsTooDeep(json)) {
        log::Error("clip {} is damaged: nested more than {} deep", name, text::kJsonDepthLimit);
        return nullptr;
    }
    try {
        // Syntax errors from the parser and errors raised by ParseClip are caught together, so a
        // caller has only null to test for.
        return ParseClip(Json::parse(json), name);
    } catch (const std::exception& e) {
        log::Error("clip {} is damaged: {}", name, e.what());
        return nullptr;
    }
}

Curve ParseCurveJson(std::string_view json) {
    if (text::JsonNestsTooDeep(json)) throw Error("curve is nested more than {} deep", text::kJsonDepthLimit);
    Json root;
    try {
        root = Json::parse(json);
    } catch (const std::exception& e) {
        // The parser's own exception is wrapped, so callers meet the same error type for bad
        // syntax as for bad keys.
        throw Error("curve is not JSON: {}", e.what());
    }
    // An object without "keys" passes on a null value, which ParseKeys refuses.
    return ParseKeys(root.is_object() ? root.value("keys", Json()) : root);
}

}  // namespace kv::engine
