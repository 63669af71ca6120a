/*
 * Checks a list that shows many data entries with a few item objects, which it moves and refills
 * as the view scrolls. The fixture nests the list in a scroll view and registers a Lua fill
 * function that records its calls. Start hands over the template, the count and that function,
 * then names the items and clears the record, so later fills can be traced to single objects.
 * Tests scroll with played mouse input or call Reset, then compare the fills, the order of the
 * children and the first visible index.
 */
#include "ui/loop_list.h"

#include "engine/gui/image.h"
#include "engine/gui/layout_group.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "support/log_capture.h"
#include "widget_fixture.h"

#include <string>
#include <vector>

namespace kv {
namespace {

using engine::SceneObject;
using engine::Vector2;

/// A vertical scroll view 500 high (its centre on the screen's) whose content holds a list of items 100 high,
/// and a script that records every fill as "data index@item name".
class RecycledList : public testing::WidgetFixture {
protected:
    RecycledList() {
        auto& view = Element("view", {0, 0}, {200, 500});
        view.AddComponent<engine::Image>();
        scroll = &view.AddComponent<engine::ScrollRect>();
        auto& viewport = Element("viewport", {0, 0}, {200, 500}, &view.transform());
        // Half the viewport's height, 250, puts the wrapper's top on the viewport's upper edge.
        // With the pivots of wrapper and list at their tops, the list grows downwards from there.
        auto& wrapper = Element("wrapper", {0, 250}, {200, 0}, &viewport.transform());
        testing::RectOf(wrapper).SetPivot({0.5f, 1});
        list = &Element("list", {0, 0}, {200, 0}, &wrapper.transform());
        testing::RectOf(*list).SetPivot({0.5f, 1});
        list->AddComponent<engine::VerticalLayoutGroup>();
        // The list's height follows its items: seven of 100 make it 700 high.
        list->AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
            engine::ContentSizeFitter::FitMode::PreferredSize);
        loop = &list->AddComponent<LoopList>();
        scroll->SetContent(&testing::RectOf(wrapper));
        scroll->SetViewport(&testing::RectOf(viewport));
        scroll->SetHorizontal(false);
        // Without limits, spring or inertia the content moves with the pointer and stops when it
        // does, so the visible index can be predicted from the drag's length.
        scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        auto& item = Element("item", {0, 0}, {200, 100});
        Element("represent_number", {0, 0}, {50, 20}, &item.transform()).AddComponent<engine::Text>();
        // The value returned by a fill comes back as `extra` at a later one. On a first fill it is
        // nil, so `seen` starts at 1. The function does not touch the item's text.
        Lua(R"(
            fills = {}
            function fill(item, index, extra)
                fills[#fills + 1] = index .. "@" .. item.name
                lastExtra = extra and extra.seen
                return {seen = (extra and extra.seen or 0) + 1}
            end
            template = Engine.SceneObject.Find("Canvas/item")
        )");
        int serial = 0;
        // The lambda keeps its own copy of the counter and goes on counting from call to call:
        // after item0 to item6, a second Start begins at item7.
        names = [this, serial]() mutable {
            for (auto* child : list->transform().children())
                child->sceneObject().SetName("item" + std::to_string(serial++));
        };
    }

