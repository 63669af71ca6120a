/*
 * Gives each Object a slot in the current ObjectTable for its lifetime: the constructor throws
 * when no table is set, and the destructor skips the removal when the table has gone first.
 */
#include "engine/core/object.h"

#include "base/error.h"

namespace kv::engine {
namespace {
ObjectTable* g_currentTable = nullptr;  // the running engine's; main thread only
}

ObjectTable* CurrentObjectTable() { return g_currentTable; }
void SetCurrentObjectTable(ObjectTable* table) { g_currentTable = table; }

Object::Object() {
    if (!g_currentTable) throw Error("engine objects can only be made while an engine runs");
    m_id = g_currentTable->Add(this);
}

Object::~Object() {
    if (g_currentTable) g_currentTable->Remove(m_id);
}

ObjectId ObjectTable::Add(Object* object) {
    uint32_t slot = 0;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& entry = m_slots[slot];
    entry.object = object;
    // Steps over 0 when the counter wraps, since 0 marks an empty id: 4294967295 is followed by 1.
    entry.generation = entry.generation + 1 == 0 ? 1 : entry.generation + 1;
    return {slot, entry.generation};
}

void ObjectTable::Remove(ObjectId id) {
    if (Find(id) == nullptr) return;
    m_slots[id.slot].object = nullptr;
    m_free.push_back(id.slot);
}

}  // namespace kv::engine
