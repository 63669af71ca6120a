#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_state.h"
#include "engine/core/component_type.h"
#include "engine/core/enum_names.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::engine {

/// Which clips a play call stops: those of the same layer, or all.
enum class PlayMode : uint8_t { StopSameLayer = 0, StopAll = 4 };
/// When a queued clip starts: once nothing else plays, or at once.
enum class QueueMode : uint8_t { CompleteOthers = 0, PlayNow = 2 };
/// Whether the player animates off screen. Kept for the scripts and the parts that set it; the player animates
/// always.
enum class ClipCulling : uint8_t { AlwaysAnimate = 0, BasedOnRenderers = 1 };

/// Plays named clips on its object and the objects below it: each frame it advances the playing clips by the scaled
/// frame time, blends them by layer and weight into the local placements and declared number fields they drive, and
/// fires the clip events it passed, each once and in order, by calling the named handlers of the object's
/// components. Scripts see it as `ClipPlayer`.
class ClipPlayer final : public Component {
public:
    static void Describe(ComponentTypeBuilder<ClipPlayer>& type);

    /// The clip that Play() without a name plays (and plays at start when playAutomatically is set).
    ClipPtr clip;
    std::vector<AssetPtr> clips;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;
    ClipCulling cullingType = ClipCulling::BasedOnRenderers;
    /// Scales the playing speed of every clip.
    float speed = 1;

    /// Adds a clip under a name (its own when empty), replacing a clip of that name.
    void AddClip(ClipPtr clip, std::string name = {});
    void RemoveClip(std::string_view name);
    bool HasClip(std::string_view name);
    ClipPtr GetClip(std::string_view name);
    size_t GetClipCount();
    /// The state of the clip of that name, or null.
    std::shared_ptr<ClipState> GetState(std::string_view name);
    const std::vector<std::shared_ptr<ClipState>>& states();

    /// Plays the default clip; false without one.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    /// Plays a clip from its start, or keeps playing it when it already plays, and stops the others of its layer
    /// (or all); false when there is no such clip.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades a clip in over fadeLength seconds while the others of its layer (or all) fade out and stop.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades a clip towards a weight without touching the others.
    bool Blend(std::string_view name, float targetWeight = 1, float fadeLength = 0.3f);
    /// Plays a clip once the others have stopped (or now); false when there is no such clip.
    bool PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                    PlayMode mode = PlayMode::StopSameLayer);
    bool CrossFadeQueued(std::string_view name, float fadeLength = 0.3f, QueueMode queue = QueueMode::CompleteOthers,
                         PlayMode mode = PlayMode::StopSameLayer);
    /// Stops every clip (rewinding it), and drops the queue.
    void Stop();
    void Stop(std::string_view name);
    /// Whether any clip plays.
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name);

    /// Advances the playing clips by seconds (before the speed of the player) and fires their events; the frame
    /// calls it with the scaled frame time.
    void Advance(float seconds);
    /// Writes the pose of the playing clips at their current times, firing nothing.
    void Sample();
    /// Finds the animated objects again, after objects below were added or renamed.
    void Rebind() { m_bindingsDirty = true; }

    void OnStart() override;
    void OnUpdate() override;

private:
    struct TransformTarget {
        Ref<Transform> transform;
        Transform* live = nullptr;  // the transform, looked up once a frame before sampling; null once destroyed
        Vector3 position{0}, positionWeight{0};
        Vector3 scale{0}, scaleWeight{0};
        Quaternion rotation{0, 0, 0, 0};
        float rotationWeight = 0;
        Quaternion pendingRotation{0, 0, 0, 0};  // the rotation one clip gives, gathered curve by curve
        bool touched = false;
    };
    struct FieldTarget {
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        int part = -1;
        float sum = 0;
        float weight = 0;
    };
    struct QueuedPlay {
        std::string name;
        float fadeLength;
        PlayMode mode;
    };
    struct PendingEvent {
        std::shared_ptr<const ClipEvent> event;
        ClipPtr clip;
    };

    void SyncStates();
    ClipState* FindState(std::string_view name);
    void StopOthers(const ClipState& keep, PlayMode mode, float fadeLength);
    static void StartFade(ClipState& state, float target, float fadeLength, bool stopWhenFaded);
    static void Rewind(ClipState& state);
    WrapMode EffectiveWrap(const ClipState& state) const;
    void Bind();
    int BindTransform(std::string_view path);
    int BindField(const ClipCurve& curve);
    Transform* ResolvePath(std::string_view path) const;
    void StepState(ClipState& state, float seconds);
    void CollectEvents(const ClipState& state, float from, float to, WrapMode mode);
    void CollectPass(const ClipState& state, float from, float to, bool reversed, bool inclusiveEnd);
    void Accumulate(ClipState& state, float weight);
    void Apply();
    void MarkPosed();
    void StartQueued();
    void FireEvents();

    std::vector<std::shared_ptr<ClipState>> m_states;
    size_t m_syncedClipCount = 0;
    ClipPtr m_syncedDefault;
    bool m_bindingsDirty = true;
    std::vector<TransformTarget> m_transformTargets;
    std::vector<FieldTarget> m_fieldTargets;
    std::vector<QueuedPlay> m_queue;
    std::vector<PendingEvent> m_pendingEvents;
    bool m_firing = false;
    std::vector<ClipState*> m_sampleOrder;
};

/// Registers the animation layer's component types by name.
void RegisterAnimationComponents(ComponentTypes& types);

// The names of the enumerations above that component fields hold, for the component reference.
inline constexpr EnumName kClipCullingNames[] = {{0, "AlwaysAnimate"}, {1, "BasedOnRenderers"}};
template <>
inline constexpr std::span<const EnumName> kEnumNames<ClipCulling> = kClipCullingNames;

}  // namespace kv::engine
