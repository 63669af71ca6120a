/*
 * Plays animation clips on an object: it advances playing states, blends their curves into
 * transforms and component fields, and calls the clips' events. SyncStates keeps one named state
 * per playable clip in step with the public `clips` and `clip` fields, and the methods that look
 * up a state call it first. Advance drives a frame in a fixed order: step times and fades, sample,
 * rewind finished states, start a queued clip, fire events. Sampling adds weighted values into
 * targets shared by all states, which Apply writes out and clears. Bindings from curves to targets
 * are rebuilt when clips or curves change.
 */
#include "engine/animation/clip_player.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cmath>

namespace kv::engine {

namespace {
// A frame of a fast clip may span many loops; beyond this many passes the events of the rest are skipped.
constexpr int kMaxPassesPerStep = 64;

// Needs the four rotation enumerators to stand next to each other.
bool IsRotation(ClipProperty property) {
    return property >= ClipProperty::RotationX && property <= ClipProperty::RotationW;
}
}  // namespace

void ClipPlayer::Describe(ComponentTypeBuilder<ClipPlayer>& type) {
    type.Field("clip", &ClipPlayer::clip)
        .Field("clips", &ClipPlayer::clips)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Field("wrapMode", &ClipPlayer::wrapMode)
        .Field("cullingType", &ClipPlayer::cullingType)
        .Field("speed", &ClipPlayer::speed);
}

void RegisterAnimationComponents(ComponentTypes& types) { types.Register<ClipPlayer>("ClipPlayer"); }

// ---- clips and states ----

void ClipPlayer::SyncStates() {
    // The public fields can be changed without a call to the player, so changes are noticed by
    // comparing the clip count and the default clip with those of the last sync. This keeps the
    // check cheap enough to repeat before each lookup.
    if (m_syncedClipCount == clips.size() && m_syncedDefault == clip) return;
    auto hasStateFor = [&](const ClipPtr& candidate) {
        return std::any_of(m_states.begin(), m_states.end(), [&](auto& s) { return s->clip() == candidate; });
    };
    for (auto& asset : clips) {
        auto typed = std::dynamic_pointer_cast<AnimationClip>(asset);
        // Null entries and assets of other kinds fail the cast and are skipped. The first clip
        // with a name keeps it, and a clip that already has a state, perhaps under another name
        // from AddClip, gets no second one.
        if (typed && !hasStateFor(typed) && !FindState(typed->name()))
            m_states.push_back(std::make_shared<ClipState>(typed->name(), typed));
    }
    // The default clip need not be listed in `clips`; without a state of its own it gets one here,
    // unless its name is taken.
    if (clip && !hasStateFor(clip)) {
        if (!FindState(clip->name())) m_states.push_back(std::make_shared<ClipState>(clip->name(), clip));
        clips.push_back(clip);
    }
    // Recorded after the additions above, so that they do not count as a new change at the next
    // call.
    m_syncedClipCount = clips.size();
    m_syncedDefault = clip;
    // The target lists are built from the states' curves, so Sample has to bind again before it
    // uses them.
    m_bindingsDirty = true;
}

ClipState* ClipPlayer::FindState(std::string_view name) {
    for (auto& state : m_states)
        if (state->name() == name) return state.get();
    return nullptr;
}

// Adds a clip under a name, replacing the state that holds that name. One clip added under two
// names gives two states with separate times and weights but a single entry in `clips`.
void ClipPlayer::AddClip(ClipPtr added, std::string name) {
    if (!added) return;
    SyncStates();
    if (name.empty()) name = added->name();
    RemoveClip(name);
    m_states.push_back(std::make_shared<ClipState>(std::move(name), added));
    if (std::find(clips.begin(), clips.end(), added) == clips.end()) clips.push_back(added);
    m_syncedClipCount = clips.size();
    m_bindingsDirty = true;
}

void ClipPlayer::RemoveClip(std::string_view name) {
    SyncStates();
    auto at = std::find_if(m_states.begin(), m_states.end(), [&](auto& s) { return s->name() == name; });
    if (at == m_states.end()) return;
    // Takes its own reference, since erasing the state releases the one it held and the clip is
    // still compared below.
    ClipPtr removed = (*at)->clip();
    m_states.erase(at);
    // Another state may still play the same clip under a different name; only when the last one
    // goes does the clip leave `clips` and the default.
    if (std::none_of(m_states.begin(), m_states.end(), [&](auto& s) { return s->clip() == removed; })) {
        std::erase(clips, AssetPtr(removed));
        if (clip == removed) clip.reset();
    }
    // The shorter list is recorded as already synced, so the next SyncStates does not treat the
    // removal as a change.
    m_syncedClipCount = clips.size();
    m_syncedDefault = clip;
    m_bindingsDirty = true;
}

bool ClipPlayer::HasClip(std::string_view name) {
    SyncStates();
    return FindState(name) != nullptr;
}

ClipPtr ClipPlayer::GetClip(std::string_view name) {
    SyncStates();
    auto* state = FindState(name);
    return state ? state->clip() : nullptr;
}

size_t ClipPlayer::GetClipCount() {
    SyncStates();
    return m_states.size();
}

// Hands out shared ownership, so a caller's state stays valid after RemoveClip takes it off the
// player.
std::shared_ptr<ClipState> ClipPlayer::GetState(std::string_view name) {
    SyncStates();
    for (auto& state : m_states)
        if (state->name() == name) return state;
    return nullptr;
}

const std::vector<std::shared_ptr<ClipState>>& ClipPlayer::states() {
    SyncStates();
    return m_states;
}

// ---- play modes ----

void ClipPlayer::Rewind(ClipState& state) {
    // The weight is left as it was; callers that start the state again set it themselves, to 1 in
    // Play and to 0 in CrossFade and Blend.
    state.m_enabled = false;
    state.m_finishing = false;
    // Both times go back together; otherwise the next step would collect events over a span
    // starting at the old position.
    state.m_time = state.m_eventTime = 0;
    state.m_fadeRate = 0;
    state.m_stopWhenFaded = false;
}

void ClipPlayer::StartFade(ClipState& state, float target, float fadeLength, bool stopWhenFaded) {
    state.m_fadeTarget = target;
    // The rate is weight per second for a full change from 0 to 1: a fade of 0.5 seconds gives 2,
    // so a state already at weight 0.5 reaches 0 in 0.25 seconds.
    state.m_fadeRate = fadeLength > 0 ? 1 / fadeLength : 0;
    state.m_stopWhenFaded = stopWhenFaded;
    // A rate of 0 means that no fade is running, so a zero or negative length applies the target
    // at once.
    if (state.m_fadeRate == 0) {
        state.m_weight = target;
        if (stopWhenFaded && target <= 0) Rewind(state);
    }
}

void ClipPlayer::StopOthers(const ClipState& keep, PlayMode mode, float fadeLength) {
    for (auto& state : m_states) {
        if (state.get() == &keep || !state->m_enabled) continue;
        if (mode == PlayMode::StopSameLayer && state->layer != keep.layer) continue;
        // A fading state stays enabled and keeps advancing until StepState sees its weight reach
        // 0; without a fade it stops right here.
        if (fadeLength > 0)
            StartFade(*state, 0, fadeLength, true);
        else
            Rewind(*state);
    }
}

bool ClipPlayer::Play(PlayMode mode) {
    SyncStates();
    return clip && Play(clip->name(), mode);
}

bool ClipPlayer::Play(std::string_view name, PlayMode mode) {
    SyncStates();
    ClipState* state = FindState(name);
    if (!state) return false;
    StopOthers(*state, mode, 0);
    // A clip that is already playing goes on from its present time; only a stopped or finishing
    // one starts from the beginning.
    if (!state->m_enabled || state->m_finishing) {
        Rewind(*state);
        state->m_enabled = true;
    }
    state->SetWeight(1);
    // An earlier StopOthers may have set this flag for a fade-out; left on, it would end the state
    // at the end of a later fade to 0.
    state->m_stopWhenFaded = false;
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    // Zero, negative and NaN lengths all turn into a plain Play.
    if (!(fadeLength > 0)) return Play(name, mode);
    SyncStates();
    ClipState* state = FindState(name);
    if (!state) return false;
    StopOthers(*state, mode, fadeLength);
    // A state that is still playing, even one fading out, keeps its time and weight, so the new
    // fade starts from where it is. A fresh start sets the weight to 0 because Rewind leaves the
    // old one.
    if (!state->m_enabled || state->m_finishing) {
        Rewind(*state);
        state->m_enabled = true;
        state->m_weight = 0;
    }
    StartFade(*state, 1, fadeLength, false);
    return true;
}

// Fades one state towards a weight and leaves the others alone. A state blended to 0 stays
// enabled: its time runs on, though it is neither sampled nor collects events.
bool ClipPlayer::Blend(std::string_view name, float targetWeight, float fadeLength) {
    SyncStates();
    ClipState* state = FindState(name);
    if (!state) return false;
    if (!state->m_enabled || state->m_finishing) {
        Rewind(*state);
        state->m_enabled = true;
        state->m_weight = 0;
    }
    StartFade(*state, targetWeight, fadeLength, false);
    return true;
}

bool ClipPlayer::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    // A fade length of 0 makes StartQueued use Play rather than CrossFade.
    return CrossFadeQueued(name, 0, queue, mode);
}

