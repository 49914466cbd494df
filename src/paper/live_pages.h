#pragma once
// The pages of every print job that goes to the printer file LPT1.PRN, each
// job in a PDF of its own beside it: LPT1-001.pdf, LPT1-002.pdf, ... in the
// data directory (LPT1-1000.pdf after LPT1-999.pdf), drawn for the configured
// printer type on fan-fold paper.
// With ORBIMETER_PRINT_PDF set, every job gets its PDF, and the finished file
// is handed to that program; its failure is shown on row 25 of `screen`
// (without a screen it is the write's error), and the job's file stays.
#include "platform/console.h"
#include "platform/printer.h"
#include "state/chart_state.h"

namespace orbi::paper {

class LivePages : public PaperWriter {
public:
    explicit LivePages(const ChartState& st, Console* screen = nullptr) : st_(st), screen_(screen) {}
    std::string next_name(const DataDir& dir) const override;
    bool write(DataDir& dir, std::string& name, std::string_view job, std::string& error) override;

private:
    // The finished PDF file to ORBIMETER_PRINT_PDF's program.
    bool hand_to_program(DataDir& dir, const std::string& name, std::string& error);

    const ChartState& st_;
    Console* screen_;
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
