/*
 * Turns a start and end point into a queued path request and brings the answer back to listeners.
 * StartPath fails the pending request, wraps the new one's callback and queues it through the
 * PathFinder; once the request is returned, that callback leads to OnPathComplete, which runs the
 * modifiers, claims the path and notifies. The member path decides which answer counts, and
 * m_alive tells callbacks whether the seeker still exists.
 */
#include "entities/navigation/e_seeker.h"

#include "base/log.h"
#include "entities/navigation/astar_path.h"

#include <algorithm>
#include <string>

namespace kv {

namespace {

constexpr std::string_view kCanceled =
    "Canceled path because a new one was requested.\nThis happens when a new path is requested from the seeker when "
    "one was already being calculated.\nFor example if a unit got a new order, you might request a new path directly "
    "instead of waiting for the now invalid path to be calculated. Which is probably what you want.\nIf you are "
    "getting this a lot, you might want to consider how you are scheduling path requests.";

}  // namespace

ESeeker::ESeeker(PathFinder& finder) : m_finder(finder) { RegisterModifier(&startEndModifier); }

ESeeker::~ESeeker() { ReleaseClaimedPath(); }

int ESeeker::AddPathCallback(OnPathDelegate listener) {
    m_pathCallback.emplace_back(m_nextListenerId, std::move(listener));
    return m_nextListenerId++;
}

void ESeeker::RemovePathCallback(int id) {
    std::erase_if(m_pathCallback, [id](const auto& entry) { return entry.first == id; });
}

std::shared_ptr<ABPath> ESeeker::GetNewPath(glm::vec3 start, glm::vec3 end) {
    return ABPath::Construct(m_finder.active(), start, end, nullptr);
}

std::shared_ptr<Path> ESeeker::StartPath(glm::vec3 start, glm::vec3 end, OnPathDelegate callback, int graphMask) {
    return StartPath(GetNewPath(start, end), std::move(callback), graphMask);
}

std::shared_ptr<Path> ESeeker::StartPath(std::shared_ptr<Path> p, OnPathDelegate callback, int graphMask) {
    p->enabledTags = traversableTags;
    p->tagPenalties.assign(tagPenalties.begin(), tagPenalties.end());
    // Fails the earlier request only while it is unfinished and still carries the ID sent last;
    // with a differing ID the object no longer stands for that request.
    if (path && path->GetState() <= PathState::Processing && path->pathID == lastPathID) {
        path->Error();
        path->LogError(kCanceled);
    }
    path = p;
    OnPathDelegate previous = std::move(p->callback);
    // The request's own callback runs first and may destroy the seeker, so the weak pointer is
    // tested after it and before this is used.
    p->callback = [previous = std::move(previous), alive = std::weak_ptr<bool>(m_alive),
                   this](const std::shared_ptr<Path>& finished) {
        if (previous) previous(finished);
        if (!alive.expired()) OnPathComplete(finished);
    };
    p->nnConstraint.graphMask = graphMask;
    // There is one slot for the per-request callback, so a replaced request's callback is dropped,
    // and an empty one clears the slot.
    m_tmpPathCallback = std::move(callback);
    lastPathID = p->pathID;
    RunModifiers(ModifierPass::PreProcess, *p);
    m_finder.StartPath(p);
    return p;
}

void ESeeker::OnPathComplete(const std::shared_ptr<Path>& finished, bool runModifiers, bool sendCallbacks) {
    // A canceled request may still come back, but path already points at its successor, so it
    // stops here without reaching a listener.
    if (!finished || finished != path) return;
    const std::shared_ptr<Path> p = finished;
    if (!p->error() && runModifiers) {
        RunModifiers(ModifierPass::PostProcessOriginal, *p);
        RunModifiers(ModifierPass::PostProcess, *p);
    }
    if (!sendCallbacks) return;
    p->Claim(this);
    lastCompletedNodePath = p->path;
    lastCompletedVectorPath = p->vectorPath;
    // The old claim goes before the listeners run, since a listener may remove the part that owns this seeker.
    if (std::shared_ptr<Path> old = std::exchange(prevPath, p)) old->ReleaseSilent(this);
    const std::weak_ptr<bool> alive = m_alive;
    // Copied because the callback may call StartPath, which overwrites the slot while the callback
    // is running.
    if (const OnPathDelegate callback = m_tmpPathCallback) {
        callback(p);
        if (alive.expired()) return;
    }
    // Listeners may add or remove entries while the copy is walked; one removed meanwhile is still
    // called for this path, and one added waits for the next.
    const auto listeners = m_pathCallback;
    for (const auto& [id, listener] : listeners) {
        listener(p);
        if (alive.expired()) return;
    }
    // A listener may already have given up or replaced the claim, so it is released here only
    // while prevPath still holds this path.
    if (!drawGizmos && prevPath == p) {
        prevPath = nullptr;
        p->ReleaseSilent(this);
    }
}

void ESeeker::RunModifiers(ModifierPass pass, Path& p) {
    if (modifiers.empty()) return;
    // Higher priorities run first, and the stable sort keeps equal ones in registration order.
    std::stable_sort(modifiers.begin(), modifiers.end(),
                     [](const IPathModifier* a, const IPathModifier* b) { return a->Priority() > b->Priority(); });
    ModifierData available = ModifierData::All;
    const IPathModifier* previous = nullptr;
    for (IPathModifier* modifier : modifiers) {
        switch (pass) {
            case ModifierPass::PreProcess: modifier->PreProcess(p); break;
            case ModifierPass::PostProcessOriginal: modifier->ApplyOriginal(p); break;
            case ModifierPass::PostProcess: {
                // Only this pass tracks the data form: a modifier's output is what the next one
                // must convert from, and a failed conversion ends the pass with earlier changes
                // left in the path.
                const ModifierData data = ConvertModifierData(available, modifier->input());
                if (data != ModifierData::None) {
                    modifier->Apply(p, data);
                    available = modifier->output();
                } else {
                    log::Gated(log::Level::Info,
                               "Error converting " + std::string(previous ? previous->TypeName() : "original") +
                                   "'s output to " + std::string(modifier->TypeName()) +
                                   "'s input.\nTry rearranging the modifier priorities on the Seeker.");
                    available = ModifierData::None;
                }
                previous = modifier;
                break;
            }
        }
        if (available == ModifierData::None) return;
    }
}

void ESeeker::RegisterModifier(IPathModifier* modifier) { modifiers.push_back(modifier); }

void ESeeker::DeregisterModifier(IPathModifier* modifier) { std::erase(modifiers, modifier); }

void ESeeker::ReleaseClaimedPath() {
    // The move empties prevPath before the release, so a second call, such as the destructor's
    // after OnDestroy, does nothing.
    if (std::shared_ptr<Path> old = std::move(prevPath)) old->ReleaseSilent(this);
    prevPath = nullptr;
}

void ESeeker::OnDestroy() {
    ReleaseClaimedPath();
    DeregisterModifier(&startEndModifier);
}

}  // namespace kv