bool ClipPlayer::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
    SyncStates();
    if (!FindState(name)) return false;
    if (queue == QueueMode::PlayNow) return fadeLength > 0 ? CrossFade(name, fadeLength, mode) : Play(name, mode);
    // Only the name is stored. It is looked up again when its turn comes, so an entry whose clip
    // has been removed by then is dropped without playing.
    m_queue.push_back({std::string(name), fadeLength, mode});
    // With nothing playing the clip starts now: Advance returns before it reaches the queue when
    // no state is enabled.
    if (!IsPlaying()) StartQueued();
    return true;
}

void ClipPlayer::Stop() {
    for (auto& state : m_states) Rewind(*state);
    // Queued plays are dropped too, whereas stopping a single clip by name leaves them waiting.
    m_queue.clear();
}

void ClipPlayer::Stop(std::string_view name) {
    SyncStates();
    if (auto* state = FindState(name)) Rewind(*state);
}

bool ClipPlayer::IsPlaying() const {
    // A finishing state is in its last frame and no longer counts as playing.
    return std::any_of(m_states.begin(), m_states.end(), [](auto& s) { return s->m_enabled && !s->m_finishing; });
}

bool ClipPlayer::IsPlaying(std::string_view name) {
    SyncStates();
    auto* state = FindState(name);
    return state && state->m_enabled && !state->m_finishing;
}

