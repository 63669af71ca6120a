#pragma once

#include "engine/core/scene_object.h"

namespace kv::engine {

/// Copies a scene object with its children: name, tag, layer, active flags, local placement and every component
/// with its declared fields. References into the copied tree are remapped to the copies; references to anything
/// else are kept. The copy is named like the original and placed under parent with the original's local
/// placement. Its components get OnCreate once every field of the copy is set, then OnEnable where active.
/// Raises kv::Error, before anything is made, when a component's type was never registered.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);

}  // namespace kv::engine
