#pragma once
// The exchange format of birth data between astrology programs: a file of
// records, each a "#A93:" chunk (the data as a person gives them: names, kind,
// date, clock time, place, country) and the chunks after it up to the next one
// ("#B93:" the data as a program needs them: Julian day, latitude, longitude,
// zone, summer time; "#COM:" a comment; others are skipped). Read from a
// stream a record at a time, and written from the name register's data sets.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "entry/register_records.h"
#include "entry/text_encoding.h"

namespace orbi {

// One chunk: the text after its colon (continuation lines joined with a blank)
// and the line it starts on.
struct AafChunk {
    std::string text;
    int line = 0;
};

// One record as it stands in the file, before its fields are read.
struct AafRecord {
    int line = 0;  // the line of its "#A93:"
    std::optional<AafChunk> a93, b93, com, znam;
    std::string fault;  // a line within the record that is not a chunk
};

// Lines before the first "#A93:" (a heading, free text) and lines beginning
// "#:" are comments: skipped, and no record.
class AafReader {
public:
    // lines_before: lines of the file already read from the stream (blank ones).
    explicit AafReader(std::istream& in, int lines_before = 0) : in_(in), line_(lines_before) {}
    // The next record; false when the input is used up.
    bool next(AafRecord& record);
    // Whether any line but blank ones has been read (a comment counts).
    bool read_text() const { return read_text_; }

private:
    bool read_line(std::string& line);

    std::istream& in_;
    int line_ = 0;
    std::optional<AafChunk> pending_;  // the "#A93:" that begins the next record
    bool at_end_ = false;
    bool first_line_ = true;
    bool read_text_ = false;
    bool in_records_ = false;  // the first "#A93:" has been read
};

// A record read for the register: its fields in their stored forms (CP866),
// what was cut or changed on the way, or why it cannot be taken.
struct ImportedRecord {
    DataFields fields;
    std::vector<std::string> notes;
    std::string refusal;  // empty when the record is taken
};

// Fields 0-9 from a record of a file in the encoding.
ImportedRecord fields_from_aaf(const AafRecord& record, TextEncoding encoding);

// The text of a data set: "#A93:" and "#B93:" lines, and "#COM:" with its notes.
// Fields that cannot be read are written as "*", characters the encoding
// lacks as "?"; `notes` says which.
std::string aaf_text(const DataFields& fields, TextEncoding encoding, std::vector<std::string>& notes);

// Names, place and notes cut to the widths of their record columns (a note
// for each cut), shared by every way into the register.
void cut_to_columns(DataFields& fields, std::vector<std::string>& notes);

}  // namespace orbi
