#pragma once

#include "script/value.h"

#include <ostream>

namespace kv::script {
/// Lets test failures show values readably.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << Value::KindName(value.kind()) << " " << value.ToString();
}
}  // namespace kv::script
