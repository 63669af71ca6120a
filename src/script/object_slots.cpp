/*
 * Gives each boxed instance a slot number and finds that number again from an object id, or from a
 * record's address and type. Add needs a Boxed whose cls is set; Remove undoes it.
 */
#include "script/state_core.h"

namespace kv::script {

uint32_t ObjectSlots::Add(const Boxed& boxed, void* recordKey) {
    uint32_t slot;
    // Freed numbers are reused, last one first: with slots 0 to 4 made and 1, then 3 removed, the
    // next Add returns 3.
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& entry = m_slots[slot];
    entry.used = true;
    entry.engineObject = boxed.cls->engineObject;
    entry.id = boxed.id;
    entry.record = recordKey;
    entry.typeId = boxed.cls->typeId;
    // Assignment lets a second userdata of one instance take over the lookup entry.
    if (entry.engineObject)
        m_objects[Key(boxed.id)] = slot;
    else
        m_records[{recordKey, entry.typeId}] = slot;
    ++m_used;
    return slot;
}

void ObjectSlots::Remove(uint32_t slot) {
    if (slot >= m_slots.size() || !m_slots[slot].used) return;
    Slot& entry = m_slots[slot];
    // A newer userdata of the same instance may have taken the lookup entry; leave it to that one.
    if (entry.engineObject) {
        if (auto it = m_objects.find(Key(entry.id)); it != m_objects.end() && it->second == slot) m_objects.erase(it);
    } else if (auto it = m_records.find({entry.record, entry.typeId}); it != m_records.end() && it->second == slot) {
        m_records.erase(it);
    }
    // Resetting clears used, so a second Remove of this slot returns early and cannot put the
    // number on the free list twice.
    entry = Slot{};
    m_free.push_back(slot);
    --m_used;
}

int64_t ObjectSlots::FindObject(engine::ObjectId id) const {
    auto it = m_objects.find(Key(id));
    return it == m_objects.end() ? -1 : it->second;
}

int64_t ObjectSlots::FindRecord(void* record, int typeId) const {
    auto it = m_records.find({record, typeId});
    return it == m_records.end() ? -1 : it->second;
}

// With no current object table, each used engine slot counts as null.
size_t ObjectSlots::NullCount() const {
    auto* table = engine::CurrentObjectTable();
    size_t count = 0;
    for (auto& slot : m_slots)
        if (slot.used && slot.engineObject && !(table && table->Find(slot.id))) ++count;
    return count;
}

}  // namespace kv::script