    // The items must exist before they can be named, so the fills made during the start carry
    // other names and are thrown away. The frame afterwards lets the layout settle.
    void Start(int count) {
        Lua("Util.InitLoopList(Engine.SceneObject.Find('Canvas/view/viewport/wrapper/list'), template, " +
            std::to_string(count) + ", fill)");
        names();
        Lua("fills = {}");
        Frames(1);
    }
    // Reading does not clear the record; a test that wants only later fills empties the Lua table
    // itself.
    std::vector<std::string> Fills() {
        std::vector<std::string> out;
        for (auto& value : script.host->lua()->GetTable("fills").ToList()) out.push_back(value.ToText());
        return out;
    }
    // Gives for instance "item0=7" when the object named item0 shows data 7. The list writes this
    // number itself, as the script's fill does not.
    std::string Shown(size_t sibling) {
        auto& item = list->transform().GetChild(sibling)->sceneObject();
        return item.name() + "=" +
               item.transform().Find("represent_number")->sceneObject().GetComponent<engine::Text>()->text();
    }
    /// Drags the view by a distance up the screen (scrolling the list down), in steps of 10 pixels.
    void DragUp(int pixels) {
        std::string lines = "0 mouse move 640 300\n0.04 mouse down 0\n";
        // The time advances by a thirtieth of a second inside the loop, one step of 10 pixels at a
        // time. A distance of 150 gives 15 moves, from y 300 to 450; a remainder below 10 is
        // dropped.
        double time = 0.04;
        for (int moved = 10; moved <= pixels; moved += 10)
            lines += std::to_string(time += 1.0 / 30) + " mouse move 640 " + std::to_string(300 + moved) + "\n";
        lines += std::to_string(time + 1.0 / 30) + " mouse up 0\n";
        Play(lines);
        // One frame for each move and six more for the press, the release and the last layout.
        Frames(pixels / 10 + 6);
    }

