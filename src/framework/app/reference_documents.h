#pragma once

#include "engine/core/component_type.h"
#include "script/state.h"

#include <string>
#include <vector>

namespace kv {

/// A document of docs/ that the code writes, so that it names exactly what the code offers.
struct GeneratedDocument {
    std::string file;  // below docs/
    std::string text;
};

/// Every class, function and property that the client's scripts reach, grouped as scripts see them.
std::string ScriptReference(const script::State& state);
/// Every component type a template may name, with its fields' kinds, defaults and named values.
std::string ComponentReference(const engine::ComponentTypes& types);

/// The reference documents of the client as it registers itself: "script-reference.md" and "components.md".
/// Starts an engine of its own with every layer joined, beside any that runs.
std::vector<GeneratedDocument> ReferenceDocuments();

}  // namespace kv
