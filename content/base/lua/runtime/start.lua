-- The runtime's start script: the value types' methods and the three beats that the per-frame driver calls.
require("runtime.value_types")
local Event = require("runtime.event")

UpdateBeat = Event.New("UpdateBeat")
LateUpdateBeat = Event.New("LateUpdateBeat")
FixedUpdateBeat = Event.New("FixedUpdateBeat")
