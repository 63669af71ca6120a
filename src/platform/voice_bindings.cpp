#include "platform/platform_bindings.h"
#include "platform/voice.h"
#include "script/state.h"

namespace kv {

void BindPlatform(script::State& state) {
    state.ModuleAt("ZuravodadO.Tool")
        .Class<Voice>("Voice")
        .Constructor<>()
        .Method("StartVoiceRecord", &Voice::StartVoiceRecord)
        .Method("CancelVoiceRecord", &Voice::CancelVoiceRecord)
        .Method("FinishVoiceRecord", &Voice::FinishVoiceRecord)
        .Method("StopPlaying", &Voice::StopPlaying)
        .Method("PlayVoiceRecord", &Voice::PlayVoiceRecord)
        .ToString([](const Voice&) { return std::string("ZuravodadO.Tool.Voice"); });
}

}  // namespace kv
