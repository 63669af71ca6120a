#pragma once

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kv::engine {
class TemplateAsset;

/// Lists of 32-bit numbers travel as lists of numbers; each must be whole.
template <>
struct FieldCodec<std::vector<int32_t>> {
    static FieldValue Encode(const std::vector<int32_t>& value) {
        return std::vector<double>(value.begin(), value.end());
    }
    static std::vector<int32_t> Decode(const FieldValue& value, std::string_view field);
};

/// Lists of four-number vectors travel as one flat list of numbers, four for each vector.
template <>
struct FieldCodec<std::vector<Vector4>> {
    static FieldValue Encode(const std::vector<Vector4>& value);
    static std::vector<Vector4> Decode(const FieldValue& value, std::string_view field);
};
}  // namespace kv::engine

namespace kv {

/// Marks a scenery object that is hidden while the main player is farther away than its distance; it registers
/// itself with the scene manager when it starts.
class SceneObjectInfo final : public engine::Component {
public:
    static void Describe(engine::ComponentTypeBuilder<SceneObjectInfo>& type);
    void OnStart() override;

    float fDisappearDistance = 20;  // world units
};

/// Marks its object as the scene's terrain when it starts.
class SceneTerrainInfo final : public engine::Component {
public:
    void OnStart() override;
};

/// Applies the lightmap settings stored with a scene to its own mesh renderer and to child renderers, which also
/// get the plain diffuse shader; the renderers move with their objects, so their static flag is cleared.
class LightmapObjs final : public engine::Component {
public:
    static constexpr std::string_view MobileDiffuseColor = "ShaderLevel/Moblie/DiffuseColor";

    static void Describe(engine::ComponentTypeBuilder<LightmapObjs>& type);
    void OnStart() override;

    // Entry i of the three child lists belongs to child renderer i.
    std::vector<engine::Ref<engine::Object>> ChildMeshRenders;
    engine::Ref<engine::Component> MyMeshRender;
    int32_t MyLightMapIndex = -1;
    engine::Vector4 MyLightmapScaleOffset{1, 1, 0, 0};
    std::vector<int32_t> ChildLightMapIndex;
    std::vector<engine::Vector4> ChildLightMapScaleOffset;
};

/// Holds the template its object's children were made from, so that they can be rebuilt from it on demand.
class NestedPrefab final : public engine::Component {
public:
    static void Describe(engine::ComponentTypeBuilder<NestedPrefab>& type);

    /// Replaces the object's children by the direct children of a fresh copy of the template, in the template's
    /// order and with their local placement. Nothing happens without a template.
    void CopyOriginalPrefab();

    std::shared_ptr<engine::TemplateAsset> originalPrefab;

private:
    void CopyOriginalPrefabByName(std::string_view) { CopyOriginalPrefab(); }
};

/// Makes the scene components known by name, so that scene data can place them.
void RegisterSceneComponentTypes(engine::ComponentTypes& types);

}  // namespace kv
