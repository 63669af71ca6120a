/*
 * Fills a component type registry with the render components, each under its own name. The set is
 * registered in one go, so a single name can stand for all of it.
 */
#include "engine/render/render_types.h"

#include "engine/core/component_type.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/terrain.h"

namespace kv::engine {

void RegisterRenderTypes(ComponentTypes& types) {
    // Camera is the marker for the whole set: once that name is known, nothing below runs,
    // including for a type missing from the registry.
    if (types.Find("Camera")) return;
    types.Register<Camera>("Camera");
    types.Register<Light>("Light");
    types.Register<Bloom>("Bloom");
    types.Register<MeshFilter>("MeshFilter");
    types.Register<MeshRenderer>("MeshRenderer");
    types.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.Register<SpriteRenderer>("SpriteRenderer");
    types.Register<LineRenderer>("LineRenderer");
    types.Register<TrailRenderer>("TrailRenderer");
    types.Register<ParticleSystem>("ParticleSystem");
    types.Register<Terrain>("Terrain");
}

}  // namespace kv::engine
