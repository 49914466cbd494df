#include "commands/register_commands.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "commands/batch.h"
#include "commands/command_line.h"
#include "commands/import_index.h"
#include "entry/aaf.h"
#include "entry/register_json.h"
#include "entry/register_records.h"
#include "platform/files.h"
#include "platform/quoted_text.h"
#include "platform/stop_signals.h"

namespace orbi {

namespace {

TextEncoding encoding_named(const std::string& name) {
    const std::optional<TextEncoding> e = text_encoding_of(name);
    if (!e) throw UsageError{"--encoding: " + quoted_data(name) + " is not utf-8, cp1251, cp866 or latin1"};
    return *e;
}

void fields_of(std::string_view record, DataFields& f) {
    for (const Column& c : PERSON_LAYOUT.columns)
        if (c.kind == ColumnKind::FIELD) f[c.field] = record_field(PERSON_LAYOUT, record, c.field);
}

// True when the exchange text of a record in `encoding` writes "?" for a
// character of its names, place or notes that the encoding lacks.
bool loses_characters(const DataFields& fields, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Cp866) return false;
    for (int f : {F_SURNAME, F_FIRST_NAME, F_PLACE, F_NOTES}) {
        int lacking = 0;
        encode_text(fields[f], encoding, lacking);
        if (lacking > 0) return true;
    }
    return false;
}

// Where the export goes: standard output as it is made, or a file (OUT)
// written to a temporary file beside it and put in place when complete.
class ExportOutput {
public:
    ExportOutput(std::ostream& out, const std::optional<std::string>& target) : out_(out) {
        if (!target || *target == "-") return;
        const std::filesystem::path path(*target);
        dir_.emplace(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
        file_.emplace(*dir_, path.filename().string());
        std::string error;
        if (!file_->open(error)) throw UsageError{error};
    }
    bool to_file() const { return file_.has_value(); }
    void write(std::string_view text) {
        std::string error;
        if (file_ && !file_->write(text, error)) throw UsageError{error};
        if (!file_) {
            out_.write(text.data(), std::streamsize(text.size()));
            if (!out_) throw UsageError{"cannot write to standard output"};
        }
    }
    void finish() {
        std::string error;
        if (file_ && !file_->commit(error)) throw UsageError{error};
        if (!file_) {
            out_.flush();
            if (!out_) throw UsageError{"cannot write to standard output"};
        }
    }

private:
    std::ostream& out_;
    std::optional<DataDir> dir_;
    std::optional<FileReplacement> file_;
};

int export_command(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Every record of the name register PERSON.TXT as an exchange file (AAF) or as JSON lines.",
                 "orbimeter register export"};
    std::string dir = ".", format = "aaf", encoding_name = "utf-8";
    std::optional<std::string> target;
    app.add_option("--dir", dir, "data directory holding PERSON.TXT (default: the current directory)");
    app.add_option("--format", format, "aaf (default) or jsonl");
    app.add_option("--encoding", encoding_name, "of the AAF text: utf-8 (default), cp1251, cp866 or latin1");
    app.add_option("OUT", target,
                   "file to write (default: standard output); never PERSON.TXT, ORT.TXT, KONFIGP.DAT or "
                   "KONFIG.DAT of --dir");
    if (!parse_command_options(app, args, 2, out)) return 0;
    if (format != "aaf" && format != "jsonl")
        throw UsageError{"--format: " + quoted_data(format) + " is not aaf or jsonl"};
    const TextEncoding encoding = encoding_named(encoding_name);
    if (format == "jsonl" && encoding != TextEncoding::Utf8)
        throw UsageError{"--encoding: JSON lines are always utf-8"};

