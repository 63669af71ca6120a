-- Hero tips: a few pages to swipe through (or step with the arrows), with a dot for each page.
require("UI/PanelKit")

TipsPanel = {}

local BUNDLE = "ui/tips"
local PAGES = {
    { icon = "joystick_base", title = "Finding your way",
      body = "Walk with the stick at the bottom left, or W A S D.\nTap the ground to walk there by the path." },
    { icon = "icon_sword", title = "Fighting",
      body = "Each skill button casts at the nearest monster, then cools down.\nWatch their blood bars." },
    { icon = "icon_shield", title = "Staying alive",
      body = "Step back when a monster winds up its blow.\nThe meadow's rocks and trees block the way." },
    { icon = "icon_chat", title = "Friends",
      body = "Chat reaches every hero in the meadow.\n说一声“你好”吧！" },
}
local DOT_ON = Engine.Color.New(0.96, 0.8, 0.45, 1)
local DOT_OFF = Engine.Color.New(0.35, 0.33, 0.38, 1)

TipsPanel.startPage = 1  -- the page shown when the panel opens, from 1

local root, pager

local function ShowDots(index)
    for i = 1, #PAGES do
        PanelKit.Find(root, "card/_dots/dot" .. i, "Image").color = i == index + 1 and DOT_ON or DOT_OFF
    end
end

-- The paged view reports the 0-based page it settles on.
local function OnPage(index)
    if not root then return end
    ShowDots(index)
    print("tips page " .. (index + 1))
end

local function Build(card)
    root = card
    for i, page in ipairs(PAGES) do
        local path = "card/_pager/viewport/pages/page" .. i .. "/"
        PanelKit.SetSprite(PanelKit.Find(root, path .. "icon", "Image"), page.icon)
        PanelKit.Find(root, path .. "title", "Text").text = page.title
        PanelKit.Find(root, path .. "body", "Text").text = page.body
    end
    for i = 1, #PAGES do PanelKit.SetSprite(PanelKit.Find(root, "card/_dots/dot" .. i, "Image"), "page_dot") end
    pager = PanelKit.Find(root, "card/_pager")
    Util.AddComponentByKey("UICenterOnChildV2", pager, OnPage)
    PanelKit.OnClick(root, "card/_btn_prev", function() Util.UICenterOnChildMoveToPrePage(pager) end)
    PanelKit.OnClick(root, "card/_btn_next", function() Util.UICenterOnChildMoveToNextPage(pager) end)
    Util.UICenterOnChildShowPageInstant(pager, TipsPanel.startPage - 1)
    TipsPanel.startPage = 1
end

PanelKit.Card(TipsPanel, BUNDLE, { "TipsPanel" }, Build, function() root, pager = nil, nil end)

return TipsPanel