WrapMode ClipPlayer::EffectiveWrap(const ClipState& state) const {
    // The state's own mode wins, then the player's, then the clip's. With the state on Default,
    // the player on Loop and the clip on Once, the result is Loop. Default itself is never
    // returned, as a clip set to Default plays Once.
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return state.clip()->wrapMode() == WrapMode::Default ? WrapMode::Once : state.clip()->wrapMode();
}

void ClipPlayer::StartQueued() {
    if (m_queue.empty()) return;
    // Taken out of the queue before it is played, so the name stays valid after the erase and the
    // entry is gone whether or not the play succeeds.
    QueuedPlay next = std::move(m_queue.front());
    m_queue.erase(m_queue.begin());
    if (next.fadeLength > 0)
        CrossFade(next.name, next.fadeLength, next.mode);
    else
        Play(next.name, next.mode);
}

// ---- the frame ----

void ClipPlayer::OnStart() {
    // A clip started before OnStart is left to play instead of being replaced by the default.
    if (playAutomatically && clip && !IsPlaying()) Play();
}

void ClipPlayer::OnUpdate() { Advance(Engine::Current().time().deltaTime()); }

void ClipPlayer::Advance(float seconds) {
    SyncStates();
    const float step = seconds * speed;
    // Refused before any state is touched, because a NaN or infinity would spread into all the
    // playing times.
    if (!std::isfinite(step)) {
        log::Error("ClipPlayer on {}: a step of {} seconds is not a number; the clips hold still", name(), step);
        return;
    }
    // A handler may call Advance while events are firing; the list is then still in use, and
    // clearing it would lose the events not yet called.
    if (!m_firing) m_pendingEvents.clear();
    bool any = false;
    for (auto& state : m_states) {
        if (!state->m_enabled) continue;
        StepState(*state, step);
        any = true;
    }
    if (!any) return;
    Sample();
    // Finished states are rewound only after sampling, so that their final pose is written before
    // they are disabled.
    for (auto& state : m_states)
        if (state->m_finishing) Rewind(*state);
    // A clip started here begins at time 0 and is first sampled in the next Advance.
    if (!m_queue.empty() && !IsPlaying()) StartQueued();
    // Comes last, so handlers find this frame's pose in place and are free to play or remove
    // clips, as the loops over the states are over.
    FireEvents();
}

