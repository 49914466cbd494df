#pragma once
// The printer and the plotter of the host.
//
// What the program writes to "LPT1:" goes to the printer sink: by default the
// file LPT1.PRN in the data directory (appended, raw bytes). ORBIMETER_PRINTER
// names another file, or, starting with "|", a program and its arguments
// (split on blanks, run without a shell) that gets the bytes on its standard
// input. ORBIMETER_PLOTTER does the same for plot files handed to the plotter;
// without it they go where the printer's bytes go, as "PRINT NAVO.HP" sent them
// to the printer (the shell hands them to no sink then: it draws them itself).
//
// What goes wrong with a job is said in a notice for the screen (CP866, in
// Russian), naming the printer or the plotter and its file or program, and
// fitted to PRINTER_NOTICE_WIDTH columns.
//
//     PrintJob job(printer_sink(dir), dir);
//     if (!job.open(err) || !job.write(bytes, err) || !job.close(err)) report(err);
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace orbi {

struct SinkTarget {
    // A file (appended to), or a program fed on its standard input.
    std::filesystem::path file;
    std::vector<std::string> command;
    // The sink takes plots ("Плоттер" in notices), not printouts.
    bool plotter = false;
    // How long it may take a job's bytes and, for a program, to end.
    int time_limit_ms = PRINTER_TIME_LIMIT_MS;
    bool is_command() const { return !command.empty(); }
    // How the target is named on the screen (CP866): the file's path, or the
    // program and its arguments.
    std::string describe() const;
};

// The columns a printer or plotter notice fits: the narrowest place one is
// shown, the biorhythm screen's line from column 10.
constexpr size_t PRINTER_NOTICE_WIDTH = 70;

// A notice about a job on `target` (CP866): "Принтер NAME: WHAT", "Плоттер"
// for a plot; NAME loses its middle to "..." where the whole would not fit
// `width` columns, WHAT is kept whole.
std::string sink_notice(const SinkTarget& target, const std::string& name, std::string_view what,
                        size_t width = PRINTER_NOTICE_WIDTH);
// Why pages of a job were not written, from the writer's message, as a notice.
std::string pages_fault(std::string_view error);

// A setting as ORBIMETER_PRINTER takes it: "" gives `fallback`, "|prog args"
// a program, anything else a file name (relative to the current directory).
SinkTarget parse_sink(std::string_view setting, const SinkTarget& fallback);

// The printer sink of this run: ORBIMETER_PRINTER, else LPT1.PRN in the data
// directory (also for a "|" that names no program, which printer_setting_fault
// names).
SinkTarget printer_sink(const DataDir& dir);
// What is wrong with ORBIMETER_PRINTER, in a few Russian words (CP866) for
// the screen: "не указана |программа" for a "|" without a program; "" when
// nothing is.
std::string printer_setting_fault();
// The plotter sink: ORBIMETER_PLOTTER, else the printer sink.
SinkTarget plotter_sink(const DataDir& dir);
// True when ORBIMETER_PLOTTER names a plotter; without one (also for a "|"
// that names no program, which plotter_setting_fault names) the program
// keeps its plots in their files and draws them as pictures itself.
bool plotter_sink_set();
// What is wrong with ORBIMETER_PLOTTER, as printer_setting_fault says it.
std::string plotter_setting_fault();

// One job on a sink: the program is started by open() and waited for by close();
// a file is appended to as the bytes come. Every failure becomes a message
// (a notice, see sink_notice); nothing is thrown.
class PrintJob {
public:
    PrintJob(SinkTarget target, DataDir& dir);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // A file is opened without waiting: a pipe or device with nobody reading
    // it is "not ready" (false, and not_ready() is set).
    bool open(std::string& error);
    // A write that fails takes the whole job back: a printer file that is a
    // regular file is cut back to its length before the job. No later write
    // of the job is made then.
    bool write(std::string_view bytes, std::string& error);
    // Ends the job; for a program, closes its input and waits for it (a
    // program that fails or ends with a status other than 0 is an error, and
    // one that has not ended the target's time_limit_ms after open() is stopped:
    // one bound for the whole job, writing and ending).
    bool close(std::string& error);
    // The whole job: open, write the bytes, close (always closed; the first error).
    bool run(std::string_view bytes, std::string& error);
    bool is_open() const { return open_; }
    // The printer did not take the job because nothing reads it.
    bool not_ready() const { return not_ready_; }
    // For a program: the errno that kept it from starting (0: none), and its
    // wait status once it ended of itself (-1: not ended, or stopped).
    int start_errno() const { return start_errno_; }
    int end_status() const { return end_status_; }
    int time_limit_ms() const { return target_.time_limit_ms; }
    // The notice of the job's failure with `more` after what went wrong
    // (the whole fitted to the width).
    std::string notice(std::string_view more = {}) const;

private:
    void take_back();
    // Records what went wrong and gives its notice in `error`; false.
    bool fail(std::string& error, std::string what);
    std::string shown_target() const;

    SinkTarget target_;
    DataDir& dir_;
    bool open_ = false;
    bool failed_ = false;
    bool not_ready_ = false;
    int fd_ = -1;  // the printer file, or the program's input
    bool regular_ = false;
    long long start_length_ = 0;  // of a regular printer file when the job began
    long long deadline_ = 0;      // monotonic ms: the job's time is up
    pid_t child_ = -1;
    int start_errno_ = 0;
    int end_status_ = -1;
    std::string what_;  // what went wrong, in the notice's words
};

// Whether a sink is the default printer file, LPT1.PRN of the data directory.
bool is_default_printer_file(const SinkTarget& target, const DataDir& dir);

// ORBIMETER_PRINT_PDF="|program args": the program that gets each finished
// print job's PDF pages on its standard input, beside the printer sink.
bool print_pdf_set();
// Hands the PDF file `name` of the data directory to that program (run
// without a shell); false with a message when the setting names no program,
// the program cannot be started or ends with a status other than 0, and
// `reason` the same in a few Russian words (CP866) for the screen. The file
// stays as it is either way.
bool send_pdf_to_program(DataDir& dir, const std::string& name, std::string& error, std::string& reason);

// Whether a job on `target` gets its pages written: on the default printer
// file, and wherever the pages also go to ORBIMETER_PRINT_PDF's program.
bool job_pages_wanted(const SinkTarget& target, const DataDir& dir);

// Pages of finished print jobs. The printer knows nothing of pages: the shell
// installs a writer, and each job that a channel on "LPT1:" sends to the
// default printer file (or to any sink while ORBIMETER_PRINT_PDF is set) is
// also handed to it, under a name of its own that the writer chose when the
// job began.
class PaperWriter {
public:
    virtual ~PaperWriter() = default;
    // The file of the data directory the pages of the next job go to.
    virtual std::string next_name(const DataDir& dir) const = 0;
    // Writes the pages of one job's bytes as a new file under that name, or
    // under the next free name when it is taken meanwhile (`name` then says
    // which); an existing file is never replaced. False with a message.
    virtual bool write(DataDir& dir, std::string& name, std::string_view job, std::string& error) = 0;
    // What the screen should say about the pages `name` once their job has
    // ended, instead of where they are (CP866); "" when nothing went wrong.
    virtual std::string notice(const std::string& name) const {
        (void)name;
        return {};
    }
};

// The writer of this run (none: nullptr). The writer outlives its use.
void set_paper_writer(PaperWriter* writer);
PaperWriter* paper_writer();

// A whole print job for the printer, sent to the printer sink; its pages are
// also written where job_pages_wanted says so, as for a channel on "LPT1:",
// and kept as well when the printer is not ready. `paper` gets the name of the
// pages' file, or "" when there are none.
bool print_job(DataDir& dir, std::string_view bytes, std::string& paper, std::string& error);

// Sends a whole byte string to a sink as one job.
bool send_to_sink(const SinkTarget& target, DataDir& dir, std::string_view bytes, std::string& error);

}  // namespace orbi
