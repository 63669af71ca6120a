#pragma once

#include "script/lua_handles.h"
#include "script/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

/// The scripts' voice-message tool: records a message, has it turned into text and uploaded, downloads and plays
/// messages of others, and reports each outcome to a script function in a fixed argument order. Every pending
/// finish or play keeps its function until its last result has arrived.
class Voice {
public:
    void StartVoiceRecord(const std::string& ext);
    void CancelVoiceRecord();
    void FinishVoiceRecord(std::optional<script::LuaFunction> func);
    void StopPlaying();
    void PlayVoiceRecord(const std::string& url, std::optional<script::LuaFunction> func);

    void Test();
    /// Fakes a recognition result: args[0] is the function, args[1] the text of a number n.
    void doSubAction(const script::ValueList& args);
    void PlayRemoteVoiceRecord(const std::string& recordPath, std::optional<script::LuaFunction> func);
};

}  // namespace kv
