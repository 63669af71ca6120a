-- The connection's script side: the client calls Start once the scripts run and OnSocket for every event.
Network = Network or {}
Network.events = Network.events or {}

function Network.Start() end

function Network.OnSocket(eventId)
    Network.events[#Network.events + 1] = eventId
end

function Network.Unload() end

return Network
