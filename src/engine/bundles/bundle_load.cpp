#include "engine/bundles/bundle_load.h"

#include "base/error.h"
#include "base/files.h"
#include "engine/core/engine.h"

#include <chrono>

namespace kv::engine {

std::shared_ptr<BundleLoad> BundleLoad::Start(std::string name, std::string path) {
    return std::shared_ptr<BundleLoad>(new BundleLoad(std::move(name), std::move(path)));
}

BundleLoad::BundleLoad(std::string name, std::string path)
    : m_name(std::move(name)),
      m_path(std::move(path)),
      m_waitWhenAsked(Engine::Running() && Engine::Current().time().fixedStep()) {
    m_future = std::async(std::launch::async, [name = m_name, path = m_path]() -> Result {
        try {
            std::string bytes = files::Read(path);
            return {Bundle::Open(name, bytes), {}};
        } catch (const std::exception& e) {
            return {nullptr, e.what()};
        }
    });
}

BundleLoad::~BundleLoad() {
    if (m_future.valid()) m_future.wait();
}

bool BundleLoad::IsDone() const {
    if (m_waitWhenAsked && m_future.valid()) m_future.wait();
    return m_result || m_future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void BundleLoad::Take() {
    if (!m_result) m_result = m_future.get();
}

BundlePtr BundleLoad::bundle() {
    Take();
    return m_result->bundle;
}

const std::string& BundleLoad::error() {
    Take();
    return m_result->error;
}

}  // namespace kv::engine
