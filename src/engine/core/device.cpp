#include "engine/core/device.h"

#include "base/error.h"
#include "engine/core/engine.h"

namespace kv::engine {
namespace {
constexpr std::string_view kReachabilityNames[] = {"none", "carrier", "wifi"};
}

std::string_view ReachabilityName(NetworkReachability reachability) {
    return kReachabilityNames[static_cast<size_t>(reachability)];
}

std::optional<NetworkReachability> ReachabilityFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kReachabilityNames); ++i)
        if (kReachabilityNames[i] == name) return static_cast<NetworkReachability>(i);
    return std::nullopt;
}

Device::Device(const EngineOptions& options)
    : m_width(options.width),
      m_height(options.height),
      m_mobile(options.mobile),
      m_platform(!options.device.platform.empty() ? options.device.platform
                 : options.mobile                 ? "Android"
                                                  : "Linux"),
      m_model(options.device.model),
      m_name(options.device.name),
      m_uniqueId(options.device.uniqueId),
      m_operatingSystem(options.device.operatingSystem),
      m_processor(options.device.processor),
      m_appVersion(options.device.appVersion),
      m_persistentDataPath(options.dataFolder),
      m_memoryMegabytes(options.device.memoryMegabytes),
      m_reachability(options.device.network) {
    SetScreenSize(options.width, options.height);
}

void Device::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) throw Error("a screen of {}x{} pixels cannot be", width, height);
    m_width = width;
    m_height = height;
}

}  // namespace kv::engine
