#include "framework/core/delay_call_func_mgr.h"

#include "engine/core/engine.h"

namespace kv {

DelayCallFuncMgr& DelayCallFuncMgr::Instance() { return engine::Engine::Current().Service<DelayCallFuncMgr>(); }

void DelayCallFuncMgr::AddCallback(DelayInfo info) {
    std::lock_guard lock(m_objLock);
    m_lstFunc.push_back(std::move(info));
}

void DelayCallFuncMgr::onUpdate(float unscaledDeltaTime) {
    std::lock_guard lock(m_objLock);
    for (size_t i = 0; i < m_lstFunc.size();) {
        m_lstFunc[i].m_fDelay -= unscaledDeltaTime;
        if (m_lstFunc[i].m_fDelay > 0) {
            ++i;
            continue;
        }
        // Taken off before the call, so that a failing callback later in the pass cannot make it fire again.
        DelayInfo due = std::move(m_lstFunc[i]);
        m_lstFunc.erase(m_lstFunc.begin() + static_cast<std::ptrdiff_t>(i));
        if (due.m_Callback) due.m_Callback(due.m_args);
    }
}

void DelayCallFuncMgr::onUpdate() { onUpdate(engine::Engine::Current().time().unscaledDeltaTime()); }

size_t DelayCallFuncMgr::pendingCount() const {
    std::lock_guard lock(m_objLock);
    return m_lstFunc.size();
}

}  // namespace kv
