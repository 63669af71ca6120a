/*
 * Registers the sound classes with the script runtime under the `Engine` module: a clip that
 * scripts can read but not change, a source that plays clips, and a listener that carries the
 * master volume. Script calls go straight to the engine objects, with small lambdas where an
 * argument is optional or handed over. The two component classes ask the registrar whether
 * Component is already bound and take it as their base only then, so the order of binding decides
 * whether they inherit its members.
 */
#include "script/engine/audio_bindings.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "script/state.h"

#include <optional>

namespace kv::engine {
namespace {

/// A component class of scripts, under Engine.Component once that is known.
template <class T>
script::ClassBuilder<T> ComponentClass(script::State& state, const char* name) {
    // The lookup goes by C++ type, not by script name, and is made once while binding: a Component
    // registered later does not change a class already made here.
    auto engine = state.ModuleAt("Engine");
    if (script::detail::Registrar::Find(state.core(), script::detail::TypeIdOf<Component>()))
        return engine.Class<T, Component>(name);
    return engine.Class<T>(name);
}

/// A plain setting of a source, read and written as it stands.
template <class T>
void Setting(script::ClassBuilder<AudioSource>& source, const char* name, T AudioSource::*member, const char* doc) {
    // The member pointer is captured by value in both accessors, so they stay valid after this
    // call returns; `source` is used only during the call.
    source
        .Property(
            name, [member](const AudioSource& s) { return s.*member; },
            [member](AudioSource& s, T value) { s.*member = value; })
        .Doc(doc);
}

}  // namespace

void BindAudio(script::State& state) {
    // No way to make a clip and no setter is bound, so scripts receive clips from elsewhere, such
    // as a source's `clip`, and can only read them.
    state.ModuleAt("Engine")
        .Class<AudioClip>("AudioClip")
        .Doc("A decoded sound.")
        .Property("name", [](const AudioClip& clip) { return clip.name(); })
        .Doc("Its name.")
        .Property("length", &AudioClip::length)
        .Doc("Its length in seconds.")
        .Property("channels", &AudioClip::channels)
        .Doc("Its number of channels.")
        .Property("frequency", &AudioClip::frequency)
        .Doc("Its sample frames a second.")
        .Property("samples", &AudioClip::samples)
        .Doc("Its number of sample frames.");

    auto source = ComponentClass<AudioSource>(state, "AudioSource").Doc("Plays a clip at its object's place.");
    // PlayOneShot takes its scale as an optional: a script that leaves it out gets 1, while an
    // explicit 0 is passed on as 0.
    source.Method("Play", &AudioSource::Play)
        .Doc("Plays its clip from the start.")
        .Method("Pause", &AudioSource::Pause)
        .Doc("Pauses, keeping the place.")
        .Method("UnPause", &AudioSource::UnPause)
        .Doc("Goes on from where it paused.")
        .Method("Stop", &AudioSource::Stop)
        .Doc("Stops and goes back to the start.")
        .Method("PlayOneShot", [](AudioSource& s, AudioClipPtr clip,
                                  std::optional<float> scale) { s.PlayOneShot(std::move(clip), scale.value_or(1)); })
        .Doc("Plays a clip once over what plays, at a volume scale (1).")
        .Property("isPlaying", &AudioSource::isPlaying)
        .Doc("Whether it plays now.")
        .Property(
            "clip", [](const AudioSource& s) { return s.clip(); },
            [](AudioSource& s, AudioClipPtr clip) { s.SetClip(std::move(clip)); })
        .Doc("The clip it plays.")
        .Property("time", &AudioSource::time, &AudioSource::SetTime)
        .Doc("The place in the clip, in seconds.")
        .Property("enabled", &AudioSource::enabled, &AudioSource::SetEnabled)
        .Doc("Whether it is enabled.");
    // These settings are public data members, so a write from a script changes the field and runs
    // no other code of the source. `time`, `clip` and `enabled` above go through setters instead.
    Setting(source, "volume", &AudioSource::volume, "Its volume, 0 to 1.");
    Setting(source, "pitch", &AudioSource::pitch, "Its pitch: 1 as recorded.");
    Setting(source, "loop", &AudioSource::loop, "Whether the clip starts again when it ends.");
    Setting(source, "mute", &AudioSource::mute, "Whether it is silent while it plays.");
    Setting(source, "playOnAwake", &AudioSource::playOnAwake, "Whether it plays when its object becomes active.");
    Setting(source, "spatialBlend", &AudioSource::spatialBlend, "0 heard the same everywhere, 1 heard from its place.");
    Setting(source, "minDistance", &AudioSource::minDistance, "Within this distance it is heard at full volume.");
    Setting(source, "maxDistance", &AudioSource::maxDistance, "Beyond this distance it fades no further.");

    // `volume` is static: scripts read and set it on the class, as Engine.AudioListener.volume,
    // without holding a listener, while `enabled` belongs to one listener.
    ComponentClass<AudioListener>(state, "AudioListener")
        .Doc("Where the scene is heard from.")
        .Property("enabled", &AudioListener::enabled, &AudioListener::SetEnabled)
        .Doc("Whether the scene is heard from it.")
        .StaticProperty("volume", &AudioListener::volume, &AudioListener::SetVolume)
        .Doc("The volume of everything heard, 0 to 1.");
}

}  // namespace kv::engine
