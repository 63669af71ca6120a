/*
 * Checks where layout groups and size fitters place their children and how large they make them.
 * Each test builds a small tree under the fixture's canvas, runs a frame so that the layout is
 * applied, and compares the rectangles with sums worked out by hand. Later steps change settings
 * on the same tree, so a size written by an earlier frame stays until something sets it again.
 * Positions are mostly read through TopLeft, which counts right and down from the parent's corner.
 */
#include "engine/gui/layout_group.h"
#include "engine/gui/text.h"
#include "gui_fixture.h"

namespace kv::engine {
namespace {

using testing::GuiFixture;
using testing::RectOf;

class Layout : public GuiFixture {
protected:
    /// The top left corner of a child in its parent's space, measured from the parent's top left corner.
    static Vector2 TopLeft(RectTransform& child) {
        // Corner 1 is the upper left one, relative to the child's pivot; adding the local position
        // brings it into the parent's space. This holds only while the child is neither rotated
        // nor scaled. The y difference is turned round because y grows upwards there.
        const auto parent = child.parentRect();
        const auto corner = child.GetLocalCorners()[1] + child.localPosition();
        return {corner.x - parent.xMin(), parent.yMax() - corner.y};
    }
};

TEST_F(Layout, AVerticalGroupStacksChildrenWithPaddingAndSpacing) {
    auto& column = Element("column", {0, 0}, {200, 300});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    // The last two numbers are top and bottom: rows start 20 below the upper edge, and 300 - 20 -
    // 0 = 280 is left for them.
    group.SetPadding({10, 10, 20, 0});
    group.SetSpacing(5);
    group.SetChildForceExpand(false, false);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(&RectOf(Element("row", {0, 0}, {50, 30.0f + 10 * i}, &column.transform())));
    Frame();
    EXPECT_EQ(TopLeft(*rows[0]), Vector2(10, 20));
    EXPECT_EQ(TopLeft(*rows[1]), Vector2(10, 20 + 30 + 5));
    EXPECT_EQ(TopLeft(*rows[2]), Vector2(10, 20 + 30 + 5 + 40 + 5));
    EXPECT_EQ(group.preferredHeight(), 20 + 30 + 40 + 50 + 2 * 5);

    // Controlled and expanded, children share the width; centred, they sit in the middle.
    group.SetChildControlSize(true, false);
    // The width is 200 less 10 of padding on both sides, so 180 for every row.
    group.SetChildForceExpand(true, false);
    Frame();
    EXPECT_EQ(rows[0]->rect().width, 180);
    group.SetChildControlSize(false, false);
    group.SetChildForceExpand(false, false);
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    // Giving up control of the width does not bring the old one back: the rows would stay 180
    // wide, so 50 is set again by hand.
    for (auto* row : rows) row->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    Frame();
    EXPECT_EQ(TopLeft(*rows[0]).x, 10 + (180 - 50) / 2.0f);
    // The rows and gaps take 30 + 40 + 50 + 2 * 5 = 130 of the 280 available, so 75 is left above
    // them and the first row starts at 95.
    EXPECT_EQ(TopLeft(*rows[0]).y, 20 + (280 - 130) / 2.0f);

    // A child added, reordered or hidden later is laid out before the next drawing.
    rows[2]->SetAsFirstSibling();
    rows[1]->sceneObject().SetActive(false);
    Frame();
    EXPECT_LT(TopLeft(*rows[2]).y, TopLeft(*rows[0]).y);
    // The hidden row takes neither its height nor a gap: only the 50 high row and one spacing lie
    // between the two tops.
    EXPECT_EQ(TopLeft(*rows[0]).y - TopLeft(*rows[2]).y, 50 + 5);
}

TEST_F(Layout, AHorizontalGroupGivesFreeSpaceToFlexibleChildren) {
    auto& row = Element("row", {0, 0}, {300, 50});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.SetChildControlSize(true, true);
    group.SetChildForceExpand(false, false);
    auto& fixed = Element("fixed", {0, 0}, {10, 10}, &row.transform());
    fixed.AddComponent<LayoutElement>().SetPreferredWidth(50);
    auto& flexible = Element("flexible", {0, 0}, {10, 10}, &row.transform());
    flexible.AddComponent<LayoutElement>().SetFlexibleWidth(1);
    auto& ignored = Element("ignored", {0, 0}, {10, 10}, &row.transform());
    ignored.AddComponent<LayoutElement>().SetIgnoreLayout(true);
    Frame();
    EXPECT_EQ(RectOf(fixed).rect().width, 50);
    // The fixed child takes its preferred 50 first; the flexible one, the only child with a
    // flexible width, gets the remaining 250.
    EXPECT_EQ(RectOf(flexible).rect().width, 250);
    EXPECT_EQ(RectOf(flexible).rect().height, 0);  // controlled height, nothing preferred
    EXPECT_EQ(RectOf(ignored).rect().width, 10);
}

TEST_F(Layout, AGridFillsRowsFromItsStartCorner) {
    auto& grid = Element("grid", {0, 0}, {400, 400});
    auto& group = grid.AddComponent<GridLayoutGroup>();
    group.SetCellSize({100, 50});
    group.SetSpacing({10, 5});
    group.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&RectOf(Element("cell", {0, 0}, {1, 1}, &grid.transform())));
    Frame();
    // A column step is 100 + 10 and a row step 50 + 5. Cell 4 is in column 0 of row 2, so its top
    // is at 2 * 55 = 110.
    const struct {
        int index;
        Vector2 topLeft;
    } cases[] = {{0, {0, 0}}, {1, {110, 0}}, {2, {0, 55}}, {4, {0, 110}}};
    for (auto [index, topLeft] : cases) EXPECT_EQ(TopLeft(*cells[index]), topLeft) << "cell " << index;
    EXPECT_EQ(cells[3]->rect().size(), Vector2(100, 50));
    EXPECT_EQ(group.preferredHeight(), 3 * 50 + 2 * 5);
    group.SetStart(GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal);
    Frame();
    // Only the filling order is mirrored: the two columns stay at the grid's left side, so the
    // first cell moves to x 110 and not to the far right at 300.
    EXPECT_EQ(TopLeft(*cells[0]), Vector2(110, 0));
}

TEST_F(Layout, AContentSizeFitterSizesToWhatItHolds) {
    auto& content = Element("content", {0, 0}, {200, 10});
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.SetChildForceExpand(false, false);
    group.SetSpacing(10);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 4; ++i) Element("item", {0, 0}, {200, 100}, &content.transform());
    Frame();
    // The fitter takes the preferred height that the group on the same object reports, which
    // replaces the initial 10.
    EXPECT_EQ(RectOf(content).rect().height, 4 * 100 + 3 * 10);

    // A text that fits itself grows with its text.
    auto& label = Element("label", {0, 0}, {10, 10});
    auto& text = label.AddComponent<Text>();
    text.SetFontSize(20);
    auto& fitter = label.AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    text.SetText("三个字");
    Frame();
    EXPECT_FLOAT_EQ(RectOf(label).rect().width, text.preferredWidth());
    EXPECT_GT(RectOf(label).rect().width, 50);
    // Changing the text alone must cause a new layout; nothing else is touched before the next
    // frame.
    text.SetText("六个字六个字");
    Frame();
    EXPECT_FLOAT_EQ(RectOf(label).rect().width, text.preferredWidth());
}

}  // namespace
}  // namespace kv::engine
