#pragma once

#include "framework/app/client_options.h"

#include <functional>

namespace kv {

/// Runs the client: starts the engine with every layer joined to start-up, runs the start-up scene until it is
/// asked to quit or its frames are over, and saves the screenshot. The exit status: 0, or 1 when start-up could not
/// go on or the screenshot could not be saved. Raises OptionError when the options cannot be used (an input file
/// that cannot be played). `afterEachFrame`, when set, is called at the end of every frame, after the client's own
/// work; tests and benchmarks watch the running client through it.
int RunClient(const ClientOptions& options, const std::function<void()>& afterEachFrame = {});

/// Joins every layer to start-up in the running engine: managers, component types and script bindings.
void RegisterClientLayers();

/// Builds the start-up scene: the event system, the object "GameManager" and the entry component.
void BuildStartupScene();

}  // namespace kv
