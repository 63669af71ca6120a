/*
 * Parses a binary height map and answers height queries from it. Init checks the header and the
 * data size and sets inited only if everything holds; GetHeight then finds the four grid points
 * around a position, and getHeight decodes each from the kept bytes. InitFromAb is the
 * asynchronous way in: it loads the asset, feeds its bytes to Init, gives the bundle back and
 * reports to the script.
 */
#include "assets/height_map.h"

#include "assets/resource_manager.h"
#include "base/log.h"
#include "engine/bundles/bundle_assets.h"
#include "framework/core/facade.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kv {

namespace {

uint32_t ReadUInt32(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    // The lowest byte comes first whatever the machine's own byte order: bytes 01 02 00 00 give 1
    // + 2 * 256 = 513.
    for (int i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[offset + i])} << (8 * i);
    return value;
}

int16_t ReadInt16(std::string_view bytes, size_t offset) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

float ReadFloat(std::string_view bytes, size_t offset) {
    // The bits are copied with memcpy because reading an integer through a float pointer breaks
    // the aliasing rules.
    const uint32_t bits = ReadUInt32(bytes, offset);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// A grid coordinate as an integer; values no grid can hold (not finite, or huge) become one far off the grid.
int64_t GridIndex(float value) {
    constexpr float kFar = 1e15f;
    if (!(value > -kFar && value < kFar)) return std::numeric_limits<int32_t>::min();
    return static_cast<int64_t>(value);
}

}  // namespace

void HeightMapParser::InitFromAb(std::string_view abPath, std::string_view mapName,
                                 script::LuaFunction initDoneCallback) {
    // Wraps the script callback so that each way out calls it once and then releases its handle.
    // The lambda is mutable because Release changes the captured handle.
    auto finish = [callback = std::move(initDoneCallback)]() mutable {
        if (!callback) return;
        callback();
        callback.Release();
    };
    auto* resources = AppFacade::Instance().GetManager<ResourceManager>(ResourceManager::kManagerName);
    if (!resources) {
        log::Error("the height map {} cannot load without the bundle manager", mapName);
        finish();
        return;
    }
    // The callback keeps a plain pointer to this parser, so the parser must stay alive until the
    // load has answered.
    resources->AsyncLoadAssetBundle(
        abPath, [this, path = std::string(abPath), name = std::string(mapName), finish = std::move(finish)](
                    engine::BundlePtr bundle, std::string_view) mutable {
            if (bundle)
                if (auto asset = bundle->LoadAsset<engine::TextAsset>(name)) Init(asset->bytes());
            // Drops this callback's own hold on the bundle before the manager is asked to clean
            // it.
            bundle.reset();
            if (auto* manager = ResourceManager::Current()) manager->CleanAssetBundle(path);
            finish();
        });
}

