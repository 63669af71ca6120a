-- The meadow's ranking: ten thousand heroes in a recycled list, so that a handful of row objects show them all.
require("UI/PanelKit")

RankingPanel = {}

local BUNDLE = "ui/ranking"
local COUNT = 10000
local MEDALS = { { 0.96, 0.78, 0.3 }, { 0.78, 0.8, 0.86 }, { 0.8, 0.5, 0.28 } }
local INK, WHITE = Engine.Color.New(0.12, 0.08, 0.04, 1), Engine.Color.New(0.95, 0.95, 0.95, 1)
local ROW_SHADES = { { 0.12, 0.12, 0.16 }, { 0.15, 0.14, 0.19 } }
local FIRST = { "Ar", "Bel", "Cor", "Da", "El", "Fen", "Gar", "Hal", "Is", "Jor", "Ka", "Lun", "Mor", "Ny" }
local LAST = { "wen", "dric", "ra", "mir", "thas", "lin", "dor", "ia", "vek", "sa", "rond", "mel" }
local CHINESE = { "青山", "白云", "长风", "明月", "流水", "松石" }

local deepest = 0  -- the furthest place shown since the panel opened, from 1

local function Colour(rgb)
    return Engine.Color.New(rgb[1], rgb[2], rgb[3], 1)
end

-- The same hero at the same place every time: a name and a score made from the place alone.
local function HeroAt(index)
    local name = FIRST[index % #FIRST + 1] .. LAST[(index * 5 + math.floor(index / #FIRST)) % #LAST + 1]
    if index % 7 == 3 then name = CHINESE[index % #CHINESE + 1] .. name end
    return name, 999999 - index * 97 - index % 13
end

-- Fills the row object for the hero at a 0-based place of the list.
local function FillRow(row, index)
    local name, score = HeroAt(index)
    deepest = math.max(deepest, index + 1)
    local rank = PanelKit.Find(row, "rank", "Text")
    rank.text = tostring(index + 1)
    PanelKit.Find(row, "name", "Text").text = name
    PanelKit.Find(row, "score", "Text").text = tostring(score)
    row:GetComponent("Image").color = Colour(ROW_SHADES[index % 2 + 1])
    local medal = PanelKit.Find(row, "medal", "Image")
    local medalled = index < #MEDALS
    medal.sceneObject:SetActive(medalled)
    if medalled then
        PanelKit.SetSprite(medal, "page_dot")
        medal.color = Colour(MEDALS[index + 1])
    end
    rank.color = medalled and INK or WHITE
end

local function Build(card, rowTemplate)
    PanelKit.Find(card, "card/_txt_count", "Text").text = string.format("%d heroes; drag the list to look", COUNT)
    -- The list copies this row, which waits out of sight beside the card.
    local row = rowTemplate:Instantiate(card.transform)
    Util.InitLoopList(PanelKit.Find(card, "card/_view/viewport/wrapper/_list"), row, COUNT, FillRow)
end

PanelKit.Card(RankingPanel, BUNDLE, { "RankingPanel", "RankingRow" }, Build, function()
    print("ranking closed, looked as far down as #" .. deepest)
    deepest = 0
end)

return RankingPanel
