/*
 * Finds records by two hash tables with linear probing, one over the whole text and one over the
 * key at its start. add enters each record in the first table, but in the second only when its key
 * is new. Lookups fetch candidates through read_, so a record must be readable by its number as
 * soon as it has been added.
 */
#include "commands/import_index.h"

#include <string>

#include "entry/register_records.h"

namespace orbi {
namespace {

uint32_t hash_of(std::string_view bytes) {
    const size_t h = std::hash<std::string_view>{}(bytes);
    // Folds the upper half in, so that all bits of a 64-bit hash count.
    return uint32_t(h ^ (h >> 32));
}

}  // namespace

ImportIndex::ImportIndex(RecordReader read)
    : read_(std::move(read)),
      texts_{size_t(PERSON_TEXT_LENGTH), {}, 0},
      keys_{size_t(PERSON_KEY_LENGTH), {}, 0} {}

long long ImportIndex::find(const Table& table, std::string_view record, uint32_t hash) const {
    if (table.slots.empty()) return 0;
    const std::string_view wanted = record.substr(0, table.length);
    for (size_t i = hash % table.slots.size();; i = (i + 1) % table.slots.size()) {
        const Slot& slot = table.slots[i];
        // A free slot ends the search: entries are never removed, and insert keeps a quarter of
        // the slots free, so the loop ends.
        if (slot.number == 0) return 0;
        // The stored hash is compared first, which spares most reads.
        if (slot.hash == hash && read_(slot.number).substr(0, table.length) == wanted) return slot.number;
    }
}

void ImportIndex::insert(Table& table, uint32_t hash, long long n) {
    // At most three slots in four taken; a full table grows by half, so that
    // the old and the new one together stay small.
    if (4 * (table.used + 1) > 3 * table.slots.size()) {
        std::vector<Slot> old = std::move(table.slots);
        // 1024 slots hold 768 entries; the 769th makes the table grow to 1536. Entries are placed
        // again by their stored hash, without reading records.
        table.slots.assign(old.empty() ? 1024 : old.size() + old.size() / 2, Slot{0, 0});
        for (const Slot& slot : old)
            if (slot.number != 0)
                for (size_t i = slot.hash % table.slots.size();; i = (i + 1) % table.slots.size())
                    if (table.slots[i].number == 0) {
                        table.slots[i] = slot;
                        break;
                    }
    }
    for (size_t i = hash % table.slots.size();; i = (i + 1) % table.slots.size())
        if (table.slots[i].number == 0) {
            // Number 0 marks a free slot, so n must start at 1 and fit in 32 bits.
            table.slots[i] = Slot{hash, uint32_t(n)};
            ++table.used;
            return;
        }
}

void ImportIndex::add(std::string_view record, long long n) {
    insert(texts_, hash_of(record.substr(0, texts_.length)), n);
    const uint32_t key = hash_of(record.substr(0, keys_.length));
    if (find(keys_, record, key) == 0) insert(keys_, key, n);
}

long long ImportIndex::find_text(std::string_view record) const {
    return find(texts_, record, hash_of(record.substr(0, texts_.length)));
}

long long ImportIndex::find_key(std::string_view record) const {
    return find(keys_, record, hash_of(record.substr(0, keys_.length)));
}

}  // namespace orbi
