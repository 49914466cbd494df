// The printer and plotter sinks: a file appended to, or a program run with
// fork and execvp (never a shell) that reads the bytes on its standard input.
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp866.h"
#include "platform/format.h"

namespace orbi {
namespace {

// Runs of blanks and tabs separate words and give no empty ones. Quotes have no meaning here: an
// argument written as "a b" becomes two words, each keeping its quote character.
std::vector<std::string> split_blanks(std::string_view text) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
        if (pos > start) words.emplace_back(text.substr(start, pos - start));
    }
    return words;
}

// An unset variable and an empty one look the same to the callers.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// An errno in the words of the screen.
std::string errno_words(int err) {
    switch (err) {
        case ENOSPC:
            return "диск полон"_cp;
        case EDQUOT:
            return "квота диска исчерпана"_cp;
        case EFBIG:
            return "файл слишком велик"_cp;
        case EACCES:
        case EPERM:
            return "нет права"_cp;
        case ENOENT:
            return "нет такого файла или каталога"_cp;
        case EISDIR:
            return "это каталог"_cp;
        case EROFS:
            return "диск только для чтения"_cp;
        case EIO:
            return "ошибка ввода-вывода"_cp;
        default: {
            const char* name = ::strerrorname_np(err);
            return "ошибка "_cp + (name ? std::string(name) : std::to_string(err));
        }
    }
}

// How a program ended that did not end well.
std::string status_words(int status) {
    if (WIFEXITED(status)) return "программа завершилась с кодом "_cp + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "программа прервана сигналом "_cp + std::to_string(WTERMSIG(status));
    return "программа завершилась аварийно"_cp;
}

std::string seconds_words(int ms) { return std::to_string(ms / 1000) + " с"_cp; }

}  // namespace

std::string SinkTarget::describe() const {
    if (!is_command()) return to_cp866(file.string());
    std::string s;
    for (const auto& w : command) s += (s.empty() ? "" : " ") + to_cp866(w);
    return s;
}

std::string sink_notice(const SinkTarget& target, const std::string& name, std::string_view what,
                        size_t width) {
    const std::string device = target.plotter ? "Плоттер "_cp : "Принтер "_cp;
    // The name keeps a few characters of each end however long the rest is.
    constexpr size_t LEAST_NAME = 9;
    const size_t fixed = device.size() + 2 + what.size();
    const size_t room = width > fixed + LEAST_NAME ? width - fixed : LEAST_NAME;
    return text_head(device + text_without_middle(name, room) + ": " + std::string(what), width);
}

std::string pages_fault(std::string_view error) {
    return text_head("Страницы распечатки не записаны: "_cp + to_cp866(error), PRINTER_NOTICE_WIDTH);
}

// "|lp -d x" gives the command lp, -d, x, while a bar followed by nothing but blanks counts as no
// setting and gives the fallback.
SinkTarget parse_sink(std::string_view setting, const SinkTarget& fallback) {
    if (setting.empty()) return fallback;
    SinkTarget t;
    if (setting.front() == '|') {
        t.command = split_blanks(setting.substr(1));
        if (t.command.empty()) return fallback;
        return t;
    }
    std::error_code ec;
    // Made absolute now, so a later change of the current directory does not move the sink.
    t.file = std::filesystem::absolute(std::string(setting), ec);
    if (ec) t.file = std::string(setting);
    return t;
}

SinkTarget printer_sink(const DataDir& dir) {
    SinkTarget fallback;
    fallback.file = dir.path("LPT1.PRN");
    SinkTarget sink = parse_sink(env("ORBIMETER_PRINTER"), fallback);
    sink.time_limit_ms = dir.printer_time_limit_ms();
    return sink;
}

namespace {

// A "|" that names no program, in a setting of a sink.
std::string setting_fault(const char* name) {
    const std::string setting = env(name);
    if (!setting.empty() && setting.front() == '|' && split_blanks(setting.substr(1)).empty())
        return "не указана |программа"_cp;
    return "";
}

}  // namespace

std::string printer_setting_fault() { return setting_fault("ORBIMETER_PRINTER"); }

bool is_default_printer_file(const SinkTarget& target, const DataDir& dir) {
    if (target.is_command()) return false;
    std::error_code ec;
    // Both paths are resolved through links and dot segments, so another spelling of the same file
    // still matches. The weak form also accepts a file that does not exist yet.
    return std::filesystem::weakly_canonical(target.file, ec) ==
           std::filesystem::weakly_canonical(dir.path("LPT1.PRN"), ec);
}

bool print_pdf_set() { return !env("ORBIMETER_PRINT_PDF").empty(); }

namespace {

// Why a program did not take a job, in the words of the screen.
std::string refusal_reason(const PrintJob& job) {
    const int err = job.start_errno();
    if (err == ENOENT) return "программа не найдена"_cp;
    if (err == EACCES) return "нет права запускать программу"_cp;
    if (err != 0) return "программа не запускается"_cp;
    const int status = job.end_status();
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return "программа завершилась с кодом "_cp + std::to_string(WEXITSTATUS(status));
    if (status >= 0 && WIFSIGNALED(status))
        return "программа прервана сигналом "_cp + std::to_string(WTERMSIG(status));
    if (status >= 0) return "программа не прочла файл"_cp;
    return "программа не приняла файл за "_cp + std::to_string(job.time_limit_ms() / 1000) + " с"_cp;
}

}  // namespace

