#pragma once

#include "base/files.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "script/engine/engine_bindings.h"
#include "script/engine/script_looper.h"
#include "script/engine/script_routines.h"
#include "script/state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace kv::testing {

/// Reads the runtime's scripts from content/base/lua the way the code cache finds them: lower case, a trailing
/// ".lua" cut, dots turned into folders.
inline std::optional<std::string> ReadBaseScript(std::string_view name) {
    std::string key = text::ToLowerAscii(name);
    if (key.size() > 4 && key.ends_with(".lua")) key.resize(key.size() - 4);
    for (char& c : key)
        if (c == '.') c = '/';
    const char* source = std::getenv("KV_SOURCE_DIR");
    return files::TryRead(std::filesystem::path(source ? source : ".") / "content/base/lua" / (key + ".lua"));
}

/// A running engine with a started script state, its per-frame driver and its routine driver.
struct ScriptEngine {
    engine::Engine engine{engine::EngineOptions{.fixedStep = true}};
    script::State state{ReadBaseScript};
    engine::SceneObject& host = engine::SceneObject::Create("GameManager");
    script::ScriptLooper& looper = host.AddComponent<script::ScriptLooper>();

    ScriptEngine() {
        script::OpenEngine(state);
        script::SetRoutineDriver(state, &looper);
        state.Start();
        looper.SetState(&state);
    }
    ~ScriptEngine() { looper.SetState(nullptr); }

    script::ValueList Run(std::string_view code) {
        auto results = state.DoString(code);
        return results ? *results : script::ValueList{};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
};

}  // namespace kv::testing
