/*
 * Checks how a dropped item's picture gets its sprite from a bundle or from a registered atlas.
 * Scripts spawn an item and send it the image message, frames run where a bundle has to load, and
 * the sprite renderer on the child is then inspected. The atlas registry and the resource manager
 * are shared objects, so registering an atlas changes how later requests are served.
 */
#include "assets/atlas_registry.h"
#include "assets/resource_manager.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "support/log_capture.h"
#include "texts_world.h"

namespace kv::testing {
namespace {

/// Dropped items whose sprite renderer sits on a child, as the item models have it.
class DropItems : public TextsWorld {
protected:
    DropItems() {
        StartWorld();
        Script(R"lua(
            function drop(key, name, bundleName)
                local item = spawn("CREATE_MONSTER", key)
                local picture = Engine.SceneObject.New("picture")
                picture.transform:SetParent(item.transform, false)
                picture:AddComponent("SpriteRenderer")
                send("ENTITY_SET_DROP_ITEM_IMG", {name = name, bundleName = bundleName}, key)
            end
        )lua");
    }
    // The item must exist and have a sprite renderer below it, since neither pointer is checked.
    engine::SpriteRenderer& Picture(const std::string& key) {
        return *Find(key)->GetComponentInChildren<engine::SpriteRenderer>();
    }
};

TEST_F(DropItems, TheSpriteComesFromTheBundleFirstAndWithItsMaterialFromARegisteredAtlas) {
    Script(R"lua(drop("6_1", "Smile", "ui/emoji/faces.ab"))lua");
    RunFrames(3);
    auto& loaded = Picture("6_1");
    ASSERT_TRUE(loaded.sprite);
    EXPECT_EQ(loaded.sprite->rect().height, 16);
    EXPECT_EQ(loaded.transform().localScale(), engine::Vector3(0.5f));
    // The sprite is 16 pixels high, 0.16 units here, so the picture is raised by 0.02.
    EXPECT_NEAR(loaded.transform().localPosition().y, 0.16f * 0.125f, 1e-6) << "an eighth of its height";
    const auto ownMaterial = loaded.sharedMaterial();

    auto bundle = ResourceManager::Current()->LoadAssetBundle("ui/emoji/faces.ab");
    ASSERT_TRUE(AtlasRegistry::Instance().AddUIAtlas("ui/emoji/faces.ab", bundle));
    Script(R"lua(drop("6_2", "frown", "ui/emoji/faces.ab"))lua");
    // No frame runs between the request and this look, so a registered atlas has to serve it
    // within the message itself.
    auto& registered = Picture("6_2");
    ASSERT_TRUE(registered.sprite) << "at once";
    EXPECT_EQ(registered.sprite->rect().width, 16);
    ASSERT_TRUE(registered.sharedMaterial());
    EXPECT_NE(registered.sharedMaterial(), ownMaterial) << "the atlas's material";
    EXPECT_EQ(loaded.sharedMaterial(), ownMaterial) << "a sprite from the bundle keeps the renderer's own";
}

TEST_F(DropItems, AMissingBundleOrSpriteIsLoggedAndChangesNothing) {
    auto bundle = ResourceManager::Current()->LoadAssetBundle("ui/emoji/faces.ab");
    AtlasRegistry::Instance().AddUIAtlas("ui/emoji/faces.ab", bundle);
    LogCapture log;
    // The first item asks a registered atlas for an unknown sprite, the second a bundle that does
    // not exist. The third has no picture child, and must take both a good body and nil without
    // raising.
    Script(R"lua(
        drop("6_1", "nothing", "ui/emoji/faces.ab")
        drop("6_2", "Smile", "ui/none.ab")
        local bare = spawn("CREATE_MONSTER", "6_3")
        send("ENTITY_SET_DROP_ITEM_IMG", {name = "smile", bundleName = "ui/emoji/faces.ab"}, "6_3")
        send("ENTITY_SET_DROP_ITEM_IMG", nil, "6_3")
    )lua");
    RunFrames(3);
    EXPECT_TRUE(log.Contains("BillboardPart: bundle中 ui/emoji/faces.ab 名称为nothing的sprite为空！！"));
    EXPECT_TRUE(log.Contains("Util: 加载assetBundle失败:ui/none.ab"));
    for (const char* key : {"6_1", "6_2"}) {
        EXPECT_FALSE(Picture(key).sprite) << key;
        EXPECT_EQ(Picture(key).transform().localScale(), engine::Vector3(1)) << key;
    }
    // A body that is a string raises in the script, unlike nil, so pcall returns false first.
    EXPECT_EQ(Script("return pcall(send, 'ENTITY_SET_DROP_ITEM_IMG', 'smile', '6_3')").at(0), script::Value(false));
}

}  // namespace
}  // namespace kv::testing
