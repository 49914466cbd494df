/*
 * Lays out the fixed-length records of the two registers and reads, writes and searches the files
 * that hold them. Column tables describe each layout; build_record and record_field follow them,
 * so both agree on every offset. RegisterFile numbers records from 1 and keeps a count that is
 * read again whenever the lock is taken, because another program may have changed the file. Each
 * write takes the lock itself unless the caller already holds it, and then gives back only what it
 * took. The searches read the file block by block through the same class and return a record
 * number, or 0 for none.
 */
#include "entry/register_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/cp866.h"

namespace orbi {

namespace {

constexpr Column field(int f, int offset, int width, bool trimmed = false) {
    return {ColumnKind::FIELD, f, offset, width, trimmed};
}
// Bars and line ends carry the field number -1, which no field has.
constexpr Column bar(int offset) { return {ColumnKind::BAR, -1, offset, 1, false}; }
constexpr Column line_end(int offset) { return {ColumnKind::LINE_END, -1, offset, 2, false}; }

// PERSON.TXT: first name, surname, date, clock time, summer flag, place, zone,
// latitude, longitude, notes; field 10 is not stored.
// clang-format off
constexpr Column PERSON_COLUMNS[] = {
    field(F_FIRST_NAME, 0, 20, true), bar(20),
    field(F_SURNAME, 21, 20, true),   bar(41),
    field(F_DATE, 42, 11),            bar(53),
    field(F_TIME, 54, 7),             bar(61),
    field(F_SUMMER, 62, 1),           bar(63),
    field(F_PLACE, 64, 20, true),     bar(84),
    field(F_ZONE, 85, 8),             bar(93),
    field(F_LAT, 94, 8),              bar(102),
    field(F_LON, 103, 9),             bar(112),
    field(F_NOTES, 113, 26, true),    bar(139),
    line_end(140),
};

// ORT.TXT: the place name (the key), zone, latitude, longitude.
constexpr Column PLACE_COLUMNS[] = {
    field(F_PLACE, 0, 20), bar(20),
    field(F_ZONE, 21, 8),  bar(29),
    field(F_LAT, 30, 8),   bar(38),
    field(F_LON, 39, 9),   bar(48),
    line_end(49),
};
// clang-format on

// The tables must tile their records exactly: checked when compiled.
constexpr bool tiles(std::span<const Column> columns, int length) {
    // Each column must begin where the one before it ended, so a gap or an overlap fails the
    // build. For a place: 20 + 1 + 8 + 1 + 8 + 1 + 9 + 1 + 2 = 51 bytes.
    int at = 0;
    for (const Column& c : columns) {
        if (c.offset != at) return false;
        at += c.width;
    }
    return at == length;
}
static_assert(tiles(PERSON_COLUMNS, PERSON_LENGTH));
static_assert(tiles(PLACE_COLUMNS, PLACE_LENGTH));
// A person's key is the first 41 bytes: first name, bar and surname, each name with its padding.
static_assert(PERSON_COLUMNS[3].offset == PERSON_KEY_LENGTH);
static_assert(PLACE_COLUMNS[1].offset == PLACE_KEY_LENGTH);
// A place's value runs from the bar after the name to just before the line end, 49 - 20 = 29
// bytes.
static_assert(PLACE_COLUMNS[8].offset - PLACE_COLUMNS[1].offset == PLACE_VALUE_LENGTH);

}  // namespace

const RecordLayout PERSON_LAYOUT{PERSON_LENGTH, PERSON_COLUMNS};
const RecordLayout PLACE_LAYOUT{PLACE_LENGTH, PLACE_COLUMNS};

const Column* field_column(const RecordLayout& layout, int f) {
    for (const Column& c : layout.columns)
        if (c.kind == ColumnKind::FIELD && c.field == f) return &c;
    return nullptr;
}

std::string build_record(const RecordLayout& layout, const DataFields& fields) {
    std::string record;
    record.reserve(size_t(layout.length));
    for (const Column& c : layout.columns) {
        switch (c.kind) {
            case ColumnKind::FIELD: {
                // A longer text is cut without notice and a shorter one padded with blanks, so
                // that every record keeps the exact length and later columns do not shift.
                std::string text = fields[c.field].substr(0, size_t(c.width));
                text.resize(size_t(c.width), ' ');
                record += text;
                break;
            }
            case ColumnKind::BAR:
                record += BAR;
                break;
            case ColumnKind::LINE_END:
                record += LINE_END;
                break;
        }
    }
    return record;
}

std::string record_field(const RecordLayout& layout, std::string_view record, int f) {
    const Column* c = field_column(layout, f);
    // A record too short to reach the column gives an empty text; a column it reaches in part
    // gives the bytes there are.
    if (!c || size_t(c->offset) >= record.size()) return {};
    std::string text(record.substr(size_t(c->offset), size_t(c->width)));
    if (c->trimmed) {
        // A field of blanks alone has no last non-blank character and becomes empty. Fields not
        // marked as trimmed keep their padding.
        size_t end = text.find_last_not_of(' ');
        text.erase(end == std::string::npos ? 0 : end + 1);
    }
    return text;
}

long long record_count(long long byte_length, int record_length) {
    if (byte_length <= 0 || record_length <= 0) return 0;
    long long whole = byte_length / record_length;
    long long twice_rest = 2 * (byte_length % record_length);
    // Rounds to the nearest whole number, a tie going to the even one, so a partial record at the
    // end may be counted. With 51-byte records 127 bytes count as 2 and 128 as 3; with 142-byte
    // records both 213 and 355 bytes are ties and give 2.
    if (twice_rest > record_length || (twice_rest == record_length && whole % 2 == 1)) ++whole;
    return whole;
}

RegisterFile::RegisterFile(DataDir& dir, std::string_view name, int record_length)
    : file_(dir, std::string(name), record_length), name_(name) {
    open_ = file_.open(open_error_);
    if (open_) count_ = record_count(file_.byte_length(), record_length);
}

std::string RegisterFile::get(long long n) const {
    // A register that did not open reads as zero bytes of the right length, so callers can take
    // fields from the result as usual.
    if (!open_) return std::string(size_t(file_.record_length()), '\0');
    return file_.get(n);
}

std::string RegisterFile::get_records(long long first, long long count) const {
    std::string records;
    read_records(first, count, records);
    return records;
}

void RegisterFile::read_records(long long first, long long count, std::string& into) const {
    if (open_) return file_.read_records(first, count, into);
    // A negative count is taken as 0; converted to size_t it would ask for an enormous string.
    into.assign(size_t(std::max(count, 0LL)) * size_t(file_.record_length()), '\0');
}

namespace {
// One value for all registers of the process, read at each attempt to lock.
double g_lock_wait = REGISTER_LOCK_WAIT;
}  // namespace

double register_lock_wait() { return g_lock_wait; }
void set_register_lock_wait(double seconds) { g_lock_wait = seconds; }

bool RegisterFile::hold(std::string& error) {
    busy_ = false;
    if (!open_) {
        error = open_error_;
        return false;
    }
    // Holding is not counted: a second hold succeeds at once, and a single release ends both.
    if (held_) return true;
    if (!file_.lock(register_lock_wait())) {
        busy_ = true;
        char wait[16];
        std::snprintf(wait, sizeof wait, "%g", register_lock_wait());
        error = name_ + " is being written by another program (not free within " + wait + " s)";
        return false;
    }
    held_ = true;
    // Records may have been added between opening and locking, so the earlier count can be out of
    // date.
    count_ = record_count(file_.byte_length(), file_.record_length());
    return true;
}

bool RegisterFile::hold_if_free() {
    busy_ = false;
    if (!open_) return false;
    if (held_) return true;
    // A lock held elsewhere is an ordinary outcome here: there is no wait, no error text, and
    // busy_ stays false.
    if (!file_.lock(0)) return false;
    held_ = true;
    count_ = record_count(file_.byte_length(), file_.record_length());
    return true;
}

void RegisterFile::release() {
    if (held_) file_.unlock();
    held_ = false;
}

bool RegisterFile::lock_for_write(bool& taken_here, std::string& error) {
    // Must be noted before hold sets held_; afterwards the caller could not tell its own lock from
    // one that was already there, and would release the wrong one.
    taken_here = !held_;
    return held_ || hold(error);
}

bool RegisterFile::put(long long n, std::string_view record, std::string& error) {
    bool taken_here = false;
    if (!lock_for_write(taken_here, error)) return false;
    const bool written = file_.put(n, record, error);
    // Overwriting an existing record leaves the count alone; writing past the end raises it to n.
    if (written) count_ = std::max(count_, n);
    if (taken_here) release();
    return written;
}

long long RegisterFile::append(std::string_view record, std::string& error) {
    // Cut or filled with zero bytes to one whole record, because append_records drops an
    // incomplete one.
    std::string whole(record.substr(0, size_t(file_.record_length())));
    whole.resize(size_t(file_.record_length()), '\0');
    return append_records(whole, error);
}

// Returns the number of the first record added, or 0 on failure. The records come as one run of
// bytes, and bytes beyond the last whole record are not written.
long long RegisterFile::append_records(std::string_view records, std::string& error) {
    filled_partial_ = false;
    bool taken_here = false;
    if (!lock_for_write(taken_here, error)) return 0;
    // Under the lock the file's length is the one the records go after.
    const bool partial = ends_in_partial();
    const long long length = file_.record_length();
    const long long added = (long long)records.size() / length;
    // The partial record keeps its bytes and gets blanks and the line end.
    std::string fill(size_t(length), ' ');
    // The test keeps the unsigned position from wrapping for a record shorter than the line end.
    if (fill.size() >= LINE_END.size())
        fill.replace(fill.size() - LINE_END.size(), LINE_END.size(), LINE_END);
    long long n = 0;
    if (file_.complete_last(fill, error)) {
        // The length is now a multiple of the record length, so the division is exact: a file of
        // 128 bytes with 51-byte records is first filled to 153, and the new records start at 153
        // / 51 + 1 = 4.
        n = file_.byte_length() / length + 1;
        if (file_.put_records(n, records.substr(0, size_t(added * length)), error)) {
            count_ = n + added - 1;
            filled_partial_ = partial;
        } else {
            n = 0;
        }
    }
    if (taken_here) release();
    return n;
}

bool RegisterFile::cut_partial(std::string& error) {
    bool taken_here = false;
    if (!lock_for_write(taken_here, error)) return false;
    // A file without a partial record counts as cut and is not touched.
    const bool cut = !ends_in_partial() || file_.cut_to(whole_count(), error);
    // The count is set anew because record_count may have included a partial record longer than
    // half.
    if (cut) count_ = whole_count();
    if (taken_here) release();
    return cut;
}

namespace {

// Each block of records in turn, from record `from` to the count, until `scan`
// (given the block and the number of its first record) finds a record; 0 when
// it finds none.
template <typename Scan>
long long scan_blocks(const RegisterFile& file, long long from, Scan scan) {
    std::string block;
    // Start values below 1 are raised to the first record. The one buffer is used again for each
    // block, so `scan` must not keep its view.
    for (long long first = std::max(from, 1LL); first <= file.count(); first += REGISTER_SEARCH_BLOCK) {
        const long long count = std::min(REGISTER_SEARCH_BLOCK, file.count() - first + 1);
        file.read_records(first, count, block);
        if (const long long n = scan(std::string_view(block), first)) return n;
    }
    return 0;
}

// Each byte folded as fold_case folds it.
const std::array<uint8_t, 256>& folded_bytes() {
    // Built once at first use; a lookup per byte spares the searches a fold_case call and a string
    // for every comparison.
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[size_t(b)] = uint8_t(fold_case(std::string(1, char(b)))[0]);
        return t;
    }();
    return table;
}

// The place in `wanted` of the letter to scan the records for: the one whose
// forms are rarest in `sample`, so that a letter every record has costs no
// comparisons.
size_t rarest_letter(std::string_view sample, std::string_view wanted, const std::array<uint8_t, 256>& fold) {
    // `wanted` must be folded already and not empty. Upper and lower case count together, and of
    // equally rare letters the earliest is taken.
    std::array<size_t, 256> seen{};  // by folded byte
    for (char c : sample) ++seen[fold[uint8_t(c)]];
    size_t rarest = 0;
    for (size_t i = 1; i < wanted.size(); ++i)
        if (seen[uint8_t(wanted[i])] < seen[uint8_t(wanted[rarest])]) rarest = i;
    return rarest;
}

}  // namespace