    engine::ScrollRect* scroll = nullptr;
    SceneObject* list = nullptr;
    LoopList* loop = nullptr;
    std::function<void()> names;
};

TEST_F(RecycledList, MakesAPageOfItemsAndTwoMore) {
    // Five items of 100 fill the height of 500, and two spares make seven. Three entries need just
    // three items.
    const struct { int count, items; } cases[] = {{1000, 7}, {3, 3}};
    for (auto [count, items] : cases) {
        // Works on a copy of the children, since destroying them may change the list being walked.
        for (auto* child : std::vector<engine::Transform*>(list->transform().children()))
            child->sceneObject().Destroy();
        // The old component has to be gone before the new one is added, or the start could find
        // the one already set up.
        list->GetComponent<LoopList>()->Destroy();
        Frames(1);
        loop = &list->AddComponent<LoopList>();
        Start(count);
        EXPECT_EQ(list->transform().childCount(), static_cast<size_t>(items)) << count;
        // The page size comes from the view and the template, so it stays 7 even with three
        // entries.
        EXPECT_EQ(loop->canFillOnePageCount(), 7);
    }
}

TEST_F(RecycledList, ScrollingDownRecyclesTheItemAboveTheSpare) {
    Start(1000);
    // About 150 pixels hide item 0 and part of item 1. One hidden item is kept above the viewport,
    // so nothing is refilled yet.
    DragUp(150);
    EXPECT_TRUE(Fills().empty()) << "the first item is the spare";
    EXPECT_EQ(loop->firstCanViewGoMockIndex(), 1);
    // Now items 0 and 1 are both out of view. Item 0 moves to the bottom and takes data 7, the
    // first entry after 0 to 6.
    DragUp(100);
    EXPECT_EQ(Fills(), std::vector<std::string>{"7@item0"});
    EXPECT_EQ(Shown(6), "item0=7");
    EXPECT_EQ(loop->firstCanViewGoMockIndex(), 2);
    // The items still stand edge to edge, the spare just above the viewport and the moved one at the bottom.
    auto corners = [&](size_t sibling) {
        return testing::RectOf(list->transform().GetChild(sibling)->sceneObject()).GetWorldCorners();
    };
    // Corner 1 is the upper left and corner 0 the lower left, so the top of each item must meet
    // the bottom of the one before it.
    for (size_t i = 1; i < 7; ++i) EXPECT_NEAR(corners(i)[1].y, corners(i - 1)[0].y, 0.01f) << i;
    const float viewTop = scroll->viewport()->GetWorldCorners()[1].y;
    EXPECT_GE(corners(0)[0].y, viewTop);
    EXPECT_LT(corners(1)[0].y, viewTop);
}

TEST_F(RecycledList, ScrollingBackBringsEarlierDataToTheFront) {
    Start(1000);
    DragUp(350);
    Lua("fills = {}");
    // The pointer starts at 500 and ends at 200, which keeps it inside the view all the way.
    std::string lines = "0 mouse move 640 500\n0.04 mouse down 0\n";
    double time = 0.04;
    for (int moved = 10; moved <= 300; moved += 10)
        lines += std::to_string(time += 1.0 / 30) + " mouse move 640 " + std::to_string(500 - moved) + "\n";
    lines += std::to_string(time + 1.0 / 30) + " mouse up 0\n";
    Play(lines);
    Frames(40);
    auto fills = Fills();
    ASSERT_FALSE(fills.empty());
    // Before this drag the items show data from 2 on, so 1 is the first entry to return, followed
    // by 0.
    EXPECT_EQ(fills.front().substr(0, fills.front().find('@')), "1");
    EXPECT_EQ(loop->firstCanViewGoMockIndex(), 0);
    EXPECT_EQ(Shown(0).substr(Shown(0).find('=')), "=0") << "the top of the data shows at the top";
}

TEST_F(RecycledList, ResetGrowsRenumbersOrRefuses) {
    Start(3);
    testing::LogCapture log;
    // On a list already started this acts as a reset: the template and the fill function of the
    // first call stay in use although nil is passed.
    Lua("Util.InitLoopList(Engine.SceneObject.Find('Canvas/view/viewport/wrapper/list'), nil, 10, nil)");
    EXPECT_EQ(list->transform().childCount(), 7u) << "grown to a page";
    EXPECT_EQ(loop->mockCount(), 10);
    // Two entries are too few for the seven items already made. The call is logged and the count
    // stays at 10.
    loop->Reset(2);
    EXPECT_TRUE(log.Contains("LoopList.Reset"));
    EXPECT_EQ(loop->mockCount(), 10);

    DragUp(450);  // the first visible data index 4, the items show 3 to 9
    ASSERT_EQ(loop->firstCanViewGoMockIndex(), 4);
    Lua("fills = {}");
    // Items showing 3 to 9 would run past the last entry, 6, so they are renumbered to 0 to 6 and
    // refilled.
    loop->Reset(7);
    auto fills = Fills();
    ASSERT_EQ(fills.size(), 7u);
    EXPECT_EQ(fills.back().substr(0, 1), "6") << "the last item shows the last data";
}

TEST_F(RecycledList, AListStartedEmptyStartsOnItsFirstReset) {
    Start(0);
    EXPECT_EQ(list->transform().childCount(), 0u);
    // The template and the fill function were kept from the empty start. Items are made and filled
    // within the call, as no frame runs before the checks.
    loop->Reset(4);
    EXPECT_EQ(list->transform().childCount(), 4u);
    auto fills = Fills();
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills.front().substr(0, 2), "0@");
    EXPECT_EQ(fills.back().substr(0, 2), "3@");
}

TEST_F(RecycledList, TheScriptGetsBackWhatItReturned) {
    Start(1000);
    // The second round of fills receives the table returned by the first, with `seen` at 1. If it
    // were lost, `lastExtra` would be nil.
    loop->Reset(1000);
    EXPECT_DOUBLE_EQ(Lua("return lastExtra")[0].ToNumber(), 1);
}

TEST_F(RecycledList, AFillMayDestroyTheListAndStartTweens) {
    // Replaces the global before Start, which passes on whatever `fill` is at that moment. The
    // view is destroyed while the list is still making its items, and the tween starts on an item
    // that goes with it.
    Lua(R"(
        local stored = fill
        function fill(item, index, extra)
            if index == 0 then
                Engine.SceneObject.Find("Canvas/view"):Destroy()
                TweenEngine.MoveTo(item, {x = 5, time = 0})
            end
            return stored(item, index, extra)
        end
    )");
    Start(1000);
    Frames(3);
    EXPECT_EQ(SceneObject::Find("Canvas/view"), nullptr);
}

TEST_F(RecycledList, RefusesAScrollViewThatScrollsBothWaysOrNone) {
    testing::LogCapture log;
    // Vertical scrolling is already on, so this allows both directions; the second start below
    // allows neither.
    scroll->SetHorizontal(true);
    Start(10);
    scroll->SetHorizontal(false);
    scroll->SetVertical(false);
    Start(10);
    EXPECT_TRUE(log.Contains("LoopList只支持ScrollRect，横向滚动或纵向滚动！"));
    EXPECT_FALSE(loop->inited());
    EXPECT_EQ(list->transform().childCount(), 0u);
}

}  // namespace
}  // namespace kv
