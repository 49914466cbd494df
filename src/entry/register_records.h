#pragma once
// Record layouts of the two registers, PERSON.TXT and ORT.TXT, and the file
// they live in. Both are random-access files of fixed-length records that are
// also text lines: fields at fixed columns, "│" (byte 179) between them and
// CR LF at the end. Each layout is written once, as a table, and building a
// record and taking one apart both go through that table.
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "state/chart_state.h"

namespace orbi {

// The separator between the fields of a record: "│", CP866 byte 179.
constexpr char BAR = '\xB3';
constexpr std::string_view LINE_END = "\r\n";

// One column of a record: a data-set field, a separator or the line end.
enum class ColumnKind { FIELD, BAR, LINE_END };

struct Column {
    ColumnKind kind;
    int field;     // data_text field for a FIELD column, -1 otherwise
    int offset;    // from 0
    int width;     // bytes
    bool trimmed;  // trailing blanks are dropped when the field is loaded
};

struct RecordLayout {
    int length;  // whole record, line end included
    std::span<const Column> columns;
};

// PERSON.TXT: 142-byte records.
constexpr int PERSON_LENGTH = 142;
constexpr int PERSON_TEXT_LENGTH = 140;  // the record text before the line end
constexpr int PERSON_KEY_LENGTH = 41;    // both names and the bar between them
extern const RecordLayout PERSON_LAYOUT;
constexpr std::string_view PERSON_FILE = "PERSON.TXT";

// ORT.TXT: 51-byte records; the place name is the key, the rest follows it.
constexpr int PLACE_LENGTH = 51;
constexpr int PLACE_KEY_LENGTH = 20;
constexpr int PLACE_VALUE_LENGTH = 29;  // "│" zone "│" latitude "│" longitude "│"
extern const RecordLayout PLACE_LAYOUT;
constexpr std::string_view PLACE_FILE = "ORT.TXT";

using DataFields = std::string[DATA_FIELDS];

// The column of `field` in the layout (nullptr when the layout has none).
const Column* field_column(const RecordLayout& layout, int field);

// A whole record built from a data set: every field padded with blanks to its
// width (or cut to it), the bars and the line end in their places, so that the
// record always has the layout's length and every field its columns.
std::string build_record(const RecordLayout& layout, const DataFields& fields);

// The text of `field` as it stands in the record (trailing blanks dropped for
// the trimmed fields).
std::string record_field(const RecordLayout& layout, std::string_view record, int field);

// Number of records in a file of `byte_length` bytes: the length divided by the
// record length, to the nearest whole number, exactly half going to the even one.
long long record_count(long long byte_length, int record_length);

// How long a writer of a register waits while another program writes it.
constexpr double REGISTER_LOCK_WAIT = 3.0;
// The wait in force: REGISTER_LOCK_WAIT; tests of many writers at once on a
// loaded machine lengthen it (the writers stay the same).
double register_lock_wait();
void set_register_lock_wait(double seconds);

// A register file, opened for one operation and closed when it goes away.
// A file that cannot be opened counts as empty, and writing to it fails; a
// file that may be read but not written shows its records, and every write
// to it fails. Every write takes the file's write lock, so that two programs
// writing one register never write over each other; readers take none.
class RegisterFile {
public:
    RegisterFile(DataDir& dir, std::string_view name, int record_length);
    long long count() const { return count_; }
    int record_length() const { return file_.record_length(); }
    // The records that stand whole in the file (a cut last one left out).
    long long whole_count() const { return open_ ? file_.byte_length() / file_.record_length() : 0; }
    bool is_open() const { return open_; }
    bool read_only() const { return file_.read_only(); }
    // True when the file does not end on a record boundary (a file cut short).
    bool ends_in_partial() const { return file_.byte_length() % file_.record_length() != 0; }
    // Record n (from 1), exactly the record length (zero bytes past the end).
    std::string get(long long n) const;
    // Records first .. first + count - 1 in one read, as get gives each.
    std::string get_records(long long first, long long count) const;
    void read_records(long long first, long long count, std::string& into) const;
    // Writes record n whole; on success the count grows when n lies beyond it.
    bool put(long long n, std::string_view record, std::string& error);
    // Writes a new record after every byte of the file: a partial last record
    // is first filled up to its full length (from `record`'s own line end), so
    // that nothing already in the file is overwritten. Returns the number of
    // the new record, 0 when the write failed (the file then keeps its bytes).
    long long append(std::string_view record, std::string& error);
    // The same for whole records in one write (a cut one at the end is left
    // out): the number of the first, 0 when the write failed, and then none
    // of them is in the file.
    long long append_records(std::string_view records, std::string& error);
    // True when the last append found the file ending in a partial record
    // and filled it (seen under the lock: another program's write in
    // progress is never taken for one).
    bool filled_partial() const { return filled_partial_; }
    // Cuts a partial last record away: the file ends after its last whole one.
    bool cut_partial(std::string& error);

    // Takes the write lock for a run of reads and writes that must see no
    // other writer (an import, from reading the register to its last record),
    // until release() or the end of the file; each write above otherwise
    // takes it for itself. False, with a message, when another program holds
    // it for register_lock_wait() seconds (busy() is then true).
    // The count is then read again: another program may have added records
    // since the file was opened.
    bool hold(std::string& error);
    // The same when the lock is free now, without waiting (false otherwise,
    // busy() not set), so that a dialog can say that it waits.
    bool hold_if_free();
    void release();
    // The last write or hold failed because another program held the lock.
    bool busy() const { return busy_; }

private:
    // True when the lock is held, by the caller or now for this one write (taken_here).
    bool lock_for_write(bool& taken_here, std::string& error);

    RecordFile file_;
    std::string name_;
    bool open_ = false;
    bool held_ = false;
    bool busy_ = false;
    bool filled_partial_ = false;
    long long count_ = 0;
    std::string open_error_;
};

// The searches read the records this many at a time.
constexpr long long REGISTER_SEARCH_BLOCK = 2048;

// The search of the browser: the first record from `from` to the count that
// contains `text` anywhere, Latin and Cyrillic letters compared without case
// (0 when none does).
long long find_containing(const RegisterFile& file, long long from, std::string_view text);

// The first record whose first key_length bytes equal `key` (0 when none does).
long long find_key(const RegisterFile& file, std::string_view key);

}  // namespace orbi
