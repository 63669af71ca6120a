#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

/// Counts the live objects made from each bundle, so that model and scene bundles stay loaded while anything
/// made from them lives, and are unloaded after the next scene load once nothing does.
class CountManager {
public:
    /// Seconds a key must stay unreferenced before it may be released.
    static constexpr float NO_REF_RELEASE_TIME = 0;

    /// The running engine's counter, made on first use.
    static CountManager& Instance();

    void AddOne(const std::string& key);
    void RemoveOne(const std::string& key);
    /// Gives the object a bundle mark, when it has none, and initialises it with the key.
    void InitBundleMark(engine::SceneObject& go, const std::string& abPath);
    /// Unloads the bundles whose count reached zero long enough ago.
    void ClearRemovingAsset();
    const std::map<std::string, int32_t>& GetCurInfo() const { return assetCounts; }
    bool IsRemoving(std::string_view key) const;

private:
    std::map<std::string, int32_t> assetCounts;
    std::vector<std::pair<std::string, double>> removingDict;  // key and game time, in the order they were listed
};

/// Carries the bundle key its scene object was made from, holding one count on it while it lives. The key is a
/// declared field, so that clones carry it too.
class BundleMark final : public engine::Component {
public:
    static constexpr std::string_view kName = "BundleMark";
    static void Describe(engine::ComponentTypeBuilder<BundleMark>& type) {
        type.Field("strBundleMark", &BundleMark::strBundleMark);
    }

    /// A non-empty mark replaces the stored one; then the stored one, when set, is counted.
    void Init(const std::string& mark);
    /// Gives back the count that Init took. A copy that was never initialised (a template instantiated by a
    /// script) carries its template's key but took no count, and must not take one from the objects that did.
    void OnDestroy() override;

    std::string strBundleMark;

private:
    int m_counted = 0;  // not a declared field: a clone has counted nothing yet
};

/// Registers the component types of this layer that templates name.
void RegisterAssetComponentTypes(engine::ComponentTypes& types);

}  // namespace kv
