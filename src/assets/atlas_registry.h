#pragma once

#include "engine/bundles/bundle.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <map>
#include <string>
#include <string_view>

namespace kv {

class InterfaceAtlas;
class ResourceManager;

/// The interface atlases taken from loaded bundles, by the key of their bundle ("ui/icons.ab"), so that code
/// changing an image's sprite by name finds its atlas without loading anything. The bundle manager forgets an
/// atlas when it unloads or sets aside its bundle; the registry empties when that manager goes.
class AtlasRegistry {
public:
    /// The running engine's registry.
    static AtlasRegistry& Instance();

    AtlasRegistry() = default;
    AtlasRegistry(const AtlasRegistry&) = delete;

    /// The atlas registered under abpath; otherwise the one the bundle holds in its template "{0}_atlas" ({0}
    /// the last segment of abpath without its extension), registered first. Null when the bundle lacks it.
    InterfaceAtlas* AddUIAtlas(std::string_view abpath, const engine::BundlePtr& bundle);
    /// The registered atlas; never loads.
    InterfaceAtlas* GetAtlas(std::string_view abpath);
    void RemoveAtlas(std::string_view abpath);
    /// The name of the atlas template of a bundle key.
    static std::string TemplateName(std::string_view abpath);

private:
    /// Forgets everything when the bundle manager that the atlases came with has gone, and has the current one
    /// tell the registry about the bundles it lets go.
    void FollowManager();
    engine::Transform& Holder();

    std::map<std::string, engine::Ref<InterfaceAtlas>, std::less<>> dicUIAtlas;
    engine::Ref<ResourceManager> m_manager;
    engine::Ref<engine::SceneObject> m_holder;  // inactive: atlas objects run no handlers
};

}  // namespace kv
