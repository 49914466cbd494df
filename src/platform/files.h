#pragma once
// The data directory: every file the program reads or writes lives there, and
// every file operation goes through here, so that a test can make the disk fail.
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbi {

// No file of the program comes near this; a larger one (a device, a runaway
// file) is refused instead of filling the memory.
constexpr size_t MAX_FILE_BYTES = size_t(16) << 20;

// The time a printer or plotter gets for a job: 30 s.
constexpr int PRINTER_TIME_LIMIT_MS = 30000;

class DataDir {
public:
    explicit DataDir(std::filesystem::path root);
    // A plain file name: no path separator and no "..", so that nothing
    // reaches outside the data directory. Every operation refuses other names.
    static bool valid_name(std::string_view name);
    bool check_name(std::string_view name, std::string& error) const;
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path path(std::string_view name) const;
    bool exists(std::string_view name) const;

    // The whole file. False, with a message naming the file, when it is missing or
    // unreadable, not a regular file, or larger than MAX_FILE_BYTES.
    bool read_file(std::string_view name, std::string& bytes, std::string& error) const;
    // Writes the whole file to a temporary file beside it and renames it over the
    // old one; through a symbolic link the file it points to is replaced. A file
    // without its owner's write permission is not written (false).
    bool write_file(std::string_view name, std::string_view bytes, std::string& error);
    // A file the program makes (plots, pictures, pages): written whole to a
    // temporary file and renamed over the name, so that a link of that name is
    // replaced, never written through. A write-protected file is not replaced.
    bool write_output(std::string_view name, std::string_view bytes, std::string& error);
    // A new file, written whole, only where the name is free: `taken` is set
    // (and false returned) when anything, a link as well, already has the name.
    bool create_new(std::string_view name, std::string_view bytes, bool& taken, std::string& error);
    bool append_file(std::string_view name, std::string_view bytes, std::string& error);
    // Appends to a file the user named by its path (the printer's file or
    // device), which may lie outside the data directory.
    bool append_to(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                   bool regular_only = false);
    bool rename_file(std::string_view from, std::string_view to, std::string& error);
    // True when the file is gone afterwards (removed, or it never existed).
    bool remove_file(std::string_view name);
    // The temporary files of a write in progress: NAME.tmpXXXXXX.
    static bool is_temporary_name(std::string_view name);
    // Removes the temporary files a run that was killed left behind; the number removed.
    int remove_stale_temporaries();
    // Names of the files whose name ends in `suffix` (compared without case), sorted.
    std::vector<std::string> list(std::string_view suffix) const;

    // Test seam: while set, every write fails as on a full disk.
    void simulate_full_disk(bool on) { full_disk_ = on; }
    bool full_disk() const { return full_disk_; }

    // The file write_file replaces for `name` (through a link, the file it
    // points to) and the mode its replacement gets (none for a new file);
    // false, with a message, when it may not be written.
    bool file_to_replace(std::string_view name, std::filesystem::path& file, std::optional<mode_t>& mode,
                         std::string& error) const;

    // The printer port's redirection, "MODE LPT1:=COM1:" ("" for the plain
    // "MODE LPT1:"): nothing to do on this host, where the printer and plotter
    // sinks decide where the bytes go. The redirections asked for are kept in
    // their order, so that a dialog's switch to the plotter's port and back
    // can be seen.
    void set_printer_port(std::string_view target) { printer_ports_.emplace_back(target); }
    const std::vector<std::string>& printer_ports() const { return printer_ports_; }
    // How long the printer or plotter (a program, a pipe, a device) may take
    // to take a job's bytes and, for a program, to end: PRINTER_TIME_LIMIT_MS
    // (printer.h), shorter in tests.
    void set_printer_time_limit_ms(int ms) { printer_time_limit_ms_ = ms < 1 ? 1 : ms; }
    int printer_time_limit_ms() const { return printer_time_limit_ms_; }

private:
    // `mode`: the replaced file's, kept; none for a new file.
    bool replace_whole(const std::filesystem::path& file, std::string_view bytes, std::optional<mode_t> mode,
                       std::string& error);

    std::filesystem::path root_;
    bool full_disk_ = false;
    std::vector<std::string> printer_ports_;
    int printer_time_limit_ms_ = PRINTER_TIME_LIMIT_MS;
};

// A file of the user's written piece by piece and put in place as write_file
// puts a whole one: the pieces go to a temporary file beside it, which
// commit() renames over the name. Given up (gone before commit), the
// temporary file is removed; a program killed meanwhile leaves it to
// remove_stale_temporaries.
class FileReplacement {
public:
    FileReplacement(DataDir& dir, std::string_view name);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    bool open(std::string& error);
    bool write(std::string_view bytes, std::string& error);
    bool commit(std::string& error);

private:
    DataDir& dir_;
    std::string name_;
    std::filesystem::path file_;
    std::string temp_;
    int fd_ = -1;
};

// Bytes set aside in an unnamed temporary file, gone when it is closed: what
// a dry run would have written, read back without being held in memory.
class SetAsideFile {
public:
    SetAsideFile();
    ~SetAsideFile();
    SetAsideFile(const SetAsideFile&) = delete;
    SetAsideFile& operator=(const SetAsideFile&) = delete;
    // False when the bytes could not be set aside (no temporary folder, a full disk).
    bool append(std::string_view bytes);
    // `length` bytes from `offset` (zero bytes where none were set aside).
    void read(long long offset, size_t length, std::string& into) const;

private:
    std::FILE* file_;
    long long length_ = 0;
};

// True when both paths name one existing file (the same device and inode),
// through links or under two spellings.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// A text read item by item (leading blanks dropped; a comma or a line end ends
// an item) or line by line. Lines end in CR LF or LF.
class TextReader {
public:
    explicit TextReader(std::string bytes) : bytes_(std::move(bytes)) {}
    // True when no text is left (a closing Ctrl-Z counts as none).
    bool at_end() const;
    std::string read_item();
    std::string read_line();

private:
    std::string bytes_;
    size_t pos_ = 0;
};

// A random-access file of fixed-length records; record n (from 1) lies at
// offset (n - 1) * length. Reading past the end yields zero bytes.
class RecordFile {
public:
    RecordFile(DataDir& dir, std::string name, int record_length);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens for reading and writing, creating an empty file when missing; a file
    // that may be read but not written is opened for reading (read_only()).
    bool open(std::string& error);
    bool read_only() const { return read_only_; }
    void close();
    int record_length() const { return length_; }
    // Length of the file in bytes.
    long long byte_length() const;
    // Exactly record_length bytes.
    std::string get(long long n) const;
    // Records first .. first + count - 1 in one read: exactly count *
    // record_length bytes, zero bytes past the end of the file.
    std::string get_records(long long first, long long count) const;
    // The same into `into`, whose storage is used again.
    void read_records(long long first, long long count, std::string& into) const;
    // Writes one whole record (cut or padded with zero bytes to the length) at its
    // place. A write that fails part-way is taken back: the file keeps its old bytes
    // and its old length.
    bool put(long long n, std::string_view bytes, std::string& error);
    // Writes whole records from record `first` on in one write (the bytes of
    // a record cut short at the end are left out), taken back as put's is.
    bool put_records(long long first, std::string_view records, std::string& error);

    // A file that ends in a partial record: that record is filled up to its
    // full length from the matching bytes of `fill` (blanks past its end), so
    // that the next record goes after it and no byte already there is
    // overwritten. A fill that fails is taken back.
    bool complete_last(std::string_view fill, std::string& error);
    // Cuts the file back to its first `count` records.
    bool cut_to(long long count, std::string& error);

    // The file's write lock: advisory (flock), taken by every writer of the
    // file and by no reader, held until unlock() or close(). Waits up to
    // `wait_seconds` while another holds it; false when it is still held then.
    bool lock(double wait_seconds);
    void unlock();

private:
    // pwrite until done; 0, or the errno of the failure.
    int write_at(long long offset, std::string_view bytes);

    DataDir& dir_;
    std::string name_;
    int length_;
    int fd_ = -1;
    bool read_only_ = false;
};

// 16-bit integers inside a record: two bytes, low byte first.
void put_int16(std::string& record, size_t offset, int16_t value);
int16_t get_int16(std::string_view record, size_t offset);

}  // namespace orbi
