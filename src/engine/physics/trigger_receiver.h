#pragma once

namespace kv::engine {

class Collider;

/// Implemented by components that want to hear, as virtual calls, when another collider enters or leaves a
/// trigger of their object (or a trigger that their object's collider enters or leaves). Components may instead
/// declare the named handlers "OnTriggerEnter" and "OnTriggerExit", which receive the other object's name.
class TriggerReceiver {
public:
    virtual ~TriggerReceiver() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace kv::engine
