/*
 * Checks components that add paging, page visibility reports and drag reports to a scroll view.
 * The fixture lines up five pages and gives Lua a `tell` function that records its arguments as
 * text. Tests attach a component from a script, move the view by a call, by played mouse input or
 * by placing the content directly, and then compare the reports with the content's position and
 * the active pages. Reading the reports empties the record, so every check covers just what
 * happened since the last one.
 */
#include "engine/gui/image.h"
#include "engine/gui/scroll_rect.h"
#include "ui/scroll_listeners.h"
#include "ui/ui_center_on_child.h"
#include "widget_fixture.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kv {
namespace {

using engine::SceneObject;
using engine::Vector2;

/// A horizontal scroll view 400 x 300 in the middle of the screen whose content holds five pages of its size,
/// side by side; page 0 is centred at the start. Scripts record what they are told in `told`.
class PagedView : public testing::WidgetFixture {
protected:
    PagedView() {
        view = &Element("view", {0, 0}, {400, 300});
        view->AddComponent<engine::Image>();
        scroll = &view->AddComponent<engine::ScrollRect>();
        auto& viewport = Element("viewport", {0, 0}, {400, 300}, &view->transform());
        content = &Element("content", {0, 0}, {2000, 300}, &viewport.transform());
        auto& rect = testing::RectOf(*content);
        // Anchor and pivot at the left make x 0 mean that the content's left edge is on the
        // viewport's. Page i is then centred when x is -400 * i.
        rect.SetAnchors({0, 0.5f}, {0, 0.5f});
        rect.SetPivot({0, 0.5f});
        rect.SetAnchoredPosition({0, 0});
        for (int i = 0; i < 5; ++i) {
            auto& page = Element(("page" + std::to_string(i)).c_str(), {0, 0}, {400, 300}, &content->transform());
            testing::RectOf(page).SetAnchors({0, 0.5f}, {0, 0.5f});
            // The centre of a page from the content's left edge: page 2 is at 1000, and with the
            // content at -800 it lands at 200, the middle of the viewport.
            testing::RectOf(page).SetAnchoredPosition({200.0f + 400 * i, 0});
            pages.push_back(&page);
        }
        scroll->SetContent(&rect);
        scroll->SetViewport(&testing::RectOf(viewport));
        scroll->SetVertical(false);
        // `ipairs` stops at the first nil, so a nil argument and whatever follows it leave no
        // trace in the record.
        Lua(R"(
            told = {}
            function tell(...) local parts = {} for i, v in ipairs({...}) do parts[i] = tostring(v) end
                told[#told + 1] = table.concat(parts, " ") end
            view = Engine.SceneObject.Find("Canvas/view")
        )");
    }

    // Hands over the reports and starts a new record.
    std::vector<std::string> Told() {
        std::vector<std::string> out;
        for (auto& value : script.host->lua()->GetTable("told").ToList()) out.push_back(value.ToText());
        Lua("told = {}");
        return out;
    }
    float ContentX() const { return testing::RectOf(*content).anchoredPosition().x; }
    // Lists the active pages as digits, "123" for pages 1 to 3.
    std::string ActivePages() const {
        std::string active;
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->activeSelf()) active += std::to_string(i);
        return active;
    }
    /// Drags across the view by dx pixels, ten a frame, and lets it settle.
    void DragBy(int dx) {
        std::string lines = "0 mouse move 640 360\n0.04 mouse down 0\n";
        double time = 0.04;
        const int step = dx < 0 ? -10 : 10;
        // Steps towards dx in either direction: -350 gives 35 moves to the left, and a remainder
        // below 10 is dropped.
        for (int moved = step; std::abs(moved) <= std::abs(dx); moved += step)
            lines += std::to_string(time += 1.0 / 30) + " mouse move " + std::to_string(640 + moved) + " 360\n";
        lines += std::to_string(time + 1.0 / 30) + " mouse up 0\n";
        Play(lines);
        // Thirty frames beyond the moves leave time for the glide after the release.
        Frames(std::abs(dx) / 10 + 30);
    }