void ClipPlayer::StepState(ClipState& state, float seconds) {
    if (state.m_fadeRate > 0) {
        // The absolute value lets fades progress when the player runs backwards. The player's
        // speed scales them but the state's own speed does not: at rate 2, a step of 0.1 moves the
        // weight by 0.2.
        const float change = state.m_fadeRate * std::abs(seconds);
        if (state.m_weight < state.m_fadeTarget)
            state.m_weight = std::min(state.m_fadeTarget, state.m_weight + change);
        else
            state.m_weight = std::max(state.m_fadeTarget, state.m_weight - change);
        // The min and max above return the target itself once it is reached, so the exact
        // comparison holds.
        if (state.m_weight == state.m_fadeTarget) {
            state.m_fadeRate = 0;
            // Marked rather than rewound here; Advance does that after sampling, and a weight of 0
            // keeps the state out of the pose.
            if (state.m_stopWhenFaded && state.m_weight <= 0) state.m_finishing = true;
        }
    }
    const WrapMode mode = EffectiveWrap(state);
    const float from = state.m_eventTime;
    const float length = state.length();
    // The time is not wrapped: a looping state runs on past its length. WrapTime folds it for
    // sampling, and CollectEvents divides by the length to tell the passes apart.
    state.m_time += seconds * state.speed;
    if (!std::isfinite(state.m_time)) state.m_time = from;
    // Only Once ends by itself. ClampForever keeps holding its last pose with the state enabled,
    // and the looping modes run until stopped.
    if (mode == WrapMode::Once && (state.speed >= 0 ? state.m_time >= length : state.m_time <= 0))
        state.m_finishing = true;
    if (state.m_weight > 0) CollectEvents(state, from, state.m_time, mode);
    // Moves on even when the weight was 0, so events passed while silent are skipped and not
    // delivered later.
    state.m_eventTime = state.m_time;
}

// Events fire over half-open spans [from, to) of playing time, so that an event exactly at a frame's end fires in
// the next frame and none fires twice; a span that reaches the end of a pass includes the end.
void ClipPlayer::CollectEvents(const ClipState& state, float from, float to, WrapMode mode) {
    // Time that stands still or runs backwards collects no events.
    if (state.clip()->events().empty() || !(to > from)) return;
    const float length = state.length();
    const bool wraps = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;
    if (!wraps) {
        // Only the step that crosses the end includes it. With length 1, a step from 0.9 to 1.1
        // covers 0.9 up to and including 1; the next one starts beyond the length and collects
        // nothing.
        const bool reachesEnd = from < length && to >= length;
        if (from <= length || from == 0) CollectPass(state, from, std::min(to, length), false, reachesEnd);
        return;
    }
    // A step is cut at the ends of passes. Looping with length 1 from 0.9 to 2.2 touches passes 0,
    // 1 and 2: from 0.9 to the end, the whole clip, then from 0 up to but not including 0.2.
    const auto firstPass = static_cast<int64_t>(std::floor(from / length));
    const auto lastPass = static_cast<int64_t>(std::floor(to / length));
    for (int64_t pass = firstPass; pass <= lastPass && pass - firstPass < kMaxPassesPerStep; ++pass) {
        const float passStart = static_cast<float>(pass) * length;
        const float start = pass == firstPass ? from - passStart : 0;
        const float end = pass == lastPass ? to - passStart : length;
        // Odd passes of a ping-pong run backwards. Comparing with != 0 covers negative times too,
        // where the remainder of an odd pass is -1.
        const bool reversed = mode == WrapMode::PingPong && (pass % 2 != 0);
        CollectPass(state, start, end, reversed, pass != lastPass);
    }
}

