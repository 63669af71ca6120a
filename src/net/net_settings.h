#pragma once

#include "net/message_cipher.h"

#include <cstddef>
#include <cstdint>

namespace kv {

/// What a server connection is configured with.
struct NetSettings {
    CipherKeys cipher = CipherKeys::Defaults();
    /// A received length field above this closes the connection before anything is allocated for the body.
    uint32_t maxFrameLength = 16u << 20;
    /// While the frames waiting to go out hold more bytes than this, a further message is refused.
    size_t maxUnsentBytes = 16u << 20;

    /// The defaults, with the cipher keys of the environment (CipherKeys::FromEnvironment).
    static NetSettings FromEnvironment() { return NetSettings{CipherKeys::FromEnvironment()}; }
};

}  // namespace kv
