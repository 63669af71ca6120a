/*
 * Takes one shake at a time from its making through set-up and frame steps to its end. Presets and
 * direct starts both pass through StartShake, and a finished shake ends through Clean just as a
 * stopped one does, so both get their resetPosition call.
 */
#include "combat/camera_shaker.h"

#include "base/log.h"
#include "combat/camera_shake_data.h"

namespace kv {

void CameraShaker::StartShake(engine::Transform& own, engine::Transform* follow, std::string_view magnitude,
                              float duration, ShakeType type, int32_t easeType, int32_t param) {
    // The old shake ends before the new one reads the camera, so the new one starts from the
    // values the old one left.
    Clean(own);
    m_current = ShakeBaseData::createShakeData(magnitude, duration, type, easeType, param);
    if (!m_current) return;
    if (beforeInit) {
        // Kept for comparison only; after the hook it may point to a shake that is gone.
        const ShakeBaseData* made = m_current.get();
        beforeInit(type);
        if (m_current.get() != made) return;  // the hook started or ended a shake of its own
    }
    m_current->onInit(follow, own);
    m_current->initWithOtherData(m_camera);
    if (m_current->m_bDone) m_current.reset();  // refused at set-up (a push along no line)
}

bool CameraShaker::Shake(engine::Transform& own, engine::Transform* follow, int32_t dataIndex, bool logOutOfRange) {
    const auto& presets = CameraShakeData::m_lstShakeData();
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= presets.size()) {
        if (logOutOfRange) log::Error("out of count{}", presets.size());
        return false;
    }
    const auto& preset = presets[static_cast<size_t>(dataIndex)];
    StartShake(own, follow, preset->magintude, preset->duration, static_cast<ShakeType>(preset->type), preset->method,
               0);
    return true;
}

void CameraShaker::Update(engine::Transform* own) {
    if (!m_current || !own) return;
    if (m_current->onUpdate(*own)) Clean(*own);
}

void CameraShaker::Clean(engine::Transform& own) {
    if (!m_current) return;
    // Moved out first, so current() is already null while resetPosition runs, and a Clean called
    // from within it finds nothing to end.
    auto ending = std::move(m_current);
    ending->resetPosition(own);
}

}  // namespace kv
