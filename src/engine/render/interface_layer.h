#pragma once

#include "engine/render/renderer.h"

#include <vector>

namespace kv::engine {

class Camera;

/// What the interface toolkit hands the renderer each time a picture is drawn. Its triangles come as draw items
/// whose meshes are already in world space (the model matrix is the identity): those seen through a camera are
/// sorted among that camera's transparent renderers by sorting layer and order; the overlay, in screen pixels
/// with the origin at the lower left, is laid over the screen after every camera, in the order given.
class InterfaceLayer {
public:
    virtual ~InterfaceLayer() = default;

    /// Brings the interface up to date; called before a picture is drawn.
    virtual void Prepare() = 0;
    /// Adds what this camera sees of the interface.
    virtual void CollectForCamera(const Camera& camera, std::vector<DrawItem>& out) = 0;
    /// Adds what covers the whole screen.
    virtual void CollectOverlay(std::vector<DrawItem>& out) = 0;
};

/// Where the renderer finds the interface: an engine service that either side may make first, so that neither
/// makes the other.
struct InterfaceSlot {
    InterfaceLayer* layer = nullptr;
};

}  // namespace kv::engine
