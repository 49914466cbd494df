// The register files: any PERSON.TXT is counted, read and searched, and a new
// record goes after every byte that was there, which a reload finds unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "entry/register_records.h"
#include "fuzz_support.h"
#include "platform/files.h"

// Writes the input, less its first byte, as a register file and works on it through RegisterFile:
// counting, reading every record, searching, and appending a record built from the fields of the
// first. The file is then read back twice, as raw bytes to compare with the input and through a
// new RegisterFile to compare the last record. An even first byte picks the person layout and
// file, an odd one the place layout and file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orbi;
    if (size == 0) return 0;
    const bool person = data[0] % 2 == 0;
    const RecordLayout& layout = person ? PERSON_LAYOUT : PLACE_LAYOUT;
    const std::string_view name = person ? PERSON_FILE : PLACE_FILE;
    const std::string before(reinterpret_cast<const char*>(data + 1), size - 1);

    DataDir dir(fuzz::empty_dir());
    std::string error;
    fuzz::require(dir.write_file(name, before, error), "cannot write the fixture");

    // Declared outside the block because the last check builds the expected record from them
    // again. With no record in the file they stay as constructed, and that is what gets appended.
    DataFields fields;
    long long count = 0;
    {
        // This object lives only to the end of the block, so the checks after it open the file
        // afresh.
        RegisterFile file(dir, name, layout.length);
        count = file.count();
        fuzz::require(count == record_count(static_cast<long long>(before.size()), layout.length),
                      "a wrong count");
        // Records are numbered from 1 to count, inclusive.
        for (long long n = 1; n <= count; ++n) {
            const std::string record = file.get(n);
            fuzz::require(int(record.size()) == layout.length, "a record of the wrong length");
            if (n == 1)
                for (const Column& c : layout.columns)
                    if (c.kind == ColumnKind::FIELD) fields[c.field] = record_field(layout, record, c.field);
        }
        // A search text from the file itself is found.
        const std::string text = before.substr(0, std::min<size_t>(before.size(), 5));
        // The text starts at byte 0, so a search from record 1 must stop at record 1. Files
        // shorter than one record are left out.
        if (count > 0 && before.size() >= size_t(layout.length))
            fuzz::require(find_containing(file, 1, text) == 1, "the first record's own text not found");
        const std::string record = build_record(layout, fields);
        fuzz::require(int(record.size()) == layout.length, "a built record of the wrong length");
        fuzz::require(file.append(record, error) > 0, "a new record cannot be written");
    }
    std::string after;
    fuzz::require(dir.read_file(name, after, error), "the register cannot be read back");
    fuzz::require(after.compare(0, before.size(), before) == 0, "a byte already in the file was changed");
    // Holds for a ragged input too: with records of length L and L + 3 bytes before, the file must
    // grow to a multiple of L, at least 2L, with those L + 3 bytes unchanged.
    fuzz::require(after.size() % size_t(layout.length) == 0, "the file does not end on a record");
    RegisterFile reread(dir, name, layout.length);
    const std::string last = reread.get(reread.count());
    fuzz::require(last == build_record(layout, fields), "the new record does not read back");
    return 0;
}
