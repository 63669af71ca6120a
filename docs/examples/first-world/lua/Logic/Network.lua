-- This game talks to no server.
Network = {}
function Network.Start() end
function Network.OnSocket(event, buffer) end
