-- The shop: a test purchase on the platform's road. Buying asks the order server for an order, then pays it
-- through the channel (the development channel charges nobody), and the card tells how it went.
require("Logic/SDKManager")
require("UI/Notices")
require("UI/PanelKit")

ShopPanel = {}

local BUNDLE = "ui/shop"
local GOODS = {
    { row = "gems", id = "gems_60", name = "60 Gems", icon = "icon_shop", cents = 600 },
    { row = "pass", id = "meadow_pass", name = "Meadow Pass", icon = "icon_ranking", cents = 3000 },
}

local ANSWER_WAIT = 10  -- seconds for the order server and the channel to answer before the player may try again

local root, status
local buying  -- the goods whose purchase is under way

local function Command(name, body)
    LuaHelper.GetInterfaceManager():OnMessage(Message.New(name, body))
end

local function Say(text)
    print("shop: " .. text)
    if status then status.text = text end
end

local function Buy(goods)
    if buying then return end
    buying = goods
    Say("Asking the order server for an order of " .. goods.name .. "...")
    Command("SDK_REQUEST_ORIDERID", goods.id)
    Engine.Routine.Start(function()
        Engine.Routine.Seconds(ANSWER_WAIT)
        if buying ~= goods then return end
        buying = nil
        Say("No answer came for " .. goods.name .. "; nothing was paid. Try again later.")
    end)
end

-- The order server has made the order: the payment goes to the channel.
local function Pay(goodsId)
    if not buying or buying.id ~= goodsId then return end
    Say("Order made; paying " .. buying.name .. " through the channel...")
    local fields = { buying.id, buying.name, buying.name .. " for the meadow", "item", 1, buying.cents, buying.cents,
        1, 0, "sample", "", 0 }
    Command("SDK_JUMP_TO_PAY", table.concat(fields, "|"))
end

-- The channel's word that the payment went through, with the order server's order id.
function SDKManager.PaySuccessCall(orderId)
    if not buying then return end
    Say(string.format("Paid: %s added (order %s)", buying.name, orderId))
    buying = nil
end

local function Build(card)
    root = card
    status = PanelKit.Find(root, "card/status/_txt_status", "Text")
    for _, goods in ipairs(GOODS) do
        PanelKit.SetSprite(PanelKit.Find(root, "card/" .. goods.row .. "/icon", "Image"), goods.icon)
        PanelKit.OnClick(root, "card/" .. goods.row .. "/_btn_buy", function() Buy(goods) end)
    end
end

PanelKit.Card(ShopPanel, BUNDLE, { "ShopPanel" }, Build, function() root, status = nil, nil end)

Notices.On("SDK_REQUEST_ORDER_RETURN", Pay)

return ShopPanel