bool send_pdf_to_program(DataDir& dir, const std::string& name, std::string& error, std::string& reason) {
    const std::string setting = env("ORBIMETER_PRINT_PDF");
    // The empty fallback makes a lone bar come out as no command, so the check below turns it down
    // like a plain file name.
    const SinkTarget target = parse_sink(setting, SinkTarget{});
    if (setting.front() != '|' || !target.is_command()) {
        error = "ORBIMETER_PRINT_PDF names no program (|program args)";
        reason = "не указана |программа"_cp;
        return false;
    }
    std::string pdf;
    if (!dir.read_file(name, pdf, error)) {
        reason = "файл не читается"_cp;
        return false;
    }
    PrintJob job(target, dir);
    const bool ok = job.run(pdf, error);
    // run() has closed the job by now, so the wait status that refusal_reason reads is already
    // settled.
    if (!ok) reason = refusal_reason(job);
    return ok;
}

bool job_pages_wanted(const SinkTarget& target, const DataDir& dir) {
    return is_default_printer_file(target, dir) || print_pdf_set();
}

namespace {
PaperWriter* g_paper_writer = nullptr;
}  // namespace

void set_paper_writer(PaperWriter* writer) { g_paper_writer = writer; }
PaperWriter* paper_writer() { return g_paper_writer; }

SinkTarget plotter_sink(const DataDir& dir) {
    SinkTarget sink = parse_sink(env("ORBIMETER_PLOTTER"), printer_sink(dir));
    sink.plotter = true;
    sink.time_limit_ms = dir.printer_time_limit_ms();
    return sink;
}

bool plotter_sink_set() { return !env("ORBIMETER_PLOTTER").empty() && plotter_setting_fault().empty(); }

std::string plotter_setting_fault() { return setting_fault("ORBIMETER_PLOTTER"); }

namespace {

long long now_ms() {
    struct timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Writes all bytes to a descriptor opened without blocking, waiting for a slow
// reader at most until `deadline`; 0, or the errno of the failure (ETIMEDOUT).
int write_until(int fd, std::string_view bytes, long long deadline) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n == 0) return ENOSPC;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        const long long left = deadline - now_ms();
        if (left <= 0) return ETIMEDOUT;
        struct pollfd p {
            fd, POLLOUT, 0
        };
        ::poll(&p, 1, int(std::min<long long>(left, 1000)));
    }
    return 0;
}

// Waits for the child until `deadline`; true with its status when it ended.
bool wait_until(pid_t child, int& status, long long deadline) {
    // Asks without blocking every 20 ms, so that the deadline can be kept. The child is asked for
    // before the clock is read, so one that has already ended is seen even when the deadline has
    // passed.
    for (;;) {
        pid_t r = ::waitpid(child, &status, WNOHANG);
        if (r == child) return true;
        // When there is no such child to wait for, the wait counts as over with status 0, which
        // the caller reads as a normal end.
        if (r < 0 && errno != EINTR) {
            status = 0;
            return true;
        }
        if (now_ms() >= deadline) return false;
        ::poll(nullptr, 0, 20);
    }
}

}  // namespace

PrintJob::PrintJob(SinkTarget target, DataDir& dir) : target_(std::move(target)), dir_(dir) {}

// Covers a caller that returns early: the descriptor is released and a started program is waited
// for, which can take up to the time limit. The message has nowhere to go.
PrintJob::~PrintJob() {
    std::string ignored;
    close(ignored);
}

bool PrintJob::open(std::string& error) {
    if (open_) return true;
    failed_ = not_ready_ = false;
    // One bound for the whole job: taking the bytes and, for a program, ending.
    deadline_ = now_ms() + target_.time_limit_ms;
    start_errno_ = 0;
    end_status_ = -1;
    if (!target_.is_command()) {
        // Without O_NONBLOCK a pipe or a device nobody reads would hold the
        // program here for ever.
        fd_ = ::open(target_.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            const int err = errno;
            not_ready_ = err == ENXIO;
            failed_ = true;
            return fail(error, not_ready_ ? "не готов, никто не читает"_cp
                                          : "не открывается: "_cp + errno_words(err));
        }
        struct stat st {};
        regular_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
        start_length_ = regular_ ? st.st_size : 0;
        open_ = true;
        return true;
    }
    // A program that stops reading must not end this one.
    ::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        start_errno_ = errno;
        return fail(error, "программа не запускается: "_cp + errno_words(start_errno_));
    }
    // The child tells its exec failure through a second pipe that closes on success.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        start_errno_ = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        return fail(error, "программа не запускается: "_cp + errno_words(start_errno_));
    }
    std::vector<char*> argv;
    for (auto& w : target_.command) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        start_errno_ = errno;
        for (int fd : {fds[0], fds[1], report[0], report[1]}) ::close(fd);
        return fail(error, "программа не запускается: "_cp + errno_words(start_errno_));
    }
    if (pid == 0) {
        ::dup2(fds[0], 0);
        // The screen belongs to the program: the printer program's output goes nowhere.
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::signal(SIGPIPE, SIG_DFL);
        ::execvp(argv[0], argv.data());
        int err = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(fds[0]);
    ::close(report[1]);
    int err = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == ssize_t(sizeof err)) {
        ::close(fds[1]);
        ::waitpid(pid, nullptr, 0);
        start_errno_ = err;
        if (err == ENOENT) return fail(error, "программа не найдена"_cp);
        if (err == EACCES) return fail(error, "нет права запускать программу"_cp);
        return fail(error, "программа не запускается: "_cp + errno_words(err));
    }
    // Written without blocking, so that a program that stops reading is noticed.
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    fd_ = fds[1];
    child_ = pid;
    open_ = true;
    return true;
}

