#pragma once

#include "engine/core/component.h"

namespace kv::engine {

class RectTransform;

/// Base of the interface components: the rect transform of their object tells them when it moves, changes size or
/// gets a new parent.
class UiBehaviour : public Component {
public:
    /// The object's rect transform, or null when it has a plain transform.
    RectTransform* rectTransform() const;

    virtual void OnRectTransformDimensionsChange() {}
    /// The element's world placement changed (it or an ancestor moved, turned or scaled).
    virtual void OnRectTransformMoved() {}
    virtual void OnTransformParentChanged() {}
};

}  // namespace kv::engine
