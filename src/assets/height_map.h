#pragma once

#include "script/lua_handles.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

/// Answers terrain heights from a height map: a regular grid of 8- or 16-bit samples read by bilinear
/// interpolation. The file is a little-endian header (width and depth as int16 in 4-byte slots, five floats:
/// height span, grid size, origin x, origin z, origin y; the bits per sample) followed by (width + 1) x
/// (depth + 1) samples, x-major. Samples are decoded from the kept bytes at query time.
class HeightMapParser {
public:
    static constexpr int32_t kHeaderSize = 29;

    bool IsInited() const { return inited; }

    /// Loads the map from the text asset mapName of the bundle abPath, asynchronously through the bundle manager,
    /// then unloads the bundle and calls initDoneCallback (when given) with no arguments, also when the bundle or
    /// the asset is missing; the previous map keeps answering until the new one is parsed.
    void InitFromAb(std::string_view abPath, std::string_view mapName, script::LuaFunction initDoneCallback);

    /// Parses a map. A map that fails a check leaves the parser uninitialised, also when it held a map before.
    void Init(std::string_view heightMapData);

    /// The terrain height at world (x, z); the third argument does not change it.
    float GetHeight(float x, float z, float y) const;
    float GetHeightNoSafeCheck(float x, float z) const;
    /// The height of grid point (x, z); points off the grid log an error and count as the origin's height.
    float getHeight(int64_t x, int64_t z) const;
    /// Writes the header as one error line.
    void debugDump() const;

private:
    int32_t width = 0;
    int32_t depth = 0;
    float height = 0.0f;
    float gridSize = 0.0f;
    float originX = 0.0f;
    float originZ = 0.0f;
    float originY = 0.0f;
    uint8_t heightFormat = 0;
    int32_t heightDataStartIndex = kHeaderSize;
    std::string heightMapData;
    bool inited = false;
};

}  // namespace kv
