/*
 * Checks the arithmetic that links anchors, pivot, size delta and anchored position to a
 * rectangle. No frame is run: the getters must give the right answer straight after a setter, also
 * when it was the parent that changed. Parents are centred on their pivot, so a 400 x 200 parent
 * spans -200 to 200 and -100 to 100 in its own space.
 */
#include "engine/gui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

RectTransform& MakeRect(const char* name, Transform* parent = nullptr) {
    // The cast to a reference throws if the object was given a plain transform.
    return dynamic_cast<RectTransform&>(SceneObject::Create<RectTransform>(name, parent).transform());
}

TEST(RectTransform, PlacesItsRectangleFromAnchorsPivotAndSize) {
    Engine engine;
    auto& parent = MakeRect("parent");
    parent.SetSizeDelta({400, 200});
    auto& child = MakeRect("child", &parent);
    child.SetAnchors({0, 1}, {0, 1});  // upper left corner
    child.SetPivot({0, 1});
    child.SetSizeDelta({50, 20});
    child.SetAnchoredPosition({10, -5});
    // The anchor lies at the parent's upper left corner, (-200, 100); the anchored position is
    // added to it.
    EXPECT_EQ(child.localPosition(), Vector3(-200 + 10, 100 - 5, 0));
    auto corners = child.GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(-190, 75, 0));
    EXPECT_EQ(corners[2], Vector3(-140, 95, 0));

    // Stretched anchors follow the parent's size; the anchored position is kept when the parent grows.
    auto& stretched = MakeRect("stretched", &parent);
    stretched.SetAnchors({0, 0}, {1, 1});
    stretched.SetSizeDelta({-20, -20});
    // The size is the anchors' span plus the size delta: 400 - 20 and 200 - 20.
    EXPECT_EQ(stretched.rect().size(), Vector2(380, 180));
    parent.SetSizeDelta({600, 200});
    EXPECT_EQ(stretched.rect().size(), Vector2(580, 180));
    EXPECT_EQ(child.anchoredPosition(), Vector2(10, -5));
    EXPECT_EQ(child.localPosition(), Vector3(-300 + 10, 95, 0));

    // Moving through the plain transform moves the anchored position along.
    child.SetLocalPosition({0, 0, 0});
    // The anchor is now at (-300, 100), so a pivot at the origin is (300, -100) away from it.
    EXPECT_EQ(child.anchoredPosition(), Vector2(300, -100));
}

TEST(RectTransform, SetsInsetsFromParentEdges) {
    Engine engine;
    auto& parent = MakeRect("parent");
    parent.SetSizeDelta({300, 300});
    auto& child = MakeRect("child", &parent);
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 60);
    auto corners = child.GetLocalCorners();
    const auto toParent = [&](Vector3 p) { return p + child.localPosition(); };
    EXPECT_EQ(toParent(corners[1]), Vector3(-150 + 20, 150 - 10, 0));
    // Corner 3 is the lower right one: 20 + 60 from the left edge and 10 + 40 from the top.
    EXPECT_EQ(toParent(corners[3]), Vector3(-150 + 80, 150 - 50, 0));
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_EQ(child.rect().width, 100);
}

}  // namespace
}  // namespace kv::engine
