// The data directory and its files, on POSIX calls so that every failure is
// seen and turned into a message that names the file.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <random>

#include "platform/quoted_text.h"

namespace orbi {
namespace {

// A file's name in a message: a name from outside (a command's argument, a
// directory's listing) acts on no terminal the message reaches.
std::string shown(const std::filesystem::path& file) { return escaped_text(file.string()); }

std::string failure(std::string_view what, const std::filesystem::path& file, int err) {
    return std::string(what) + " " + shown(file) + ": " + std::strerror(err);
}

// Closes `fd`; a close that fails is the failure (`ok` false, its errno in
// `err`) when nothing failed before it.
void close_noting(int fd, bool& ok, int& err) {
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
}

// Writes all of `bytes` at the descriptor's position; false with errno set otherwise.
bool write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Opens an existing or new file without blocking on a pipe or a device, and
// keeps it only when it is a regular file; -1 with errno set otherwise.
int open_regular(const std::filesystem::path& file, int flags, bool& not_regular) {
    not_regular = false;
    int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        not_regular = true;
        errno = EINVAL;
        return -1;
    }
    // Reads and writes wait as on any disk file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A file whose owner may not write it is the user's protection: it is read,
// never written, whoever runs the program.
bool write_protected(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

// The signals that end the program are held back while a temporary file
// exists, so that a run ended by one never leaves its temporary file behind:
// the signal arrives once the file is renamed or removed.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&set, sig);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t old_;
};

// Opens a new file of a free name NAME.tmpXXXXXX beside `file` with `mode`,
// which the umask (and a default ACL of the folder) narrows as for any new
// file; -1 with errno set otherwise.
int open_temporary(const std::filesystem::path& file, mode_t mode, std::string& temp) {
    static constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<size_t> letter(0, sizeof LETTERS - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = file.string() + ".tmp";
        for (int k = 0; k < 6; ++k) temp += LETTERS[letter(random)];
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes `bytes` to a new temporary file `temp` beside `file` and flushes it
// to the disk; 0, or the errno of the failure (nothing is left behind then).
// The file gets `kept_mode`, the mode of the file it is to replace; without
// one it is made as any new file is (0666 less the umask).
int write_temporary(const std::filesystem::path& file, std::string_view bytes,
                    std::optional<mode_t> kept_mode, std::string& temp) {
    // Made for its owner alone until it has the replaced file's mode.
    int fd = open_temporary(file, kept_mode ? 0600 : 0666, temp);
    if (fd < 0) return errno;
    bool ok = !kept_mode || ::fchmod(fd, *kept_mode) == 0;
    ok = ok && write_all(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    close_noting(fd, ok, err);
    if (ok) return 0;
    ::unlink(temp.c_str());
    return err;
}

std::string not_regular_message(const std::filesystem::path& file) {
    return "cannot use " + shown(file) + ": not a regular file";
}

bool ends_with_nocase(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    std::string_view tail = name.substr(name.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(),
                      [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); });
}

}  // namespace

DataDir::DataDir(std::filesystem::path root) : root_(std::move(root)) {
    // A file-size limit makes a write fail with EFBIG, seen and reported like a
    // full disk, instead of ending the program in the middle of a record.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::filesystem::path DataDir::path(std::string_view name) const { return root_ / std::string(name); }

bool DataDir::valid_name(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool DataDir::check_name(std::string_view name, std::string& error) const {
    if (valid_name(name)) return true;
    error = "refused file name " + quoted_data(name) + ": not a plain name in " + shown(root_);
    return false;
}

bool DataDir::exists(std::string_view name) const {
    struct stat st {};
    return valid_name(name) && ::stat(path(name).c_str(), &st) == 0;
}

bool DataDir::read_file(std::string_view name, std::string& bytes, std::string& error) const {
    if (!check_name(name, error)) return false;
    const auto file = path(name);
    bool not_regular = false;
    int fd = open_regular(file, O_RDONLY, not_regular);
    if (fd < 0) {
        error = not_regular ? not_regular_message(file) : failure("cannot read", file, errno);
        return false;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = failure("cannot read", file, errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (out.size() + size_t(n) > MAX_FILE_BYTES) {
            error = "cannot read " + shown(file) + ": larger than " + std::to_string(MAX_FILE_BYTES) +
                    " bytes, no file of this program is";
            ::close(fd);
            return false;
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    bytes = std::move(out);
    return true;
}

bool DataDir::file_to_replace(std::string_view name, std::filesystem::path& file, std::optional<mode_t>& mode,
                              std::string& error) const {
    if (!check_name(name, error)) return false;
    file = path(name);
    if (full_disk_) {
        error = failure("cannot write", file, ENOSPC);
        return false;
    }
    // A link is saved through: the file it points to gets the new text.
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) {
        std::filesystem::path target = std::filesystem::read_symlink(file, ec);
        if (ec) {
            error = failure("cannot write", file, ec.value());
            return false;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
        file = std::filesystem::weakly_canonical(file, ec);
        if (ec) {
            error = failure("cannot write", path(name), ec.value());
            return false;
        }
    }
    mode.reset();  // a new file's when none
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            error = not_regular_message(file);
            return false;
        }
        if (write_protected(old)) {
            error = failure("cannot write", file, EACCES);
            return false;
        }
        mode = old.st_mode & 07777;
    }
    return true;
}

bool DataDir::write_file(std::string_view name, std::string_view bytes, std::string& error) {
    std::filesystem::path file;
    std::optional<mode_t> mode;
    return file_to_replace(name, file, mode, error) && replace_whole(file, bytes, mode, error);
}

namespace {

bool write_through(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    bool ok = fd >= 0 && write_all(fd, bytes);
    int err = errno;
    if (fd >= 0) close_noting(fd, ok, err);
    if (!ok) error = failure("cannot write", file, err);
    return ok;
}

}  // namespace

bool DataDir::write_output(std::string_view name, std::string_view bytes, std::string& error) {
    if (!check_name(name, error)) return false;
    const std::filesystem::path file = path(name);
    if (full_disk_) {
        error = failure("cannot write", file, ENOSPC);
        return false;
    }
    // The name itself, not what a link of that name points to.
    std::optional<mode_t> mode;  // a new file's when none
    struct stat old {};
    if (::lstat(file.c_str(), &old) == 0) {
        // A device or a pipe of that name (the user's /dev/stdout, a named
        // pipe) takes the bytes; renaming over it would put a plain file in
        // its place.
        struct stat target {};
        if (::stat(file.c_str(), &target) == 0 && (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode)))
            return write_through(file, bytes, error);
        if (S_ISDIR(old.st_mode)) {
            error = not_regular_message(file);
            return false;
        }
        if (S_ISREG(old.st_mode)) {
            if (write_protected(old)) {
                error = failure("cannot write", file, EACCES);
                return false;
            }
            mode = old.st_mode & 07777;
        }
    }
    return replace_whole(file, bytes, mode, error);
}

bool DataDir::create_new(std::string_view name, std::string_view bytes, bool& taken, std::string& error) {
    taken = false;
    if (!check_name(name, error)) return false;
    const std::filesystem::path file = path(name);
    if (full_disk_) {
        error = failure("cannot write", file, ENOSPC);
        return false;
    }
    HeldSignals held;
    std::string temp;
    if (int err = write_temporary(file, bytes, std::nullopt, temp); err != 0) {
        error = failure("cannot write", file, err);
        return false;
    }
    // A hard link takes the name only while it is free, and only with the whole file.
    int err = ::link(temp.c_str(), file.c_str()) == 0 ? 0 : errno;
    ::unlink(temp.c_str());
    if (err == EPERM || err == EOPNOTSUPP || err == EMLINK) {
        // A file system without hard links: the name is taken by an exclusive
        // open, which never follows a link, and written there.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        err = fd < 0 ? errno : 0;
        if (fd >= 0) {
            bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
            if (!ok) err = errno;
            if (::close(fd) != 0 && ok) err = errno;
            if (err != 0) ::unlink(file.c_str());
        }
    }
    if (err == EEXIST) {
        taken = true;
        error = "cannot write " + shown(file) + ": the name is taken";
        return false;
    }
    if (err != 0) {
        error = failure("cannot write", file, err);
        return false;
    }
    return true;
}

bool DataDir::replace_whole(const std::filesystem::path& file, std::string_view bytes,
                            std::optional<mode_t> mode, std::string& error) {
    // A temporary file beside the old one, renamed over it only when complete.
    HeldSignals held;
    std::string temp;
    int err = write_temporary(file, bytes, mode, temp);
    if (err == 0 && ::rename(temp.c_str(), file.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
    }
    if (err != 0) error = failure("cannot write", file, err);
    return err == 0;
}

bool DataDir::is_temporary_name(std::string_view name) {
    const size_t mark = name.rfind(".tmp");
    if (mark == std::string_view::npos || mark == 0 || name.size() != mark + 4 + 6) return false;
    return std::all_of(name.begin() + long(mark) + 4, name.end(),
                       [](char c) { return std::isalnum(uint8_t(c)) != 0; });
}

int DataDir::remove_stale_temporaries() {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!is_temporary_name(name) || !entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool DataDir::append_file(std::string_view name, std::string_view bytes, std::string& error) {
    if (!check_name(name, error)) return false;
    return append_to(path(name), bytes, error, true);
}

bool DataDir::append_to(const std::filesystem::path& file, std::string_view bytes, std::string& error,
                        bool regular_only) {
    if (full_disk_) {
        error = failure("cannot write", file, ENOSPC);
        return false;
    }
    bool not_regular = false;
    int fd = regular_only ? open_regular(file, O_WRONLY | O_CREAT | O_APPEND, not_regular)
                          : ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = not_regular ? not_regular_message(file) : failure("cannot write", file, errno);
        return false;
    }
    struct stat st {};
    if (regular_only && ::fstat(fd, &st) == 0 && write_protected(st)) {
        ::close(fd);
        error = failure("cannot write", file, EACCES);
        return false;
    }
    bool ok = write_all(fd, bytes);
    int err = errno;
    close_noting(fd, ok, err);
    if (!ok) error = failure("cannot write", file, err);
    return ok;
}

bool DataDir::rename_file(std::string_view from, std::string_view to, std::string& error) {
    if (!check_name(from, error) || !check_name(to, error)) return false;
    if (::rename(path(from).c_str(), path(to).c_str()) != 0) {
        error = "cannot rename " + shown(path(from)) + " to " + shown(path(to)) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool DataDir::remove_file(std::string_view name) {
    if (!valid_name(name)) return false;
    return ::unlink(path(name).c_str()) == 0 || errno == ENOENT;
}

std::vector<std::string> DataDir::list(std::string_view suffix) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && ends_with_nocase(name, suffix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// --- FileReplacement ------------------------------------------------------

FileReplacement::FileReplacement(DataDir& dir, std::string_view name) : dir_(dir), name_(name) {}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool FileReplacement::open(std::string& error) {
    std::optional<mode_t> mode;
    if (!dir_.file_to_replace(name_, file_, mode, error)) return false;
    // Made for its owner alone until it has the replaced file's mode.
    fd_ = open_temporary(file_, mode ? 0600 : 0666, temp_);
    if (fd_ < 0 || (mode && ::fchmod(fd_, *mode) != 0)) {
        error = failure("cannot write", file_, errno);
        if (fd_ < 0) temp_.clear();
        return false;
    }
    return true;
}

bool FileReplacement::write(std::string_view bytes, std::string& error) {
    if (fd_ < 0 || dir_.full_disk() || !write_all(fd_, bytes)) {
        error = failure("cannot write", file_, fd_ < 0 ? EBADF : dir_.full_disk() ? ENOSPC : errno);
        return false;
    }
    return true;
}

bool FileReplacement::commit(std::string& error) {
    if (fd_ < 0) {
        error = failure("cannot write", file_, EBADF);
        return false;
    }
    bool ok = ::fsync(fd_) == 0;
    int err = errno;
    close_noting(fd_, ok, err);
    fd_ = -1;
    if (ok && ::rename(temp_.c_str(), file_.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = failure("cannot write", file_, err);
        return false;
    }
    temp_.clear();
    return true;
}

// --- SetAsideFile ---------------------------------------------------------

SetAsideFile::SetAsideFile() : file_(std::tmpfile()) {}

SetAsideFile::~SetAsideFile() {
    if (file_ != nullptr) std::fclose(file_);
}

bool SetAsideFile::append(std::string_view bytes) {
    if (file_ == nullptr) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(fileno(file_), bytes.data() + done, bytes.size() - done, off_t(length_ + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
    }
    length_ += (long long)bytes.size();
    return true;
}

void SetAsideFile::read(long long offset, size_t length, std::string& into) const {
    into.assign(length, '\0');
    size_t done = 0;
    while (file_ != nullptr && done < length) {
        const ssize_t got = ::pread(fileno(file_), into.data() + done, length - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += size_t(got);
    }
}

// --- TextReader -----------------------------------------------------------

bool TextReader::at_end() const {
    // A Ctrl-Z closing the file, as old editors wrote it, is no more text.
    return pos_ >= bytes_.size() || (pos_ + 1 == bytes_.size() && bytes_[pos_] == '\x1a');
}

std::string TextReader::read_item() {
    while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
    std::string item;
    while (pos_ < bytes_.size()) {
        char c = bytes_[pos_++];
        if (c == ',') break;
        if (c == '\n') break;
        if (c == '\r') {
            if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
            break;
        }
        item.push_back(c);
    }
    return item;
}

std::string TextReader::read_line() {
    std::string line;
    while (pos_ < bytes_.size()) {
        char c = bytes_[pos_++];
        if (c == '\n') break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// --- RecordFile -------------------------------------------------------------

RecordFile::RecordFile(DataDir& dir, std::string name, int record_length)
    : dir_(dir), name_(std::move(name)), length_(std::max(record_length, 1)) {}

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(std::string& error) {
    close();
    read_only_ = false;
    if (!dir_.check_name(name_, error)) return false;
    const auto file = dir_.path(name_);
    bool not_regular = false;
    fd_ = open_regular(file, O_RDWR | O_CREAT, not_regular);
    if (fd_ < 0 && !not_regular && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // Writing is refused: the records can still be shown and searched.
        fd_ = open_regular(file, O_RDONLY, not_regular);
        read_only_ = fd_ >= 0;
    }
    if (fd_ < 0) {
        error = not_regular ? not_regular_message(file) : failure("cannot open", file, errno);
        return false;
    }
    struct stat st {};
    if (!read_only_ && ::fstat(fd_, &st) == 0 && write_protected(st)) read_only_ = true;
    return true;
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

long long RecordFile::byte_length() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return st.st_size;
}

std::string RecordFile::get(long long n) const { return get_records(n, 1); }

std::string RecordFile::get_records(long long first, long long count) const {
    std::string records;
    read_records(first, count, records);
    return records;
}

void RecordFile::read_records(long long first, long long count, std::string& records) const {
    // The buffer is reused as it is: only what the read does not reach is
    // cleared (a search reads the whole register through one buffer).
    records.resize(size_t(std::max(count, 0LL)) * size_t(length_));
    size_t done = 0;
    if (fd_ >= 0 && first >= 1) {
        const off_t offset = off_t(first - 1) * length_;
        while (done < records.size()) {
            ssize_t got = ::pread(fd_, records.data() + done, records.size() - done, offset + off_t(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;  // past the end: the rest is zero bytes
            done += size_t(got);
        }
    }
    std::fill(records.begin() + std::ptrdiff_t(done), records.end(), '\0');
}

bool RecordFile::put(long long n, std::string_view bytes, std::string& error) {
    std::string record(bytes.substr(0, size_t(length_)));
    record.resize(size_t(length_), '\0');
    return put_records(n, record, error);
}

bool RecordFile::put_records(long long first, std::string_view records, std::string& error) {
    const auto file = dir_.path(name_);
    if (fd_ < 0) {
        error = failure("cannot write", file, EBADF);
        return false;
    }
    if (read_only_) {
        error = failure("cannot write", file, EACCES);
        return false;
    }
    if (first < 1) {
        error = "cannot write record " + std::to_string(first) + " of " + shown(file) + ": no such record";
        return false;
    }
    if (dir_.full_disk()) {
        error = failure("cannot write", file, ENOSPC);
        return false;
    }
    const long long count = (long long)(records.size() / size_t(length_));
    records = records.substr(0, size_t(count) * size_t(length_));
    const off_t offset = off_t(first - 1) * length_;
    // What stood there before, so that a write that stops half-way (a disk
    // that fills up during it) can be taken back and the file stays as it was.
    const long long old_length = byte_length();
    const std::string old_records = get_records(first, count);
    const int failed = write_at(offset, records);
    if (failed == 0) return true;
    error = failure("cannot write", file, failed);
    if (offset < old_length) {
        const size_t old_part = size_t(std::min<long long>(old_length - offset, (long long)records.size()));
        write_at(offset, std::string_view(old_records).substr(0, old_part));
    }
    if (byte_length() > old_length) {
        while (::ftruncate(fd_, off_t(old_length)) != 0 && errno == EINTR) {
        }
    }
    return false;
}

bool RecordFile::complete_last(std::string_view fill, std::string& error) {
    const auto file = dir_.path(name_);
    const long long length = byte_length();
    const long long rest = length % length_;
    if (rest == 0) return true;
    if (fd_ < 0 || read_only_ || dir_.full_disk()) {
        error = failure("cannot write", file, fd_ < 0 ? EBADF : read_only_ ? EACCES : ENOSPC);
        return false;
    }
    std::string tail(fill.substr(std::min(fill.size(), size_t(rest))));
    tail.resize(size_t(length_ - rest), ' ');
    const int failed = write_at(length, tail);
    if (failed == 0) return true;
    error = failure("cannot write", file, failed);
    while (::ftruncate(fd_, off_t(length)) != 0 && errno == EINTR) {
    }
    return false;
}

bool RecordFile::cut_to(long long count, std::string& error) {
    const auto file = dir_.path(name_);
    if (fd_ < 0 || read_only_) {
        error = failure("cannot write", file, fd_ < 0 ? EBADF : EACCES);
        return false;
    }
    int result;
    while ((result = ::ftruncate(fd_, off_t(std::max(count, 0LL)) * length_)) != 0 && errno == EINTR) {
    }
    if (result == 0) return true;
    error = failure("cannot write", file, errno);
    return false;
}

bool RecordFile::lock(double wait_seconds) {
    if (fd_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait_seconds);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return false;
        ::usleep(5000);
    }
}

void RecordFile::unlock() {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

int RecordFile::write_at(long long offset, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(offset) + off_t(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return put < 0 ? errno : ENOSPC;
        done += size_t(put);
    }
    return 0;
}

void put_int16(std::string& record, size_t offset, int16_t value) {
    if (record.size() < offset + 2) record.resize(offset + 2, '\0');
    const auto u = uint16_t(value);
    record[offset] = char(u & 0xFF);
    record[offset + 1] = char(u >> 8);
}

int16_t get_int16(std::string_view record, size_t offset) {
    if (record.size() < offset + 2) return 0;
    const auto lo = uint8_t(record[offset]);
    const auto hi = uint8_t(record[offset + 1]);
    return int16_t(uint16_t(lo | (hi << 8)));
}

}  // namespace orbi
