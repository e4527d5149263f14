/*
 * Gives each engine object a numbered slot on construction and takes it back on destruction. The
 * table is shared by the whole process, and freed slots are reused last in, first out. An id
 * resolves only while its generation matches that of its slot.
 */
#include "platform/engine/objects/Handle.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
  EngineObject* object = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays unused so that a zero id is never live
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

EngineObject::EngineObject() {
  SlotTable& table = Table();
  std::uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back({});
  }
  // Taken only after the table has grown, since push_back may move the slots.
  Slot& slot = table.slots[index];
  slot.object = this;
  id_ = {index, slot.generation};
  ++table.live;
}

EngineObject::~EngineObject() {
  SlotTable& table = Table();
  Slot& slot = table.slots[id_.index];
  slot.object = nullptr;
  // generation 0 is the null id; skip it when the counter wraps
  if (++slot.generation == 0) slot.generation = 1;
  table.freeSlots.push_back(id_.index);
  --table.live;
}

EngineObject* ResolveObject(ObjectId id) {
  if (id.IsNull()) return nullptr;
  const SlotTable& table = Table();
  if (id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  // After slot 5 goes from generation 1 to 2, the old id {5, 1} fails here even if a new object
  // occupies the slot.
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t LiveObjectCount() { return Table().live; }

}  // namespace engine
