#pragma once

#include "base/log.h"

#include <exception>
#include <string_view>

namespace kv {

/// Runs a widget's call into the scripts. A script error is logged with the widget's name, and the widget goes on
/// in a consistent state rather than stopping half-way through its step.
template <class Call>
void CallScriptGuarded(std::string_view widget, Call&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        log::Error("{}: a script callback failed: {}", widget, e.what());
    }
}

}  // namespace kv
