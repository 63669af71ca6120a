#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::engine {

/// Identifies an engine-owned object: a slot of the object table and the generation that lived there. A slot is
/// reused with a new generation, so an old id never finds the new object.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 is never handed out
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

/// Base of everything the engine owns and others hold by Ref: scene objects and components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return m_id; }
    /// The name scripts and logs see; a component answers with its scene object's name.
    virtual const std::string& name() const = 0;
    /// True once Destroy was asked for; the object stays reachable until the end of the frame.
    bool IsDestroying() const { return m_destroying; }

protected:
    void MarkDestroying() { m_destroying = true; }

private:
    ObjectId m_id;
    bool m_destroying = false;
};

/// The slots of every live object. Only the running engine has one; Ref resolves through it.
class ObjectTable {
public:
    ObjectId Add(Object* object);
    void Remove(ObjectId id);
    Object* Find(ObjectId id) const {
        if (id.slot >= m_slots.size()) return nullptr;
        const Slot& slot = m_slots[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// The number of live objects.
    size_t size() const { return m_slots.size() - m_free.size(); }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

/// The object table of the running engine; the engine sets it while it lives.
ObjectTable* CurrentObjectTable();
void SetCurrentObjectTable(ObjectTable* table);

}  // namespace kv::engine
