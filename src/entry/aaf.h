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
    int line = 0;  // the line of its "#A93:" (of the first stray line for text before any record)
    std::optional<AafChunk> a93, b93, com;
    std::string fault;  // a line that is not a chunk, or text before the first record
};

class AafReader {
public:
    explicit AafReader(std::istream& in) : in_(in) {}
    // The next record; false when the input is used up.
    bool next(AafRecord& record);

private:
    bool read_line(std::string& line);

    std::istream& in_;
    int line_ = 0;
    std::optional<AafChunk> pending_;  // the "#A93:" that begins the next record
    bool at_end_ = false;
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