long long find_containing(const RegisterFile& file, long long from, std::string_view text) {
    const std::string wanted = fold_case(text);
    const size_t length = size_t(file.record_length());
    // An empty text is contained in every record, so the first one from `from` on is the answer,
    // if it exists.
    if (wanted.empty()) return std::max(from, 1LL) <= file.count() ? std::max(from, 1LL) : 0;
    if (wanted.size() > length) return 0;
    const std::array<uint8_t, 256>& fold = folded_bytes();
    auto matches_at = [&](std::string_view block, size_t p) {
        // With 51-byte records, three letters starting at byte 49 would need 52 and are refused.
        // As blocks hold whole records, the same test keeps the comparison inside the block.
        if (p % length + wanted.size() > length) return false;  // runs into the next record
        for (size_t i = 0; i < wanted.size(); ++i)
            if (fold[uint8_t(block[p + i])] != uint8_t(wanted[i])) return false;
        return true;
    };
    // The letter at `anchor` is chosen from the first block; the block is
    // scanned for the bytes it may stand as and only there compared letter by letter.
    constexpr size_t SAMPLE_BYTES = 16384;
    // The length of `wanted` is no valid place in it and marks the anchor as not chosen; the
    // choice made in the first block then serves all later ones.
    size_t anchor = wanted.size();
    std::string starts;
    return scan_blocks(file, from, [&](std::string_view block, long long first) -> long long {
        if (anchor == wanted.size()) {
            anchor = rarest_letter(block.substr(0, SAMPLE_BYTES), wanted, fold);
            for (int b = 0; b < 256; ++b)
                if (fold[size_t(b)] == uint8_t(wanted[anchor])) starts.push_back(char(b));
        }
        // The next place of each start byte in the block.
        std::vector<size_t> next(starts.size());
        // No match can have its anchor letter earlier than this, and p - anchor below can never
        // fall under zero.
        for (size_t k = 0; k < starts.size(); ++k) next[k] = block.find(starts[k], anchor);
        for (;;) {
            // Taking the smallest place first makes the first match the one in the lowest record.
            const size_t p = *std::min_element(next.begin(), next.end());
            if (p == std::string_view::npos) return 0;
            // With an anchor of 2 and a hit at byte 105, the match starts at 103 and 103 / 51 = 2,
            // so it lies in the block's third record, first + 2.
            if (matches_at(block, p - anchor)) return first + (long long)((p - anchor) / length);
            // The start bytes all differ, so just the one found at p moves on; the others keep
            // their places and are not searched again.
            for (size_t k = 0; k < starts.size(); ++k)
                if (next[k] == p) next[k] = block.find(starts[k], p + 1);
        }
    });
}

// Bytes are compared exactly, without folding case. A key shorter than the stored one matches any
// record that begins with it, so a whole name must come with its padding.
long long find_key(const RegisterFile& file, std::string_view key) {
    const size_t length = size_t(file.record_length());
    return scan_blocks(file, 1, [&](std::string_view block, long long first) -> long long {
        for (size_t k = 0; k * length < block.size(); ++k)
            if (block.substr(k * length, length).substr(0, key.size()) == key) return first + (long long)k;
        return 0;
    });
}

}  // namespace orbi