// One pass over the clip, from `from` to `to` seconds into the pass; a reversed pass runs from the clip's end back.
void ClipPlayer::CollectPass(const ClipState& state, float from, float to, bool reversed, bool inclusiveEnd) {
    const auto& events = state.clip()->events();
    const float length = state.length();
    auto inSpan = [&](float progress) {
        return progress >= from && (progress < to || (inclusiveEnd && progress <= to));
    };
    if (!reversed) {
        for (auto& event : events) {
            // An event placed beyond the clip's length is pulled in to the end: at 1.2 on a clip
            // of length 1, it fires when the pass completes.
            const float at = inclusiveEnd && to >= length ? std::min(event->time, length) : event->time;
            if (inSpan(at)) m_pendingEvents.push_back({event, state.clip()});
        }
    } else {
        // Walked from the back so that later events fire first, with progress measured from the
        // clip's end: an event at 0.75 of a clip of length 1 comes 0.25 into the pass.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (inSpan(length - std::min((*it)->time, length))) m_pendingEvents.push_back({*it, state.clip()});
    }
}

void ClipPlayer::FireEvents() {
    // A handler that advances this player adds its events to the list being fired, after the ones before.
    if (m_pendingEvents.empty() || m_firing) return;
    m_firing = true;
    // A handler can destroy the player or its object, so both are held as references that are
    // tested before each event.
    Ref<ClipPlayer> self(this);
    Ref<SceneObject> object(&sceneObject());
    // The size is read again each round and entries are copied out, because a nested Advance
    // appends to the vector and may move its storage.
    for (size_t i = 0; i < m_pendingEvents.size(); ++i) {
        if (!self || !object || object->IsDestroying()) break;
        // A handler may play, stop or remove clips on this player: the event is held here while it runs.
        const PendingEvent pending = m_pendingEvents[i];
        const ClipEvent& event = *pending.event;
        const size_t handled = object->SendMessage(event.functionName, event.stringParameter);
        if (handled == 0 && event.requireReceiver)
            log::Warning("clip event {} of {} on {} has no receiver", event.functionName, pending.clip->name(),
                         object->name());
    }
    // With the player gone its members must not be touched, not even to reset m_firing.
    if (!self) return;
    m_pendingEvents.clear();
    m_firing = false;
}

// ---- binding and sampling ----

Transform* ClipPlayer::ResolvePath(std::string_view path) const {
    Transform& own = transform();
    if (path.empty()) return &own;
    if (auto* found = own.Find(path)) return found;
    // glTF paths start at the model's top node, which may be the player's own object.
    const auto slash = path.find('/');
    // On an object named "Hips", the path "Hips/Spine" is not found below it; the first name
    // matches the object itself, so "Spine" is looked up instead. The path "Hips" alone gives the
    // object.
    const std::string_view head = path.substr(0, slash);
    if (head != sceneObject().name()) return nullptr;
    return slash == std::string_view::npos ? &own : own.Find(path.substr(slash + 1));
}

int ClipPlayer::BindTransform(std::string_view path) {
    Transform* target = ResolvePath(path);
    if (!target) return -1;
    // One target per transform lets all curves that drive it, from whichever state, add into the
    // same sums. The index is returned rather than a pointer because the vector may still grow.
    for (size_t i = 0; i < m_transformTargets.size(); ++i)
        if (m_transformTargets[i].transform.get() == target) return static_cast<int>(i);
    m_transformTargets.push_back({});
    m_transformTargets.back().transform = Ref<Transform>(target);
    return static_cast<int>(m_transformTargets.size() - 1);
}