    if (!std::filesystem::is_directory(dir))
        throw UsageError{"--dir: " + escaped_text(dir) + " is not a directory"};
    DataDir data(dir);
    if (target) {
        const std::string refusal = own_file_refusal(dir, *target);
        if (!refusal.empty()) throw UsageError{refusal};
    }
    // No register is not an empty one: nothing is written, not even an empty OUT.
    if (!data.exists(PERSON_FILE))
        throw UsageError{escaped_text(data.path(PERSON_FILE).string()) +
                         " does not exist: there is no register to export"};
    const std::string me = "orbimeter register export: ";
    // A signal to end stops the export between two blocks; a file is then
    // left as it was.
    StopSignals stop;
    ExportOutput output(out, target);
    bool lost = false;
    {
        RegisterFile file(data, PERSON_FILE, PERSON_LENGTH);
        if (!file.is_open()) throw UsageError{"cannot open " + escaped_text(data.path(PERSON_FILE).string())};
        const long long whole = file.whole_count();
        if (file.ends_in_partial())
            err << me << PERSON_FILE << " ends in a partial record after record " << whole << ": the "
                << whole << " whole records are exported\n";
        // Read and written a block at a time: memory stays that of one block.
        std::string block, text, report;
        std::vector<std::string> notes;
        for (long long first = 1; first <= whole && stop.caught() == 0; first += REGISTER_SEARCH_BLOCK) {
            const long long count = std::min(REGISTER_SEARCH_BLOCK, whole - first + 1);
            file.read_records(first, count, block);
            text.clear();
            report.clear();
            for (long long k = 0; k < count; ++k) {
                DataFields fields;
                fields_of(std::string_view(block).substr(size_t(k) * PERSON_LENGTH, PERSON_LENGTH), fields);
                notes.clear();
                if (format == "aaf") {
                    text += aaf_text(fields, encoding, notes);
                    lost = lost || loses_characters(fields, encoding);
                } else {
                    text += record_json(fields).dump();
                    text += '\n';
                }
                for (const std::string& note : notes)
                    report += me + "record " + std::to_string(first + k) + ": " + note + '\n';
            }
            err << report;
            output.write(text);
        }
    }
    if (stop.caught() != 0) {
        err << me << "stopped by " << stop_signal_name(stop.caught())
            << (output.to_file() ? ": the output file is not written\n" : "\n");
        return stop.exit_status();
    }
    output.finish();
    // Written, but not all of it as it stands in the register.
    if (lost) {
        err << me << "characters the encoding lacks are written as ?: use --encoding utf-8 to keep them\n";
        return 2;
    }
    return 0;
}

// The records of the input, one at a time, from either form.
class ImportSource {
public:
    // JSON lines begin with "{"; everything else is read as the exchange format.
    ImportSource(std::istream& in, TextEncoding encoding)
        : in_(in),
          line_(skip_blank_lines(in)),
          aaf_(in, line_),
          encoding_(encoding),
          json_(in.peek() == '{') {}
    // The next record and the line it starts on; false at the end.
    bool next(ImportedRecord& record, int& line) {
        if (!json_) {
            AafRecord r;
            if (!aaf_.next(r)) return false;
            line = r.line;
            record = fields_from_aaf(r, encoding_);
            return true;
        }
        std::string text;
        while (std::getline(in_, text)) {
            ++line_;
            if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
            line = line_;
            const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                record = ImportedRecord{};
                record.refusal = "not a JSON object";
                return true;
            }
            record = fields_from_json(j);
            return true;
        }
        return false;
    }

private:
    // Reads a byte order mark and the white space before the first text; the
    // number of whole lines it takes, so that the lines reported are the file's.
    static int skip_blank_lines(std::istream& in) {
        // The bytes of a mark are taken one by one: a line that merely begins
        // with 0xEF lies before any record, a comment.
        for (const int b : {0xEF, 0xBB, 0xBF}) {
            if (in.peek() != b) break;
            in.get();
        }
        int lines = 0;
        for (int c = in.peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = in.peek()) {
            if (c == '\n') ++lines;
            in.get();
        }
        return lines;
    }

    std::istream& in_;
    int line_;  // lines of JSON read
    AafReader aaf_;
    TextEncoding encoding_;
    bool json_;
};

// New records are written this many at a time.
constexpr size_t IMPORT_BATCH = 512;

// What the import has done so far, as its last line reports it.
struct ImportTally {
    long long read = 0, added = 0, skipped = 0, refused = 0;
};

// The new records not yet written, in one piece, and the report of the
// records read since the last write. The report is shown as the records are
// written, so that it reads as if each had been written in turn: a write that
// fails is taken back whole and done again a record at a time, which finds
// the record that cannot be written; its report and the tally end there.
class ImportBatch {
public:
    // reg is null for a dry run, which writes to the register nothing: its
    // records go to `aside`, to be compared with the ones after them. `first`
    // is the number the first new record gets.
    ImportBatch(RegisterFile* reg, SetAsideFile* aside, long long first, std::ostream& err,
                const std::string& me)
        : reg_(reg), aside_(aside), first_(first), err_(err), me_(me) {}

