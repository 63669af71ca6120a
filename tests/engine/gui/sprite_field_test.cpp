// A template's Image takes its sprite field as a sprite, or as a texture shown whole.
#include "base/error.h"
#include "engine/render/texture.h"
#include "gui_fixture.h"

namespace kv::engine::testing {
namespace {

class SpriteField : public GuiFixture {
protected:
    // Sets the sprite through the registered component type, by field name, and not through
    // Image's own setter. It has to return void because ASSERT_TRUE and FAIL leave only this
    // function; the calling test goes on after such a failure.
    void SetSprite(Image& image, const FieldValue& value) {
        const ComponentType* type = engine.Service<ComponentTypes>().Find("Image");
        ASSERT_TRUE(type);
        for (auto& field : type->fields)
            if (field.name == "sprite") return field.set(image, value);
        FAIL() << "Image has no sprite field";
    }
    // Initialised after the base fixture's constructor, so the engine and the canvas already
    // exist; each test gets an image of its own.
    Image& image = Element("icon", {0, 0}, {64, 64}).AddComponent<Image>();
};

TEST_F(SpriteField, TakesATextureAsASpriteOverAllOfIt) {
    auto texture = std::make_shared<Texture2D>("icon_sword", 48, 32);
    SetSprite(image, AssetPtr(texture));
    ASSERT_TRUE(image.sprite());
    EXPECT_EQ(image.sprite()->texture(), texture);
    EXPECT_EQ(image.sprite()->name(), "icon_sword");
    EXPECT_EQ(image.sprite()->rect().size(), Vector2(48, 32));
    // The UV range from 0 to 1 on both axes means that the sprite covers the full 48 x 32 texture.
    EXPECT_EQ(image.sprite()->outerUV(), Vector4(0, 0, 1, 1));
}

TEST_F(SpriteField, KeepsASpriteAsItIsAndRefusesOtherAssets) {
    auto atlas = std::make_shared<Texture2D>("atlas", 64, 64);
    auto sprite = std::make_shared<Sprite>("knob", atlas, Vector2(64, 64), Rect{16, 16, 32, 32});
    SetSprite(image, AssetPtr(sprite));
    EXPECT_EQ(image.sprite(), sprite);
    // The image holds a sprite at this point, so the next check proves that an empty value removes
    // it.
    SetSprite(image, FieldValue());
    EXPECT_FALSE(image.sprite()) << "no value clears it";
    EXPECT_THROW(SetSprite(image, AssetPtr(std::make_shared<Asset>("notes"))), kv::Error);
    EXPECT_THROW(SetSprite(image, FieldValue(3.0)), kv::Error);
}

}  // namespace
}  // namespace kv::engine::testing