int ClipPlayer::BindField(const ClipCurve& curve) {
    Transform* target = ResolvePath(curve.path);
    auto* types = Engine::Current().FindService<ComponentTypes>();
    const ComponentType* type = types ? types->Find(curve.componentType) : nullptr;
    const FieldInfo* field = type ? type->FindField(curve.field) : nullptr;
    if (!target || !field) return -1;
    Component* component = nullptr;
    // The loop runs to the end of the list, so among several live components of the type the last
    // one is driven.
    for (auto& candidate : target->sceneObject().components())
        if (types->Of(*candidate) == type && !candidate->IsDestroying()) component = candidate.get();
    if (!component) return -1;
    // The kind of the field is told from the value it holds now.
    const FieldValue current = field->get(*component);
    const bool scalar = std::holds_alternative<double>(current) || std::holds_alternative<int64_t>(current);
    const bool vector = std::holds_alternative<Vector2>(current) || std::holds_alternative<Vector3>(current) ||
                        std::holds_alternative<Vector4>(current) || std::holds_alternative<Color>(current) ||
                        std::holds_alternative<Quaternion>(current);
    // A plain number must be named without a part, and a vector, colour or quaternion with one;
    // "TypeName.field" on a colour field is refused.
    if (curve.fieldPart < 0 ? !scalar : !vector) return -1;
    for (size_t i = 0; i < m_fieldTargets.size(); ++i) {
        auto& existing = m_fieldTargets[i];
        // Parts of one field are separate targets, so x and y of a vector gather their own sums
        // and weights.
        if (existing.component.get() == component && existing.field == field && existing.part == curve.fieldPart)
            return static_cast<int>(i);
    }
    m_fieldTargets.push_back({Ref<Component>(component), field, curve.fieldPart});
    return static_cast<int>(m_fieldTargets.size() - 1);
}

void ClipPlayer::Bind() {
    m_transformTargets.clear();
    m_fieldTargets.clear();
    for (auto& state : m_states) {
        state->m_bindings.clear();
        state->m_rotationTargets.clear();
        for (const auto& curve : state->clip()->curves()) {
            ClipState::Binding binding;
            binding.property = static_cast<uint8_t>(curve.property);
            binding.target = curve.property == ClipProperty::Field ? BindField(curve) : BindTransform(curve.path);
            // Warned about at binding time, not while sampling, so a missing bone does not write a
            // line each frame.
            if (binding.target < 0)
                log::Warning("clip {} on {}: nothing to animate at '{}' ({})", state->clip()->name(), name(),
                             curve.path,
                             curve.property == ClipProperty::Field ? curve.componentType + "." + curve.field
                                                                   : std::string("placement"));
            // Lists each rotated transform once per state, however many of its four parts have
            // curves, so that Accumulate adds the finished rotation a single time.
            if (binding.target >= 0 && IsRotation(curve.property) &&
                std::find(state->m_rotationTargets.begin(), state->m_rotationTargets.end(), binding.target) ==
                    state->m_rotationTargets.end())
                state->m_rotationTargets.push_back(binding.target);
            // Stored even when nothing was found, with a target of -1: binding i must belong to
            // curve i.
            state->m_bindings.push_back(binding);
        }
    }
    m_bindingsDirty = false;
}

void ClipPlayer::Sample() {
    SyncStates();
    bool stale = m_bindingsDirty;
    // A clip is shared and may gain curves after binding; since curves are only added, a differing
    // count shows it.
    for (auto& state : m_states) stale = stale || state->m_bindings.size() != state->clip()->curves().size();
    if (stale) Bind();
    m_sampleOrder.clear();
    for (auto& state : m_states)
        if (state->m_enabled && state->m_weight > 0) m_sampleOrder.push_back(state.get());
    // With no weight anywhere nothing is written, and the object keeps the pose it has.
    if (m_sampleOrder.empty()) return;
    // Higher layers first, in play order within a layer. An insertion sort keeps that order without the buffer
    // that a stable sort takes from the heap every frame; a player holds only a few playing clips.
    for (size_t i = 1; i < m_sampleOrder.size(); ++i)
        for (size_t j = i; j > 0 && m_sampleOrder[j - 1]->layer < m_sampleOrder[j]->layer; --j)
            std::swap(m_sampleOrder[j - 1], m_sampleOrder[j]);
    // Sampling reads each bone's pose; ask for them all at once, so that with many skeletons the bones that have
    // left the cache come back together rather than one curve at a time. Nothing below destroys an object at once,
    // so each is looked up once here rather than for every curve that drives it.
    for (auto& target : m_transformTargets) {
        target.live = target.transform.get();
        if (!target.live) continue;
        __builtin_prefetch(target.live);  // what marking the bones below reads
        __builtin_prefetch(&target.live->localRotation());
    }
    // The share of the pose that higher layers have left over. If the top layer weighs 0.6, two
    // states of weight 0.5 in the next layer sum to 1 and are scaled by 0.4 to 0.2 each. A top
    // layer with a weight of 1 or more leaves nothing and ends the loop.
    float remaining = 1;
    for (size_t first = 0; first < m_sampleOrder.size() && remaining > 0;) {
        size_t last = first;
        float layerWeight = 0;
        while (last < m_sampleOrder.size() && m_sampleOrder[last]->layer == m_sampleOrder[first]->layer)
            layerWeight += m_sampleOrder[last++]->m_weight;
        const float scale = layerWeight > remaining ? remaining / layerWeight : 1;
        for (size_t i = first; i < last; ++i) Accumulate(*m_sampleOrder[i], m_sampleOrder[i]->m_weight * scale);
        // The share is counted for the whole player, not per bone: a layer uses it up even on
        // transforms it has no curves for.
        remaining -= std::min(layerWeight, remaining);
        first = last;
    }
    Apply();
}