    void report(const std::string& text) { report_ += text; }
    void add(const std::string& record, int line, const ImportTally& before) {
        records_ += record;
        waiting_.push_back({line, report_.size(), before});
    }
    bool full() const { return waiting_.size() >= IMPORT_BATCH; }
    // True when record n is one of the waiting records; record(n) is its bytes.
    bool holds(long long n) const { return n >= first_ && n < first_ + (long long)waiting_.size(); }
    std::string_view record(long long n) const {
        return std::string_view(records_).substr(size_t(n - first_) * PERSON_LENGTH, PERSON_LENGTH);
    }

    // Writes the waiting records and shows the report; false when a record
    // could not be written (the tally is then the one at that record).
    bool write(ImportTally& tally) {
        bool written = true;
        if (reg_ != nullptr && !waiting_.empty()) written = write_records(tally);
        if (aside_ != nullptr && !aside_->append(records_)) {
            err_ << me_ << "the records of the dry run cannot be set aside in a temporary file\n";
            written = false;
        }
        if (written) err_ << report_;
        first_ += (long long)waiting_.size();
        records_.clear();
        report_.clear();
        waiting_.clear();
        return written;
    }

private:
    struct Waiting {
        int line;
        size_t report_end;   // the report up to and including this record's
        ImportTally before;  // the tally as the record was read, itself not added
    };

    // True when every waiting record is written; the report before each
    // record written one at a time is shown as it is written. A signal that
    // asks the program to end waits until the batch is written.
    bool write_records(ImportTally& tally) {
        HeldStopSignals held;
        std::string error;
        if (reg_->append_records(records_, error) != 0) return true;
        size_t shown = 0;
        for (size_t k = 0; k < waiting_.size(); ++k) {
            const Waiting& w = waiting_[k];
            err_ << std::string_view(report_).substr(shown, w.report_end - shown);
            shown = w.report_end;
            const std::string_view record =
                std::string_view(records_).substr(k * size_t(PERSON_LENGTH), PERSON_LENGTH);
            if (reg_->append(record, error) == 0) {
                err_ << me_ << "line " << w.line << ": " << error
                     << ": the record is not written, nor any after it\n";
                tally = w.before;
                return false;
            }
        }
        report_.erase(0, shown);
        return true;
    }

    RegisterFile* reg_;
    SetAsideFile* aside_;
    long long first_;
    std::ostream& err_;
    const std::string& me_;
    std::string records_;
    std::string report_;
    std::vector<Waiting> waiting_;
};

