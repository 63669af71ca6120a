/*
 * Makes Voice available to scripts in the ZuravodadO.Tool module table, with a constructor, five
 * methods and a fixed text form. Test, doSubAction and PlayRemoteVoiceRecord are not bound here,
 * so scripts do not get them from this registration.
 */
#include "platform/platform_bindings.h"
#include "platform/voice.h"
#include "script/state.h"

namespace kv {

void BindPlatform(script::State& state) {
    // The calls form one chain in which order matters: a Doc follows the class, constructor or
    // method that its text describes.
    state.ModuleAt("ZuravodadO.Tool")
        .Class<Voice>("Voice")
        .Doc("Records, uploads and plays voice messages.")
        .Constructor<>()
        .Doc("A voice recorder and player.")
        .Method("StartVoiceRecord", &Voice::StartVoiceRecord)
        .Doc("Starts recording, for a file of the given ending.")
        .Method("CancelVoiceRecord", &Voice::CancelVoiceRecord)
        .Doc("Stops recording and drops it.")
        .Method("FinishVoiceRecord", &Voice::FinishVoiceRecord)
        .Doc(
            "Stops recording, uploads it and calls function(code, url, seconds, text, ending): code 0 when done, -1 "
            "when that failed, -2 when the recording could not be stopped.")
        .Method("StopPlaying", &Voice::StopPlaying)
        .Doc("Stops the voice message playing.")
        .Method("PlayVoiceRecord", &Voice::PlayVoiceRecord)
        .Doc(
            "Downloads and plays the message of a url, calling function(url, state): \"1\" playing, \"2\" ended, \"0\" "
            "failed.")
        .ToString([](const Voice&) { return std::string("ZuravodadO.Tool.Voice"); });
}

}  // namespace kv
