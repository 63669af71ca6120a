#pragma once

#include "update/update_host.h"

#include <memory>

namespace kv {

/// The boot panels the hot update shows while no script runs: the progress panel and the message box.
std::unique_ptr<UpdatePanels> MakeBootPanels();

}  // namespace kv
