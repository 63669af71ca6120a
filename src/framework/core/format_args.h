#pragma once

#include "base/text.h"
#include "script/value.h"

#include <vector>

namespace kv {

/// Script values as composite-format arguments: numbers stay numbers, everything else is its text form.
std::vector<text::FormatArg> FormatArgsOf(const script::ValueList& values);

}  // namespace kv
