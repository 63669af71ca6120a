-- The server connection's script side: the client calls Start once the scripts run, OnSocket for every event of
-- the connection, and Unload when it shuts down.
Network = {}

function Network.Start()
    print("Network.Start")
end

function Network.OnSocket(eventId, buffer)
    print("Network.OnSocket " .. tostring(eventId))
end

function Network.Unload()
    print("Network.Unload")
end
