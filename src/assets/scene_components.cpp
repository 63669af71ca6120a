/*
 * Holds the components that scenes carry as data, with the codecs for their list fields. Describe
 * ties stored field names to members, the codecs check and convert the values, and OnStart passes
 * the result to SceneMgr: objects, terrain and lightmap settings. NestedPrefab instead replaces
 * its own children with those of a template.
 */
#include "assets/scene_components.h"

#include "assets/scene_mgr.h"
#include "base/error.h"
#include "engine/bundles/template_asset.h"
#include "engine/core/scene_object.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace kv::engine {

std::vector<int32_t> FieldCodec<std::vector<int32_t>>::Decode(const FieldValue& value, std::string_view field) {
    auto* numbers = std::get_if<std::vector<double>>(&value);
    if (!numbers) ThrowFieldKind(field, "a list of whole numbers");
    std::vector<int32_t> whole;
    whole.reserve(numbers->size());
    for (double number : *numbers) {
        // Written as a negated test so that NaN, which fails every comparison, is rejected too.
        // 2.5 fails because trunc gives 2, and 3000000000 is whole but above INT32_MAX. The range
        // must hold before the cast below, which is undefined for values that do not fit.
        if (!(std::trunc(number) == number && number >= INT32_MIN && number <= INT32_MAX))
            ThrowFieldKind(field, "a list of 32-bit whole numbers");
        whole.push_back(static_cast<int32_t>(number));
    }
    return whole;
}

FieldValue FieldCodec<std::vector<Vector4>>::Encode(const std::vector<Vector4>& value) {
    std::vector<double> flat;
    flat.reserve(value.size() * 4);
    for (const auto& vector : value)
        for (int i = 0; i < 4; ++i) flat.push_back(vector[i]);
    return flat;
}

std::vector<Vector4> FieldCodec<std::vector<Vector4>>::Decode(const FieldValue& value, std::string_view field) {
    auto* flat = std::get_if<std::vector<double>>(&value);
    // Eight numbers make two vectors, ten are refused because two are left over, and an empty list
    // gives no vectors. The loop relies on this when it reads up to i + 3.
    if (!flat || flat->size() % 4 != 0) ThrowFieldKind(field, "a list of numbers, four for each vector");
    std::vector<Vector4> vectors;
    vectors.reserve(flat->size() / 4);
    for (size_t i = 0; i < flat->size(); i += 4)
        vectors.emplace_back((*flat)[i], (*flat)[i + 1], (*flat)[i + 2], (*flat)[i + 3]);
    return vectors;
}

}  // namespace kv::engine

namespace kv {

void SceneObjectInfo::Describe(engine::ComponentTypeBuilder<SceneObjectInfo>& type) {
    type.Field("fDisappearDistance", &SceneObjectInfo::fDisappearDistance);
}

void SceneObjectInfo::OnStart() { SceneMgr::Instance().AddObject(*this); }

void SceneTerrainInfo::OnStart() { SceneMgr::Instance().SetTerrain(sceneObject()); }

void LightmapObjs::Describe(engine::ComponentTypeBuilder<LightmapObjs>& type) {
    type.Field("ChildMeshRenders", &LightmapObjs::ChildMeshRenders)
        .Field("MyMeshRender", &LightmapObjs::MyMeshRender)
        .Field("MyLightMapIndex", &LightmapObjs::MyLightMapIndex)
        .Field("MyLightmapScaleOffset", &LightmapObjs::MyLightmapScaleOffset)
        .Field("ChildLightMapIndex", &LightmapObjs::ChildLightMapIndex)
        .Field("ChildLightMapScaleOffset", &LightmapObjs::ChildLightMapScaleOffset);
}

void LightmapObjs::OnStart() {
    auto* renderers = SceneMgr::Instance().renderers();
    // Without a renderer service the objects keep the settings they have.
    if (!renderers) return;
    if (auto* own = MyMeshRender.get()) {
        renderers->ClearStatic(own->sceneObject());
        renderers->SetLightmap(*own, MyLightMapIndex, MyLightmapScaleOffset);
    }
    // The lists are parallel; a child without its settings keeps its own rather than reading past the lists.
    const size_t settings = std::min(ChildLightMapIndex.size(), ChildLightMapScaleOffset.size());
    for (size_t i = 0; i < ChildMeshRenders.size(); ++i) {
        auto* child = dynamic_cast<engine::Component*>(ChildMeshRenders[i].get());
        if (!child) continue;
        renderers->SetOwnShader(*child, MobileDiffuseColor);
        renderers->ClearStatic(child->sceneObject());
        // With three children, three indices and two offsets, settings is 2, so the third child
        // gets the shader and loses its static mark but keeps its lightmap.
        if (i < settings) renderers->SetLightmap(*child, ChildLightMapIndex[i], ChildLightMapScaleOffset[i]);
    }
}

void NestedPrefab::Describe(engine::ComponentTypeBuilder<NestedPrefab>& type) {
    type.Field("originalPrefab", &NestedPrefab::originalPrefab)
        .Handler("CopyOriginalPrefab", &NestedPrefab::CopyOriginalPrefabByName);
}

namespace {
/// Takes an object out of the hierarchy at once; the engine destroys it at the end of the frame.
void RemoveNow(engine::SceneObject& object) {
    object.SetActive(false);
    object.transform().SetParent(nullptr, false);
    object.Destroy();
}
}  // namespace

void NestedPrefab::CopyOriginalPrefab() {
    if (!originalPrefab) return;
    auto& own = transform();
    // A copy of the list, because RemoveNow detaches each child and so changes the list being
    // walked.
    std::vector<engine::Transform*> old(own.children().begin(), own.children().end());
    for (auto at = old.rbegin(); at != old.rend(); ++at) RemoveNow((*at)->sceneObject());

    auto& copy = originalPrefab->Instantiate();
    std::vector<std::pair<engine::Transform*, size_t>> noted;
    // Positions are noted before anything moves, since reparenting a child shrinks the copy's list
    // and shifts the indices of those after it.
    for (auto* child : copy.transform().children()) noted.emplace_back(child, child->GetSiblingIndex());
    for (auto [child, index] : noted) {
        child->SetParent(&own, false);
        // The old children are already detached, so a child noted at index 2 lands at index 2 here
        // as well.
        child->SetSiblingIndex(index);
    }
    // The copy's root only carried the children over and is now empty.
    RemoveNow(copy);
}

void RegisterSceneComponentTypes(engine::ComponentTypes& types) {
    // The lookup before each registration lets this run again on the same registry without
    // registering a name twice.
    if (!types.Find("SceneObjectInfo")) types.Register<SceneObjectInfo>("SceneObjectInfo");
    if (!types.Find("SceneTerrainInfo")) types.Register<SceneTerrainInfo>("SceneTerrainInfo");
    if (!types.Find("LightmapObjs")) types.Register<LightmapObjs>("LightmapObjs");
    if (!types.Find("NestedPrefab")) types.Register<NestedPrefab>("NestedPrefab");
}

}  // namespace kv
