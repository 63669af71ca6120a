-- The sample's messages: the frame command of each, and their bodies through the pb codec. The schema's
-- descriptor set ships as "all_proto.pb" among the game's files.
local pb = require("pb")

Protocol = {
    LOGIN_REQUEST = 1001,
    SERVER_LIST = 1002,
    ENTER_GAME_REQUEST = 2001,
    ENTER_GAME_REPLY = 2002,
    CHAT = 2003,
    PLAYER_MOVE = 2004,
}

-- The message type each command's body holds.
local bodyTypes = {
    [Protocol.LOGIN_REQUEST] = "sample.LoginRequest",
    [Protocol.SERVER_LIST] = "sample.ServerList",
    [Protocol.ENTER_GAME_REQUEST] = "sample.EnterGameRequest",
    [Protocol.ENTER_GAME_REPLY] = "sample.EnterGameReply",
    [Protocol.CHAT] = "sample.Chat",
    [Protocol.PLAYER_MOVE] = "sample.PlayerMove",
}

local loaded = false

-- Reads the descriptor set from the game's files; the updated copy in the data folder comes first. A descriptor set
-- starts with the tag of its first file (0x0A), never with a byte-order mark, so the text reader passes it unchanged.
local function ReadDescriptorSet()
    local places = { AppConst.RESOURCES_DATA_ROOT_PATH, AppConst.STREAMING_ASSETS_PATH }
    for _, folder in ipairs(places) do
        if folder then
            local ok, bytes = pcall(Util.GetFileText, folder .. "all_proto.pb")
            if ok and bytes and #bytes > 0 then return bytes end
        end
    end
    error("all_proto.pb is in none of the game's folders")
end

function Protocol.Load()
    if loaded then return end
    pb.load(ReadDescriptorSet())
    loaded = true
end

function Protocol.Encode(command, body)
    return pb.encode(bodyTypes[command], body)
end

-- The body of a received command as a table; nil for a command the sample does not know.
function Protocol.Decode(command, bytes)
    local bodyType = bodyTypes[command]
    if not bodyType then return nil end
    return pb.decode(bodyType, bytes)
end

return Protocol
