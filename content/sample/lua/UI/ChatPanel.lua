-- The chat: lines of the game server's relay in rich text (emoticons as "#1" to "#3", links as "[$2text]"), a field
-- to write in, an emoticon button and a send button. Lines are kept while the panel is closed.
require("Logic/Network")
require("UI/PanelKit")
require("UI/TipsPanel")

ChatPanel = {}

local BUNDLE = "ui/chat"
local MOST_LINES = 10  -- the lines shown; older ones scroll out of the log's top
local SPEAKER_COLOUR = "#f5cc73"
local EMOTICONS = { "emoticon_smile", "emoticon_laugh", "emoticon_sad" }

local history = {
    { from = "Guide", text = "欢迎来到草原！#1 Read the [$1hero tips] before you set out." },
}
local root, field, lines, lineTemplate
local shown = {}  -- the line objects, newest first
local nextEmoticon = 1

local function Register(emoticons)
    local entries = {}
    for i, sprite in ipairs(emoticons) do
        entries[i] = { key = tostring(i), sprite = sprite, ab = PanelKit.ATLAS }
    end
    Util.LoadSmilitesData({ PanelKit.ATLAS, entries })
end

-- Lays the shown lines from the log's bottom up, each as tall as its text. A line hangs from its top left corner,
-- where its text starts, so that its emoticons and links stay on their characters whatever its height.
local function Stack()
    local y = 0
    for _, line in ipairs(shown) do
        local height = line:GetComponent("RichText").preferredHeight
        line.transform.sizeDelta = Engine.Vector2.New(0, height)
        line.transform.anchoredPosition = Engine.Vector2.New(0, y + height)
        y = y + height + 6
    end
end

local function Show(entry)
    local line = lineTemplate:Instantiate(lines.transform)
    line:GetComponent("RichText").text =
        string.format("<color=%s>%s</color>: %s", SPEAKER_COLOUR, entry.from, entry.text)
    table.insert(shown, 1, line)
    if #shown > MOST_LINES then table.remove(shown):Destroy() end
    Stack()
end

local function Send()
    local text = field.text
    if text == "" then return end
    if Network.Send(Protocol.CHAT, { text = text }) then
        print("chat sent: " .. text)
        field.text = ""
    end
end

local function Build(panel, line)
    root = panel
    lineTemplate = line
    lines = PanelKit.Find(root, "card/log/_lines")
    field = PanelKit.Find(root, "card/_input", "InputField")
    PanelKit.SetSprite(PanelKit.Find(root, "card/_btn_smile/face", "Image"), EMOTICONS[1])
    PanelKit.OnClick(root, "card/_btn_send", Send)
    PanelKit.OnClick(root, "card/_btn_smile", function()
        field.text = field.text .. "#" .. nextEmoticon
        nextEmoticon = nextEmoticon % #EMOTICONS + 1
    end)
    for _, entry in ipairs(history) do Show(entry) end
end

PanelKit.Card(ChatPanel, BUNDLE, { "ChatPanel", "ChatLine" }, Build, function()
    root, field, lines = nil, nil, nil
    shown = {}
end)

-- A line the server relayed: kept, and shown at once when the panel is open.
function ChatPanel.Receive(chat)
    print("chat from " .. chat.from .. ": " .. chat.text)
    local entry = { from = chat.from, text = chat.text }
    table.insert(history, entry)
    if #history > MOST_LINES then table.remove(history, 1) end
    if root then Show(entry) end
end

Network.On(Protocol.CHAT, ChatPanel.Receive)
Register(EMOTICONS)

-- The client calls this for a tap on a link of a rich text; the digit of a chat link names a page of the tips.
CtrlManager = CtrlManager or {}
function CtrlManager.LinkTextClick(_, linkId)
    print("chat link " .. linkId .. " tapped")
    TipsPanel.startPage = tonumber(linkId)
    PanelKit.Open(TipsPanel)
end

return ChatPanel
