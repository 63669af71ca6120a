/*
 * Computes a cool-down from the game time elapsed since its start, so uneven frames add no drift.
 * BeginAnimate records the start, the rate and the callback and shows the object. OnUpdate then
 * derives the value and writes the fill and the seconds, or hides the object and calls the script
 * when the end is reached.
 */
#include "ui/skill_cool_down_animate.h"

#include "base/number_cast.h"
#include "base/text.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/gui/image.h"
#include "engine/gui/text.h"
#include "ui/script_calls.h"
#include "ui/tween_engine.h"

#include <cmath>

namespace kv {

void SkillCoolDownAnimate::BeginAnimate(float from, float to, float cdTime, script::LuaFunction complete) {
    startTime = engine::Engine::Current().time().time();
    TweenEngine::StopByName(sceneObject(), sceneObject().name());
    m_fCDTime = cdTime;
    fromValue = from;
    toValue = to;
    // The fall per second: from 1 to 0 over 8 s gives 0.125, so after 2 s the value is 0.75 and
    // the text shows ceil(8 * 0.75) = 6. A cdTime of zero makes this non-finite, which OnUpdate
    // takes as finished.
    speed = (from - to) / cdTime;
    curShowCDTime = 0;
    if (m_funComplete && !(m_funComplete == complete)) m_funComplete.Release();
    m_funComplete = std::move(complete);
    sceneObject().SetActive(true);
    m_imgImg = sceneObject().GetComponent<engine::Image>();
    m_textSkillCD = sceneObject().GetComponentInChildren<engine::Text>();
}

void SkillCoolDownAnimate::OnUpdate() {
    const double elapsed = engine::Engine::Current().time().time() - startTime;
    float value = fromValue - static_cast<float>(elapsed) * speed;
    // A cool-down of no length, or one that runs upwards, is over at once.
    if (!std::isfinite(value) || value <= toValue) {
        if (!std::isfinite(value)) value = toValue;
        // Hidden before the call, so that a callback which starts the next cool-down keeps it running.
        const double begun = startTime;
        // A copy is called because a callback that starts the next cool-down replaces
        // m_funComplete during the call.
        auto complete = m_funComplete;
        sceneObject().SetActive(false);
        if (complete) CallScriptGuarded(kName, [&] { complete(script::ObjectRef(&sceneObject())); });
        // A changed start time means the callback began another cool-down, whose display this
        // finished run must not overwrite.
        if (startTime != begun) return;
    }
    currentValue = value;
    if (m_imgImg) m_imgImg->SetFillAmount(value);
    if (m_textSkillCD) {
        const int shown = SaturatingCast<int>(std::ceil(m_fCDTime * value));
        if (shown != curShowCDTime) {
            curShowCDTime = shown;
            m_textSkillCD->SetText(std::to_string(shown));
        }
    }
}

void SkillCoolDownAnimate::OnDestroy() { m_funComplete = {}; }

}  // namespace kv
