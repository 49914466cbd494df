#pragma once
// What the name register holds, as register import asks for it: the record
// that holds a record text, and the first record with a person key. Each
// record costs a slot of eight bytes in each of two tables (the hash of its
// text or key and its number), not the record itself: a record whose hash
// matches is read back and compared, so every answer is exact.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace orbi {

class ImportIndex {
public:
    // Gives the bytes of record n, wherever it stands (the register, or the
    // records not yet written).
    using RecordReader = std::function<std::string_view(long long n)>;
    explicit ImportIndex(RecordReader read);

    // Record n: its text, and its key when no record before it has that key.
    void add(std::string_view record, long long n);
    // The record that holds the text of `record` (its bytes before the line
    // end), 0 when none does.
    long long find_text(std::string_view record) const;
    // The first record with the person key of `record`, 0 when none has it.
    long long find_key(std::string_view record) const;

private:
    struct Slot {
        uint32_t hash;
        uint32_t number;  // 0: a free slot
    };
    struct Table {
        size_t length;  // the bytes compared: the text or the key
        std::vector<Slot> slots;
        size_t used = 0;
    };
    long long find(const Table& table, std::string_view record, uint32_t hash) const;
    void insert(Table& table, uint32_t hash, long long n);

    RecordReader read_;
    Table texts_, keys_;
};

}  // namespace orbi
