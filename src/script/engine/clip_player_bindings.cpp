/*
 * Exposes the animation player to scripts as `Engine.ClipPlayer`, a thin layer over the C++
 * player. Most methods are lambdas that turn optional script arguments into a choice of overload
 * or a default, and plain numbers into the engine's enums, before one call on the player. AddEvent
 * is the exception: it checks its time, looks up the clip and changes the clip itself.
 */
#include "script/engine/clip_player_bindings.h"

#include "base/error.h"
#include "engine/animation/clip_player.h"
#include "script/state.h"

#include <cmath>
#include <optional>
#include <string>

namespace kv::engine {

namespace {
// Only the number of StopAll selects it. A missing mode, 0 and any number that is not known all
// end as StopSameLayer, so a mode of 7 acts like none at all and raises nothing.
PlayMode ModeOf(std::optional<int> mode) {
    return mode.value_or(0) == static_cast<int>(PlayMode::StopAll) ? PlayMode::StopAll : PlayMode::StopSameLayer;
}

script::ClassBuilder<ClipPlayer> ClipPlayerClass(script::State& state) {
    // The builder is returned so that the caller adds the same members whichever branch made the
    // class.
    auto engine = state.ModuleAt("Engine");
    // The player is a component to scripts once the engine's Component class is registered.
    if (script::detail::Registrar::Find(state.core(), script::detail::TypeIdOf<Component>()))
        return engine.Class<ClipPlayer, Component>("ClipPlayer");
    return engine.Class<ClipPlayer>("ClipPlayer");
}
}  // namespace

void BindAnimation(script::State& state) {
    ClipPlayerClass(state)
        .Doc("Plays the animation clips of its object's model, by name, on layers, with cross fades and queues.")
        .Method("Play",
                [](ClipPlayer& player, std::optional<std::string> name, std::optional<int> mode) {
                    // The two overloads differ in what they look for: with a name that clip is
                    // played, without one the player's default clip. The result goes back to the
                    // script either way.
                    return name ? player.Play(*name, ModeOf(mode)) : player.Play(ModeOf(mode));
                })
        .Doc(
            "Plays a clip by name (the default clip without one), stopping the others of its layer, or all with mode "
            "4; false when it has no such clip.")
        .Method("CrossFade",
                [](ClipPlayer& player, std::string name, std::optional<float> fade, std::optional<int> mode) {
                    // Only a missing fade becomes 0.3 seconds; an explicit 0 is passed on as 0.
                    return player.CrossFade(name, fade.value_or(0.3f), ModeOf(mode));
                })
        .Doc("Fades a clip in over so many seconds (0.3) while the others fade out.")
        .Method("PlayQueued",
                [](ClipPlayer& player, std::string name, std::optional<int> queue, std::optional<int> mode) {
                    // As in ModeOf, only the exact number of PlayNow starts the clip at once; a
                    // missing queue or any other number waits for the others, so a queue of 1 acts
                    // like 0.
                    const auto when = queue.value_or(0) == static_cast<int>(QueueMode::PlayNow)
                                          ? QueueMode::PlayNow
                                          : QueueMode::CompleteOthers;
                    return player.PlayQueued(name, when, ModeOf(mode));
                })
        .Doc("Plays a clip once the others end (queue 0), or at once (queue 2).")
        .Method("Stop",
                [](ClipPlayer& player, std::optional<std::string> name) {
                    // Without a name this stops everything the player runs, so a script variable
                    // that is unexpectedly nil widens the call from one clip to all.
                    if (name)
                        player.Stop(*name);
                    else
                        player.Stop();
                })
        .Doc("Stops a clip, or all.")
        .Method("IsPlaying",
                [](ClipPlayer& player, std::optional<std::string> name) {
                    // The method asks about one clip or any; the `isPlaying` property further down
                    // answers only for any. The two names differ just in their first letter, and
                    // Lua keeps them apart.
                    return name ? player.IsPlaying(*name) : player.IsPlaying();
                })
        .Doc("Whether a clip, or any, plays.")
        .Method("HasClip", [](ClipPlayer& player, std::string name) { return player.HasClip(name); })
        .Doc("Whether it has a clip of that name.")
        .Method("GetClipCount", [](ClipPlayer& player) { return static_cast<int>(player.GetClipCount()); })
        .Doc("The number of its clips.")
        .Method("AddEvent",
                [](ClipPlayer& player, std::string clipName, float time, std::string function,
                   std::optional<std::string> text) {
                    // NaN and both infinities are refused here. The check comes before the lookup,
                    // so a bad time raises even when the clip does not exist.
                    if (!std::isfinite(time)) throw Error("AddEvent: the time {} is not a number", time);
                    // An unknown clip is reported by returning false, not by raising, so scripts
                    // can try a name and go on.
                    auto clip = player.GetClip(clipName);
                    if (!clip) return false;
                    // The event is added to the clip that the player returned, not to the player.
                    clip->AddEvent({time, std::move(function), text.value_or(""), 0, 0, true});
                    return true;
                })
        .Doc(
            "Adds to a clip an event at a time that calls a named handler with a text; false without such a clip; "
            "raises for a time that is no number.")
        .Property("isPlaying", [](const ClipPlayer& player) { return player.IsPlaying(); })
        .Doc("Whether any clip plays.")
        .Property(
            "speed", [](const ClipPlayer& player) { return player.speed; },
            [](ClipPlayer& player, float speed) { player.speed = speed; })
        .Doc("How fast its clips play: 1 normal.");
}

}  // namespace kv::engine