void PrintJob::take_back() {
    failed_ = true;
    // Only a regular file can be cut back; bytes given to a pipe, a device or a program are gone.
    // For a file of 1000 bytes, a job failing after 300 more leaves 1000 again.
    if (target_.is_command() || !regular_ || fd_ < 0) return;
    while (::ftruncate(fd_, off_t(start_length_)) != 0 && errno == EINTR) {
    }
}

bool PrintJob::write(std::string_view bytes, std::string& error) {
    if (!open_ && !failed_ && !open(error)) return false;
    if (failed_) {
        if (error.empty()) error = notice();
        return false;
    }
    if (!target_.is_command() && dir_.full_disk()) {
        // The full-disk seam holds for the printer file as for the data directory.
        take_back();
        return fail(error, "запись не удалась: "_cp + errno_words(ENOSPC));
    }
    const int err = write_until(fd_, bytes, deadline_);
    if (err == 0) return true;
    take_back();
    if (err == ETIMEDOUT)
        return fail(error, "не принял задание за "_cp + seconds_words(target_.time_limit_ms));
    if (err == EPIPE && target_.is_command()) {
        // The program ended before it took all bytes: say how it ended.
        std::string why;
        if (close(why)) return fail(error, "программа завершилась, не прочитав задание"_cp);
        error = why;
        return false;
    }
    return fail(error, "запись не удалась: "_cp + errno_words(err));
}

bool PrintJob::close(std::string& error) {
    if (!open_) return true;
    open_ = false;
    const int fd = fd_;
    fd_ = -1;
    if (!target_.is_command()) {
        if (::close(fd) != 0 && !failed_ && errno != EINTR) {
            const int err = errno;
            take_back();
            return fail(error, "запись не удалась: "_cp + errno_words(err));
        }
        return true;
    }
    ::close(fd);
    int status = 0;
    const pid_t child = child_;
    child_ = -1;
    if (!wait_until(child, status, deadline_)) {
        // A program that hangs is stopped; the job stays in the files it came from.
        ::kill(child, SIGTERM);
        if (!wait_until(child, status, now_ms() + 200)) {
            ::kill(child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
        return fail(error, "программа не завершилась за "_cp + seconds_words(target_.time_limit_ms) +
                               " и остановлена"_cp);
    }
    end_status_ = status;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail(error, status_words(status));
    return true;
}

bool PrintJob::fail(std::string& error, std::string what) {
    what_ = std::move(what);
    error = notice();
    return false;
}

std::string PrintJob::shown_target() const {
    // The printer file of the data directory by its name, any other by its path.
    if (is_default_printer_file(target_, dir_)) return target_.file.filename().string();
    return target_.describe();
}

std::string PrintJob::notice(std::string_view more) const {
    return sink_notice(target_, shown_target(),
                       (what_.empty() ? "задание не передано"_cp : what_) + std::string(more));
}

bool PrintJob::run(std::string_view bytes, std::string& error) {
    bool ok = open(error) && write(bytes, error);
    std::string closing;
    // Closing follows a failed open or write too, but its message counts only when all went well
    // before, so the first error is the one returned.
    if (!close(closing) && ok) {
        ok = false;
        error = closing;
    }
    return ok;
}

bool send_to_sink(const SinkTarget& target, DataDir& dir, std::string_view bytes, std::string& error) {
    return PrintJob(target, dir).run(bytes, error);
}

}  // namespace orbi

namespace orbi {

bool print_job(DataDir& dir, std::string_view bytes, std::string& paper, std::string& error) {
    paper.clear();
    const SinkTarget target = printer_sink(dir);
    PrintJob job(target, dir);
    const bool ok = job.run(bytes, error);
    // The pages follow a job that reached the printer file, and stand in for
    // one the printer was not ready for.
    PaperWriter* writer = paper_writer();
    if ((!ok && !job.not_ready()) || !writer || bytes.empty() || !job_pages_wanted(target, dir)) return ok;
    std::string name = writer->next_name(dir), pages_error;
    if (!writer->write(dir, name, bytes, pages_error)) {
        if (ok) error = pages_fault(pages_error);
        return false;
    }
    paper = name;
    if (!ok) error = job.notice("; страницы в "_cp + name);
    return ok;
}

}  // namespace orbi
