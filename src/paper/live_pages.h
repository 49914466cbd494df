#pragma once
// The pages of every print job that goes to the printer file LPT1.PRN, each
// job in a PDF of its own beside it: LPT1-001.pdf, LPT1-002.pdf, ... in the
// data directory (LPT1-1000.pdf after LPT1-999.pdf), drawn for the configured
// printer type on fan-fold paper.
// With ORBIMETER_PRINT_PDF set, every job gets its PDF, and the finished file
// is handed to that program. With a screen, the program's failure becomes the
// notice the screen shows after the job (notice()); without one it is the
// write's error. The job's file stays either way, and nothing here waits for
// a key: the job is finished before anything else happens.
#include "platform/console.h"
#include "platform/printer.h"
#include "state/chart_state.h"

namespace orbi::paper {

class LivePages : public PaperWriter {
public:
    explicit LivePages(const ChartState& st, Console* screen = nullptr) : st_(st), screen_(screen) {}
    std::string next_name(const DataDir& dir) const override;
    bool write(DataDir& dir, std::string& name, std::string_view job, std::string& error) override;
    std::string notice(const std::string& name) const override;

private:
    // The finished PDF file to ORBIMETER_PRINT_PDF's program.
    bool hand_to_program(DataDir& dir, const std::string& name, std::string& error);

    const ChartState& st_;
    Console* screen_;
    // The last pages the program did not take, and the notice about them.
    std::string refused_name_, refused_notice_;
};

// Installs the pages for the lifetime of the object (the program's run).
class LivePagesInstalled {
public:
    explicit LivePagesInstalled(const ChartState& st, Console* screen = nullptr) : pages_(st, screen) {
        set_paper_writer(&pages_);
    }
    ~LivePagesInstalled() { set_paper_writer(nullptr); }
    LivePagesInstalled(const LivePagesInstalled&) = delete;
    LivePagesInstalled& operator=(const LivePagesInstalled&) = delete;

private:
    LivePages pages_;
};

}  // namespace orbi::paper
