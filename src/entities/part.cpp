/*
 * Passes a part's message to its owner, which must have been set.
 */
#include "entities/part.h"

#include "entities/mono_entity.h"

namespace kv {

void Part::SendMessage(const Message& message) { m_MyEntity->OnMessage(message); }

}  // namespace kv
