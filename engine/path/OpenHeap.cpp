#include "path/OpenHeap.h"

namespace tq {

namespace {

const int FIRST_SLOT_BITS = 4;

} // namespace

// Every slot in use belongs to an entry, so emptying the entries' slots empties the table.
void OpenHeap::clear() {
  for (const Entry &entry : entries)
    slots[entry.slot].cell = -1;
  entries.clear();
  next_order = 0;
}

void OpenHeap::growSlots() {
  std::vector<Slot> smaller(slots.empty() ? std::size_t{1} << FIRST_SLOT_BITS : slots.size() * 2,
                            Slot{-1, 0, 0});
  slots.swap(smaller);
  slot_bits = slot_bits == 0 ? FIRST_SLOT_BITS : slot_bits + 1;
  for (int index = 0; index < static_cast<int>(entries.size()); index++) {
    const Slot &old = smaller[entries[index].slot];
    entries[index].slot = addSlot(old.cell, index, old.g);
  }
}

} // namespace tq