void ClipPlayer::Accumulate(ClipState& state, float weight) {
    const WrapMode mode = EffectiveWrap(state);
    // A Once state in its last frame is sampled exactly on the end it ran to: the clip's length,
    // or 0 when the state's speed is negative.
    const float at = state.m_finishing && mode == WrapMode::Once ? (state.speed >= 0 ? state.length() : 0)
                                                                 : WrapTime(mode, state.m_time, state.length());
    const auto& curves = state.clip()->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const auto& binding = state.m_bindings[i];
        if (binding.target < 0) continue;
        const float value = curves[i].curve.Evaluate(at);
        const auto property = static_cast<ClipProperty>(binding.property);
        if (property == ClipProperty::Field) {
            auto& target = m_fieldTargets[binding.target];
            // Sums and weights are gathered separately, so Apply can tell how much of the result
            // is still to come from the current value.
            target.sum += weight * value;
            target.weight += weight;
            continue;
        }
        auto& target = m_transformTargets[binding.target];
        const int index = static_cast<int>(property);
        if (property <= ClipProperty::PositionZ) {
            // PositionX is the first enumerator, so the property's number is the axis itself.
            target.position[index] += weight * value;
            target.positionWeight[index] += weight;
        } else if (property <= ClipProperty::RotationW) {
            // Rotation parts are collected unweighted, since only the complete quaternion can be
            // normalised. The first part seen for this state loads the current rotation, so a part
            // without a curve keeps its present value.
            if (!target.touched) {
                target.pendingRotation = target.live ? target.live->localRotation() : Quaternion{1, 0, 0, 0};
                target.touched = true;
            }
            // Quaternion's storage order is x, y, z, w.
            target.pendingRotation[index - static_cast<int>(ClipProperty::RotationX)] = value;
        } else {
            const int axis = index - static_cast<int>(ClipProperty::ScaleX);
            target.scale[axis] += weight * value;
            target.scaleWeight[axis] += weight;
        }
    }
    for (int index : state.m_rotationTargets) {
        auto& target = m_transformTargets[index];
        Quaternion rotation = target.pendingRotation;
        const float length = glm::length(rotation);
        // Cleared for the next state, which has to start again from the current rotation and not
        // from this state's parts.
        target.touched = false;
        // A quaternion of length 0 has no direction to normalise, so this state adds neither
        // rotation nor weight.
        if (!(length > 0) || !std::isfinite(length)) continue;
        rotation /= length;
        // Opposite signs can mean the same rotation but would cancel out when summed, so the new
        // one is turned to the side of the sum so far.
        if (target.rotationWeight > 0 && glm::dot(target.rotation, rotation) < 0) rotation = -rotation;
        target.rotation += weight * rotation;
        target.rotationWeight += weight;
    }
}

namespace {
float BlendWithCurrent(float sum, float weight, float current) {
    // The missing weight is filled from the current value: a clip value of 6 at weight 0.25 gives
    // a sum of 1.5, and with a current value of 2 the result is 1.5 + 0.75 * 2 = 3. From weight 1
    // up it is a plain weighted average.
    return weight >= 1 ? sum / weight : sum + (1 - weight) * current;
}
}  // namespace

