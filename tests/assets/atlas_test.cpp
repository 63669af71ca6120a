/*
 * Checks how an atlas is named after its bundle, registered from it and dropped with it. The
 * fixture packs an atlas template next to its sprites and material, and a script registers it
 * through the resource manager. The registry is keyed by the bundle name with its extension, and
 * cleaning the bundle empties that entry.
 */
#include "assets/atlas_registry.h"
#include "assets/interface_atlas.h"
#include "loader_game.h"

namespace kv::testing {
namespace {

// Only the last extension of the last segment is dropped: "ui/emoji.v2/faces.big.ab" gives
// "faces.big_atlas", and the dot in the folder name plays no part.
TEST(AtlasNames, TheTemplateIsNamedAfterTheLastSegmentWithoutItsExtension) {
    const struct {
        const char* key;
        const char* name;
    } cases[] = {
        {"ui/icons.ab", "icons_atlas"}, {"faces", "faces_atlas"}, {"ui/emoji.v2/faces.big.ab", "faces.big_atlas"}};
    for (auto& c : cases) EXPECT_EQ(AtlasRegistry::TemplateName(c.key), c.name) << c.key;
}

class Atlases : public LoaderGame {
protected:
    Atlases() {
        content.Write("game/bundles/ui/emoji/faces.ab/A.png", kPngBytes);
        content.Write("game/bundles/ui/emoji/faces.ab/B.png", kPngBytes);
        content.Write("game/bundles/ui/emoji/faces.ab/Mat.material", R"({"shader": "UI/Default"})");
        // Names and sprites are matched by position. The third name has no sprite, so looking up
        // "extra" must give nil just as an unknown name does.
        content.Write("game/bundles/ui/emoji/faces.ab/faces_atlas.template",
                      R"({"name": "faces_atlas", "components": [{"type": "InterfaceAtlas", "fields": {
                          "uiMaterial": {"asset": "Mat"}, "_spritenames": ["smile", "frown", "extra"],
                          "_sprites": [{"asset": "A"}, {"asset": "B"}]}}]})");
    }
};

TEST_F(Atlases, ScriptsRegisterAnAtlasOnceAndLoseItWithItsBundle) {
    StartLoader();
    // The second AddUIAtlas passes no bundle and still returns the same atlas, so a registered key
    // is answered without reading one. The bag bundle has no atlas template and gives nil.
    Run(R"(
        local key = resMgr:GetAbName("ui/emoji/faces")
        resMgr:AsyncLoadAssetBundle(key, function(bundle)
            local atlas = resMgr:AddUIAtlas(key, bundle)
            answer(tostring(atlas == resMgr:AddUIAtlas(key, nil)))
            answer(atlas:GetSprite("smile").name .. " " .. atlas:GetSprite("frown").name)
            answer(tostring(atlas:GetSprite("extra")) .. " " .. tostring(atlas:GetSprite("none")))
            answer(tostring(resMgr:AddUIAtlas("ui/bag.ab", resMgr:LoadAssetBundle("ui/bag"))))
        end)
    )");
    RunFrames(2);
    EXPECT_EQ(Answers(), "true,A B,nil nil,nil");
    auto* atlas = AtlasRegistry::Instance().GetAtlas("ui/emoji/faces.ab");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->uiMaterial);
    EXPECT_FALSE(atlas->sceneObject().activeInHierarchy()) << "an atlas object runs nothing";

    // The name is given without its extension here, yet the entry under "ui/emoji/faces.ab" is
    // gone afterwards.
    manager->CleanAssetBundle("ui/emoji/faces");
    EXPECT_EQ(Run("return resMgr:GetAtlas('ui/emoji/faces.ab')")[0], script::Value());
}

}  // namespace
}  // namespace kv::testing
