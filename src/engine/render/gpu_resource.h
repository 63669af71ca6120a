#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::engine {

/// The graphics objects made for one asset (buffers, a texture, a program, a target). The drawing side fills it
/// when the asset is first drawn; the asset releases it when it goes, unless the context that made them has
/// already gone (and took them with it). A copy of an asset starts without graphics objects.
struct GpuResource {
    enum class Kind : uint8_t { None, Mesh, Texture, Program, RenderTarget };

    uint32_t names[4] = {};
    size_t capacity[2] = {};  // bytes reserved in the buffers, to grow them only when needed
    uint64_t version = 0;     // the asset's version last uploaded
    uint32_t context = 0;     // the context that made them; 0 when none
    Kind kind = Kind::None;

    GpuResource() = default;
    GpuResource(const GpuResource&) {}
    GpuResource& operator=(const GpuResource&) { return *this; }
    ~GpuResource() { Release(); }
    /// Deletes the graphics objects when their context still lives, and forgets them.
    void Release();
    /// Forgets the graphics objects without deleting them (their context is gone).
    void Forget();
};

}  // namespace kv::engine
