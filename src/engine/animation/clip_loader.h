#pragma once

#include "engine/animation/animation_clip.h"

#include <string_view>
#include <vector>

namespace kv::engine {

/// Reads a clip from its JSON form:
///
///     {"name": "Run", "wrapMode": "loop", "length": 1, "frameRate": 30,
///      "curves": [{"path": "Hips/Spine", "property": "localPosition.y",
///                  "keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, [0.5, 1], [1, 0, 0, 0]]}],
///      "events": [{"time": 0.5, "function": "Step", "string": "left", "float": 0, "int": 0}]}
///
/// A key is an object or an array of time, value and the optional tangents. The clip is named `name` unless the
/// JSON names it. A damaged clip writes one error line naming it and gives null.
ClipPtr LoadClipFromJson(std::string_view json, std::string_view name);

/// Reads a curve from the JSON form of a clip curve's keys, `{"keys": [...]}` or the array alone; raises kv::Error
/// for a damaged one.
Curve ParseCurveJson(std::string_view json);

/// Reads the node animations (translation, rotation, scale) of a glTF model, text or binary, one clip per
/// animation, each curve on the path of node names from the model's top node. Buffers must be inside the file
/// (binary chunk or data URI); nothing else is read. A damaged model writes one error line naming it and gives no
/// clips.
std::vector<ClipPtr> LoadClipsFromGltf(std::string_view bytes, std::string_view name);

}  // namespace kv::engine