int import_command(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Adds the persons of an exchange file (AAF) or of JSON lines to the name register PERSON.TXT.",
        "orbimeter register import"};
    std::string dir = ".", encoding_name = "utf-8", input;
    bool dry_run = false;
    app.add_option("--dir", dir, "data directory holding PERSON.TXT (default: the current directory)");
    app.add_option("--encoding", encoding_name, "of the AAF text: utf-8 (default), cp1251, cp866 or latin1");
    app.add_flag("--dry-run", dry_run, "report what would be added, write nothing");
    app.add_option("FILE", input, "the file to read (- for standard input)")->required();
    if (!parse_command_options(app, args, 2, out)) return 0;
    const TextEncoding encoding = encoding_named(encoding_name);

    std::ifstream file_in;
    std::istream* in = &open_input(input, std::cin, file_in);
    DataDir data(dir);
    if (!std::filesystem::is_directory(dir))
        throw UsageError{"--dir: " + escaped_text(dir) + " is not a directory"};
    const std::string me = "orbimeter register import: ";
    // Caught before anything is written: a signal to end stops the import
    // between two records, and what was written is reported.
    StopSignals stop;
    // A dry run creates no register that was not there.
    std::optional<RegisterFile> reg;
    if (!dry_run || data.exists(PERSON_FILE)) {
        reg.emplace(data, PERSON_FILE, PERSON_LENGTH);
        if (!reg->is_open()) throw UsageError{"cannot open " + escaped_text(data.path(PERSON_FILE).string())};
        if (!dry_run && reg->read_only())
            throw UsageError{escaped_text(data.path(PERSON_FILE).string()) + " may not be written"};
    }
    std::string error;
    // From its first read of the register to its last record the import is
    // the register's only writer, so that what it compares with stays what
    // the register holds.
    if (!dry_run && !reg->hold(error)) {
        err << me << error << ": nothing written\n";
        return 1;
    }
    if (reg && reg->ends_in_partial()) {
        // The tail of a write that was cut off: never filled, the new records follow the last whole one.
        err << me << PERSON_FILE << " ends in a partial record after record " << reg->whole_count() << ": "
            << (dry_run ? "an import cuts it away (dry run: nothing cut)\n" : "cut away\n");
        if (!dry_run && !reg->cut_partial(error)) {
            err << me << error << ": nothing written\n";
            return 1;
        }
    }
    // What the register holds: each record text, and the first record of
    // each person key. Records are read back from where they stand: the
    // register, the batch not yet written, or (in a dry run) set aside.
    const long long count = reg ? reg->whole_count() : 0;
    std::optional<SetAsideFile> aside;
    if (dry_run) aside.emplace();
    ImportBatch batch(dry_run ? nullptr : &*reg, dry_run ? &*aside : nullptr, count + 1, err, me);
    std::string read_back;
    ImportIndex index([&](long long n) -> std::string_view {
        if (batch.holds(n)) return batch.record(n);
        if (n <= count || !dry_run)
            reg->read_records(n, 1, read_back);
        else
            aside->read((n - count - 1) * PERSON_LENGTH, PERSON_LENGTH, read_back);
        return read_back;
    });
    {
        std::string block;
        for (long long first = 1; first <= count; first += IMPORT_BATCH) {
            const long long n = std::min<long long>(IMPORT_BATCH, count - first + 1);
            reg->read_records(first, n, block);
            for (long long k = 0; k < n; ++k)
                index.add(std::string_view(block).substr(size_t(k * PERSON_LENGTH), PERSON_LENGTH),
                          first + k);
        }
    }
    ImportTally tally;
    bool failed = false;
    // The number the next new record gets.
    long long next = count + 1;
    ImportSource source(*in, encoding);
    ImportedRecord record;
    int line = 0;
    while (!failed && stop.caught() == 0 && source.next(record, line)) {
        ++tally.read;
        const std::string at = me + "line " + std::to_string(line) + ": ";
        if (!record.refusal.empty()) {
            batch.report(at + "refused: " + record.refusal + '\n');
            ++tally.refused;
            continue;
        }
        for (const std::string& note : record.notes) batch.report(at + note + '\n');
        const std::string bytes = build_record(PERSON_LAYOUT, record.fields);
        if (index.find_text(bytes) != 0) {
            ++tally.skipped;
            continue;
        }
        if (const long long same = index.find_key(bytes))
            batch.report(at + "the same person stands as record " + std::to_string(same) +
                         " with other data: added as a record of its own\n");
        batch.add(bytes, line, tally);
        ++tally.added;
        index.add(bytes, next++);
        if (batch.full()) failed = !batch.write(tally);
    }
    if (!failed) failed = !batch.write(tally);
    if (in->bad()) {
        err << me << "reading " << escaped_text(input) << " failed\n";
        failed = true;
    }
    // The signal is read once: one that comes after this point finds the
    // import done and changes neither the message nor the status.
    const int stopped_by = stop.caught();
    if (stopped_by != 0)
        err << me << "stopped by " << stop_signal_name(stopped_by) << " after line " << line
            << ": the records read until then are written whole\n";
    out << "read " << tally.read << ", added " << tally.added << ", skipped " << tally.skipped << ", refused "
        << tally.refused << (dry_run ? " (dry run: nothing written)" : "") << '\n';
    if (stopped_by != 0) return 128 + stopped_by;
    return failed ? 1 : tally.refused > 0 ? 2 : 0;
}

}  // namespace

int run_register(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::string what = args.size() >= 2 ? args[1] : "";
    try {
        if (what == "export") return export_command(args, out, err);
        if (what == "import") return import_command(args, out, err);
        if (what == "--help" || what == "-h") {
            out << "Usage: orbimeter register export [--dir DIR] [--format aaf|jsonl] [--encoding E] [OUT]\n"
                   "       orbimeter register import [--dir DIR] [--encoding E] [--dry-run] FILE\n"
                   "E is utf-8 (default), cp1251, cp866 or latin1. orbimeter register export --help and\n"
                   "orbimeter register import --help say more.\n";
            return 0;
        }
        err << "orbimeter register: say export or import (orbimeter register --help)\n";
        return 1;
    } catch (const CLI::ParseError& e) {
        err << "orbimeter register " << what << ": " << parse_error_text(e) << '\n';
        return 1;
    } catch (const UsageError& e) {
        err << "orbimeter register " << what << ": " << e.message << '\n';
        return 1;
    }
}

int run_register_command(int argc, char** argv) {
    return run_register(command_words(argc, argv), std::cout, std::cerr);
}

}  // namespace orbi
