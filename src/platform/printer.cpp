// The printer and plotter sinks: a file appended to, or a program run with
// fork and execvp (never a shell) that reads the bytes on its standard input.
#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orbi {
namespace {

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

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string status_text(int status) {
    if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("was ended by signal ") + strsignal(WTERMSIG(status));
    return "ended abnormally";
}

}  // namespace

std::string SinkTarget::describe() const {
    if (!is_command()) return file.string();
    std::string s = "program";
    for (const auto& w : command) s += " " + w;
    return s;
}

SinkTarget parse_sink(std::string_view setting, const SinkTarget& fallback) {
    if (setting.empty()) return fallback;
    SinkTarget t;
    if (setting.front() == '|') {
        t.command = split_blanks(setting.substr(1));
        if (t.command.empty()) return fallback;
        return t;
    }
    std::error_code ec;
    t.file = std::filesystem::absolute(std::string(setting), ec);
    if (ec) t.file = std::string(setting);
    return t;
}

SinkTarget printer_sink(const DataDir& dir) {
    SinkTarget fallback;
    fallback.file = dir.path("LPT1.PRN");
    return parse_sink(env("ORBIMETER_PRINTER"), fallback);
}

bool is_default_printer_file(const SinkTarget& target, const DataDir& dir) {
    if (target.is_command()) return false;
    std::error_code ec;
    return std::filesystem::weakly_canonical(target.file, ec) ==
           std::filesystem::weakly_canonical(dir.path("LPT1.PRN"), ec);
}

bool print_pdf_set() { return !env("ORBIMETER_PRINT_PDF").empty(); }

bool send_pdf_to_program(DataDir& dir, const std::string& name, std::string& error) {
    const std::string setting = env("ORBIMETER_PRINT_PDF");
    const SinkTarget target = parse_sink(setting, SinkTarget{});
    if (setting.front() != '|' || !target.is_command()) {
        error = "ORBIMETER_PRINT_PDF names no program (|program args)";
        return false;
    }
    std::string pdf;
    if (!dir.read_file(name, pdf, error)) return false;
    return send_to_sink(target, dir, pdf, error);
}

bool job_pages_wanted(const SinkTarget& target, const DataDir& dir) {
    return is_default_printer_file(target, dir) || print_pdf_set();
}

namespace {
PaperWriter* g_paper_writer = nullptr;
}  // namespace

void set_paper_writer(PaperWriter* writer) { g_paper_writer = writer; }
PaperWriter* paper_writer() { return g_paper_writer; }

SinkTarget plotter_sink(const DataDir& dir) { return parse_sink(env("ORBIMETER_PLOTTER"), printer_sink(dir)); }

bool plotter_sink_set() { return !env("ORBIMETER_PLOTTER").empty(); }

PrintJob::PrintJob(SinkTarget target, DataDir& dir) : target_(std::move(target)), dir_(dir) {}

PrintJob::~PrintJob() {
    std::string ignored;
    close(ignored);
}

bool PrintJob::open(std::string& error) {
    if (open_) return true;
    if (!target_.is_command()) {
        open_ = true;
        return true;
    }
    // A program that stops reading must not end this one.
    ::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "cannot start printer " + target_.describe() + ": " + std::strerror(errno);
        return false;
    }
    // The child tells its exec failure through a second pipe that closes on success.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = "cannot start printer " + target_.describe() + ": " + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    std::vector<char*> argv;
    for (auto& w : target_.command) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        error = "cannot start printer " + target_.describe() + ": " + std::strerror(errno);
        for (int fd : {fds[0], fds[1], report[0], report[1]}) ::close(fd);
        return false;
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
        error = "cannot run printer " + target_.describe() + ": " + std::strerror(err);
        return false;
    }
    pipe_fd_ = fds[1];
    child_ = pid;
    open_ = true;
    return true;
}

bool PrintJob::write(std::string_view bytes, std::string& error) {
    if (!open_ && !open(error)) return false;
    if (!target_.is_command()) {
        // A file in the data directory or elsewhere; the full-disk seam holds for both.
        return dir_.append_to(target_.file, bytes, error);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(pipe_fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = errno;
            if (err == EPIPE) {
                // The program ended before it took all bytes: say how it ended.
                std::string why;
                if (close(why)) why = "printer " + target_.describe() + " ended before it read everything";
                error = why;
            } else {
                error = "cannot write to printer " + target_.describe() + ": " + std::strerror(err);
            }
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool PrintJob::close(std::string& error) {
    if (!open_) return true;
    open_ = false;
    if (!target_.is_command()) return true;
    ::close(pipe_fd_);
    pipe_fd_ = -1;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(child_, &status, 0);
    } while (r < 0 && errno == EINTR);
    child_ = -1;
    if (r < 0) {
        error = "printer " + target_.describe() + ": " + std::strerror(errno);
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "printer " + target_.describe() + " " + status_text(status);
        return false;
    }
    return true;
}

bool send_to_sink(const SinkTarget& target, DataDir& dir, std::string_view bytes, std::string& error) {
    PrintJob job(target, dir);
    if (!job.open(error) || !job.write(bytes, error)) {
        std::string ignored;
        job.close(ignored);
        return false;
    }
    return job.close(error);
}

}  // namespace orbi

namespace orbi {

bool print_job(DataDir& dir, std::string_view bytes, std::string& paper, std::string& error) {
    paper.clear();
    const SinkTarget target = printer_sink(dir);
    if (!send_to_sink(target, dir, bytes, error)) return false;
    PaperWriter* writer = paper_writer();
    if (!writer || bytes.empty() || !job_pages_wanted(target, dir)) return true;
    const std::string name = writer->next_name(dir);
    if (!writer->write(dir, name, bytes, error)) return false;
    paper = name;
    return true;
}

}  // namespace orbi