    SceneObject* view = nullptr;
    engine::ScrollRect* scroll = nullptr;
    SceneObject* content = nullptr;
    std::vector<SceneObject*> pages;
};

TEST_F(PagedView, ResetJumpsToAPageAndKeepsItsNeighboursActive) {
    Lua(R"(Util.AddComponentByKey("UICenterOnChild", view, function(i) tell(i) end))");
    // An index out of range is brought to the nearest page, 99 to 4 and -1 to 0, and the page
    // reported is the corrected one. Pages at either end have one neighbour, so two stay active
    // there instead of three.
    const struct {
        int asked;
        const char* told;
        float x;
        const char* active;
    } cases[] = {{99, "4", -1600, "34"}, {-1, "0", 0, "01"}, {2, "2", -800, "123"}};
    for (auto [asked, told, x, active] : cases) {
        Lua("Util.UICenterOnChildReset(view, " + std::to_string(asked) + ")");
        Frames(2);
        EXPECT_EQ(Told(), std::vector<std::string>{told}) << asked;
        EXPECT_FLOAT_EQ(ContentX(), x);
        EXPECT_EQ(ActivePages(), active);
    }
}

TEST_F(PagedView, ADragMovesAtMostOnePageAndAShortOneSnapsBack) {
    Lua(R"(Util.AddComponentByKey("UICenterOnChild", view, function(i) tell(i) end))");
    // Too short to change the page, yet the callback is told about page 0 again.
    DragBy(-30);
    EXPECT_EQ(Told(), std::vector<std::string>{"0"});
    EXPECT_FLOAT_EQ(ContentX(), 0);
    DragBy(-350);
    EXPECT_EQ(Told(), std::vector<std::string>{"1"});
    EXPECT_FLOAT_EQ(ContentX(), -400) << "the glide ends on the page";
    // Almost a full page of movement still goes on by one page, to 2, and the drag back returns by
    // one, to 1.
    DragBy(-390);
    DragBy(200);
    EXPECT_EQ(Told(), (std::vector<std::string>{"2", "1"}));
    EXPECT_FLOAT_EQ(ContentX(), -400);
}

TEST_F(PagedView, AttachingAgainMeasuresThePagesActiveNow) {
    Lua(R"(Util.AddComponentByKey("UICenterOnChild", view, function(i) tell(i) end))");
    // Going to page 3 leaves pages 2, 3 and 4 active. That is why the second attachment counts
    // three pages and starts again from index 0.
    Lua("Util.UICenterOnChildReset(view, 3)");
    Frames(2);
    Lua(R"(Util.AddComponentByKey("UICenterOnChild", view, nil))");
    auto* paged = view->GetComponent<UICenterOnChild>();
    EXPECT_EQ(paged->pageCount(), 3);
    EXPECT_EQ(paged->index(), 0);
    EXPECT_FLOAT_EQ(ContentX(), -1200) << "measuring moves nothing";
}

TEST_F(PagedView, TheSecondFormMovesByPagesInContentSpace) {
    Lua(R"(Util.AddComponentByKey("UICenterOnChildV2", view, function(i) tell(i) end))");
    Lua("Util.UICenterOnChildShowPageInstant(view, 2)");
    // The local x is measured from the viewport's centre, and the content's left edge starts 200
    // to the left of it. This adds -200 to the -800 of page 2.
    EXPECT_FLOAT_EQ(content->transform().localPosition().x, -800 - 200) << "local x of a left pivot: page 2 centred";
    // There is no page 9, so the view stays on page 2 and reports it again; the next move
    // therefore leads to 3.
    Lua("Util.UICenterOnChildShowPageInstant(view, 9)");
    Lua("Util.UICenterOnChildMoveToNextPage(view)");
    Frames(40);
    EXPECT_FLOAT_EQ(content->transform().localPosition().x, -1200 - 200);
    Lua("Util.UICenterOnChildShowPageInstant(view, 0)");
    // Page 0 has no page before it: the view stays where it is, but the call is still reported.
    Lua("Util.UICenterOnChildMoveToPrePage(view)");
    Frames(5);
    EXPECT_EQ(Told(), (std::vector<std::string>{"2", "2", "3", "0", "0"}));
    EXPECT_FLOAT_EQ(content->transform().localPosition().x, -200);
    DragBy(-300);
    EXPECT_EQ(Told(), std::vector<std::string>{"1"});
    EXPECT_FLOAT_EQ(content->transform().localPosition().x, -600);
}

TEST_F(PagedView, PagesReportEnteringAndLeavingTheViewport) {
    // The content is placed far outside its normal limits below; any other movement type could
    // pull it back between frames.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
    Lua(R"(Util.AddComponentByKey("UIPageEnterExitCallback", view, function(inView, page) tell(inView, page.name) end))");
    Frames(2);
    EXPECT_EQ(Told(), (std::vector<std::string>{"true page0", "true page1"})) << "touching edges count as in view";
    // One unit past a page moves page 0 to -401 to -1, out of view, and page 2 to 399 to 799, just
    // inside. Page 1 remains in view and is not reported.
    testing::RectOf(*content).SetAnchoredPosition({-401, 0});
    Frames(1);
    EXPECT_EQ(Told(), (std::vector<std::string>{"false page0", "true page2"}));
    Frames(3);
    EXPECT_TRUE(Told().empty()) << "each change is told once";
    // The content's right end is now at -3000, so no page is in view. The reports of this step are
    // read only to drop them.
    testing::RectOf(*content).SetAnchoredPosition({-5000, 0});
    Frames(1);
    Told();
    // Page 4 spans -1 to 399 here, while page 3 ends at -1 and stays out.
    testing::RectOf(*content).SetAnchoredPosition({-1601, 0});
    Frames(1);
    EXPECT_EQ(Told(), std::vector<std::string>{"true page4"}) << "from none in view, the first walk tells again";
}

TEST_F(PagedView, AScrollListenerTellsWhetherTheUserDragsAndWhereTheViewIs) {
    Frames(2);  // the view settles first
    // The third value is nil in this test and drops out of the record, so the exact comparison at
    // the end also shows that no extra value was passed.
    Lua(R"(Util.AddScrollViewListener(view, function(dragging, position, extra)
        tell(dragging, string.format("%.4f,%.4f", position.x, position.y), extra)
    end))");
    DragBy(-100);
    auto told = Told();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().substr(0, 5), "true ");
    EXPECT_EQ(told.back().substr(0, 6), "false ") << "the glide after release is no drag";
    // Read after the view has come to rest: the last report must carry the final position, not one
    // from during the glide.
    const engine::Vector2 now = scroll->normalizedPosition();
    EXPECT_EQ(told.back(), fmt::format("false {:.4f},{:.4f}", now.x, now.y)) << "one vector, as the view reports it";
}

}  // namespace
}  // namespace kv