void HeightMapParser::Init(std::string_view bytes) {
    // Must come first, since the reads below index up to byte 28 without a check of their own.
    if (bytes.size() < static_cast<size_t>(kHeaderSize)) {
        log::Error("解析高度图数据出错，数据长度{}不足文件头的29字节，文件错误或程序错误！", bytes.size());
        inited = false;
        heightMapData.clear();
        return;
    }
    width = ReadInt16(bytes, 0);
    depth = ReadInt16(bytes, 4);
    height = ReadFloat(bytes, 8);
    gridSize = ReadFloat(bytes, 12);
    originX = ReadFloat(bytes, 16);
    originZ = ReadFloat(bytes, 20);
    originY = ReadFloat(bytes, 24);
    heightFormat = static_cast<uint8_t>(bytes[28]);
    heightDataStartIndex = kHeaderSize;

    // A failed check does not stop the ones after it, so one bad file logs all its problems in a
    // single run.
    bool good = true;
    if (heightFormat != 8 && heightFormat != 16) {
        log::Error("解析高度图数据出错，没有识别的高度存储类型:{}，文件错误或程序错误！", heightFormat);
        good = false;
    }
    // Written as !(gridSize > 0) so that NaN is refused as well; queries divide by this value.
    if (width < 0 || depth < 0 || !(gridSize > 0.0f) || !std::isfinite(gridSize) || !std::isfinite(height) ||
        !std::isfinite(originX) || !std::isfinite(originZ) || !std::isfinite(originY)) {
        log::Error("解析高度图数据出错，文件头的数值无效，文件错误或程序错误！");
        debugDump();
        good = false;
    }
    // A grid has one more point than cells on each side: width 2 and depth 3 give 3 * 4 = 12
    // samples, which is 24 bytes at 16 bits and a file of 53 bytes with the header. The 64-bit
    // arithmetic keeps large sizes from overflowing.
    const int64_t heightCount = (int64_t{width} + 1) * (int64_t{depth} + 1);
    const int64_t expectedSize = heightCount * heightFormat / 8;
    if (static_cast<int64_t>(bytes.size()) - kHeaderSize != expectedSize) {
        log::Error("解析高度图数据出错，数据大小不匹配，文件错误或程序错误！");
        debugDump();
        log::Error("heightMapData.Length: {}", bytes.size());
        log::Error("curIndex: {}", kHeaderSize);
        log::Error("heightCount: {}", heightCount);
        log::Error("heightDataExpectSize: {}", expectedSize);
        good = false;
    }
    inited = good;
    if (good)
        heightMapData.assign(bytes);
    else
        heightMapData.clear();
}

float HeightMapParser::GetHeight(float x, float z, float) const { return GetHeightNoSafeCheck(x, z); }

float HeightMapParser::GetHeightNoSafeCheck(float x, float z) const {
    if (!inited) {
        log::Error("高度图解析，还未初始化成功！");
        return 0.0f;
    }
    const float fx = (x - originX) / gridSize;
    const float fz = (z - originZ) / gridSize;
    // With origin 0 and grid size 2, x = 3 gives fx = 1.5, so columns 1 and 2 are read and tx is
    // 0.5. Exactly on a grid line floor and ceil agree and tx is 0, so the last row and column can
    // be queried without stepping off the grid.
    const int64_t x0 = GridIndex(std::floor(fx)), x1 = GridIndex(std::ceil(fx));
    const int64_t z0 = GridIndex(std::floor(fz)), z1 = GridIndex(std::ceil(fz));
    const float tx = fx - std::floor(fx);
    const float tz = fz - std::floor(fz);
    const float h01 = getHeight(x0, z1), h11 = getHeight(x1, z1);
    const float h00 = getHeight(x0, z0), h10 = getHeight(x1, z0);
    // Blends along x on both rows first, then between the rows by tz.
    return tz * ((1 - tx) * h01 + tx * h11) + (1 - tz) * ((1 - tx) * h00 + tx * h10);
}

float HeightMapParser::getHeight(int64_t x, int64_t z) const {
    if (x < 0 || x > width || z < 0 || z > depth) {
        log::Error("高度图运行错误，请求范围之外的坐标！x:{} z:{}", x, z);
        debugDump();
        return originY;
    }
    // Points with the same x lie next to each other: with depth 3, point (2, 1) is sample 2 * 4 +
    // 1 = 9.
    const int64_t sample = x * (int64_t{depth} + 1) + z;
    const auto* data = reinterpret_cast<const uint8_t*>(heightMapData.data()) + heightDataStartIndex;
    if (heightFormat == 16) {
        const auto value = static_cast<float>(data[2 * sample] | (data[2 * sample + 1] << 8));
        return originY + height * (value / 65535.0f);
    }
    // The largest sample reaches the full span: with originY 10 and height 100, 255 gives 110 and
    // 0 gives 10.
    return originY + height * (static_cast<float>(data[sample]) / 255.0f);
}

void HeightMapParser::debugDump() const {
    log::Error(
        "width:{} depth:{} height:{} gridSize:{} originX:{} originZ:{} originY:{} heightFormat:{} "
        "heightDataStartIndex:{}",
        width, depth, height, gridSize, originX, originZ, originY, heightFormat, heightDataStartIndex);
}

}  // namespace kv
