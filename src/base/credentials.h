#pragma once

#include <string>
#include <string_view>

namespace kv {

/// A JSON text from a server or the platform side made fit for a log line: the values of members that carry
/// credentials (tokens, authorisations, passwords, tickets, signatures, sessions), at any depth, are replaced by
/// "***". A text that is not JSON is not shown at all, since nothing tells where a credential in it would be.
std::string WithoutCredentials(std::string_view json);

}  // namespace kv
