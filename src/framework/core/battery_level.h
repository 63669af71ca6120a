#pragma once

#include <filesystem>

namespace kv {

/// Reads the battery charge from the kernel's power-supply file. A missing file is no error (later calls try
/// again); a file that cannot be read or parsed turns reading off for the rest of the run.
class BatteryLevel {
public:
    static constexpr const char* kCapacityFile = "/sys/class/power_supply/battery/capacity";

    /// The running application's reader of the device's file.
    static BatteryLevel& Instance();
    explicit BatteryLevel(std::filesystem::path capacityFile = kCapacityFile) : m_file(std::move(capacityFile)) {}

    /// The charge as a fraction, 1 meaning full; 1 whenever it cannot be read.
    float GetBatteryLevel();

private:
    std::filesystem::path m_file;
    bool canGet = true;
};

}  // namespace kv
