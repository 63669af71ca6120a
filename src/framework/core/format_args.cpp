#include "framework/core/format_args.h"

namespace kv {

std::vector<text::FormatArg> FormatArgsOf(const script::ValueList& values) {
    std::vector<text::FormatArg> args;
    args.reserve(values.size());
    for (auto& value : values) {
        if (auto* number = value.Get<double>())
            args.emplace_back(*number);
        else if (auto* whole = value.Get<int64_t>())
            args.emplace_back(*whole);
        else
            args.emplace_back(value.ToString());
    }
    return args;
}

}  // namespace kv