// The poses are written first and marked afterwards in one walk of the object's subtree, so that each bone and
// everything listening below it hears of the move once a frame, not once for every posed bone above it.
void ClipPlayer::MarkPosed() {
    transform().MarkPosedBelow();
    // A bound bone that was moved out from under the object since is marked on its own.
    for (const auto& target : m_transformTargets)
        if (target.live && target.live->posePending()) target.live->MarkPosedBelow();
}

// Writes the gathered sums to transforms and then to fields, clearing each target on the way so
// that the next Sample starts from zero. It uses the `live` pointers Sample has just looked up.
void ClipPlayer::Apply() {
    bool posed = false;
    for (auto& target : m_transformTargets) {
        if (Transform* transform = target.live) {
            Vector3 position = transform->localPosition();
            Vector3 scale = transform->localScale();
            bool moved = false, scaled = false;
            for (int axis = 0; axis < 3; ++axis) {
                // Axes are tested one by one: a clip that drives only y leaves x and z at their
                // present values.
                if (target.positionWeight[axis] > 0) {
                    position[axis] =
                        BlendWithCurrent(target.position[axis], target.positionWeight[axis], position[axis]);
                    moved = true;
                }
                if (target.scaleWeight[axis] > 0) {
                    scale[axis] = BlendWithCurrent(target.scale[axis], target.scaleWeight[axis], scale[axis]);
                    scaled = true;
                }
            }
            Quaternion rotation = transform->localRotation();
            if (target.rotationWeight > 0) {
                rotation = target.rotation;
                if (target.rotationWeight < 1) {
                    Quaternion current = transform->localRotation();
                    // Aligned in sign with the blended rotation for the same reason as in
                    // Accumulate, before it fills the missing weight.
                    if (glm::dot(current, rotation) < 0) current = -current;
                    rotation += (1 - target.rotationWeight) * current;
                }
            }
            // A transform that got no weight is neither written nor marked as moved.
            if (moved || scaled || target.rotationWeight > 0) {
                transform->SetLocalPoseUnmarked(position, rotation, scale);
                posed = true;
            }
        }
        // Cleared even when the transform is gone, as the target stays in the list until the next
        // Bind.
        target.position = target.positionWeight = target.scale = target.scaleWeight = Vector3(0);
        target.rotation = Quaternion{0, 0, 0, 0};
        target.rotationWeight = 0;
    }
    if (posed) MarkPosed();
    for (auto& target : m_fieldTargets) {
        Component* component = target.component.get();
        if (component && target.weight > 0) {
            // The whole value is read, one part of it changed and the result written back, so the
            // other parts of a vector or colour survive.
            FieldValue value = target.field->get(*component);
            std::visit(
                [&](auto& current) {
                    using V = std::decay_t<decltype(current)>;
                    if constexpr (std::is_same_v<V, double>) {
                        current = BlendWithCurrent(target.sum, target.weight, static_cast<float>(current));
                    } else if constexpr (std::is_same_v<V, int64_t>) {
                        // Whole-number fields are rounded to the nearest, halves away from zero: a
                        // blend of 2.5 stores 3.
                        current =
                            std::llround(BlendWithCurrent(target.sum, target.weight, static_cast<float>(current)));
                    } else if constexpr (std::is_same_v<V, Color>) {
                        float* channels[] = {&current.r, &current.g, &current.b, &current.a};
                        *channels[target.part] = BlendWithCurrent(target.sum, target.weight, *channels[target.part]);
                    } else if constexpr (std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> ||
                                         std::is_same_v<V, Vector4> || std::is_same_v<V, Quaternion>) {
                        // Binding accepts a part from 0 to 3 for any vector, so "w" on a Vector2
                        // reaches this point; the test leaves the value unchanged rather than
                        // index past its end.
                        if (target.part < V::length())
                            current[target.part] = BlendWithCurrent(target.sum, target.weight, current[target.part]);
                    }
                },
                value);
            // A setter may raise; caught here, the error costs only this field, and the remaining
            // targets are still written and cleared.
            try {
                target.field->set(*component, value);
            } catch (const std::exception& e) {
                log::Error("ClipPlayer on {}: {}", name(), e.what());
            }
        }
        target.sum = target.weight = 0;
    }
}

}  // namespace kv::engine
