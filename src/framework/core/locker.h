#pragma once

#include <mutex>

namespace kv {

/// A lock with explicit Lock and UnLock, for code that cannot hold a scoped guard across its steps.
class Locker {
public:
    void Lock() { m_sync_obj.lock(); }
    void UnLock() { m_sync_obj.unlock(); }

private:
    std::recursive_mutex m_sync_obj;  // a monitor: the thread that holds it may enter again
};

}  // namespace kv
