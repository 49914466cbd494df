#include "commands/charts_command.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <streambuf>
#include <system_error>
#include <thread>
#include <vector>

#include "commands/batch.h"
#include "commands/command_line.h"
#include "entry/aaf.h"
#include "entry/register_json.h"
#include "entry/register_records.h"
#include "platform/files.h"
#include "platform/json_writer.h"
#include "platform/quoted_text.h"
#include "platform/terminal.h"
#include "platform/worker_threads.h"
#include "state/ephemeris_kind.h"

namespace orbi {

namespace {

// Records in flight: blocks of BLOCK_RECORDS, BLOCKS_PER_THREAD per worker,
// read ahead, being charted, or waiting for the blocks before them to be written.
// The first FIRST_RECORDS records travel in blocks of FIRST_BLOCK_RECORDS, so
// that a short input reaches every thread at once and they finish together.
constexpr size_t BLOCK_RECORDS = 32;
constexpr size_t FIRST_BLOCK_RECORDS = 4;
constexpr long long FIRST_RECORDS = 4096;
constexpr size_t BLOCKS_PER_THREAD = 4;
constexpr int MAX_THREADS = 256;
// A register file is read this many records at a time.
constexpr long long REGISTER_READ_RECORDS = 256;
// Room for the usual output line, so that it is written without moving.
constexpr size_t LINE_BYTES = 6144;
// The output is written in pieces of about this size.
constexpr size_t OUTPUT_BYTES = size_t(1) << 16;

// One record of the input and its output line.
struct Job {
    // As read: a register record's bytes, an exchange record, or a JSON line.
    long long record = 0;
    int line_number = 0;  // 0 for a register record
    std::string raw;
    std::optional<AafRecord> exchange;
    // As taken apart by the worker: the names of the record's person, when it has them.
    std::optional<std::string> surname, first_name;
    std::optional<ChartOptions> options;
    std::string error;  // the record could not be read or charted
    std::string line;   // the output line
};

// The bytes read to tell the input's form, then the rest of the stream.
class HeadThenRest : public std::streambuf {
public:
    HeadThenRest(std::string head, std::istream& rest) : head_(std::move(head)), rest_(rest) {
        setg(head_.data(), head_.data(), head_.data() + head_.size());
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        rest_.read(buffer_, sizeof buffer_);
        const std::streamsize got = rest_.gcount();
        if (got <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string head_;
    std::istream& rest_;
    char buffer_[1 << 16];
};

enum class Form { Register, Exchange, JsonLines };

bool looks_like_register(std::string_view head) {
    return head.size() >= size_t(PERSON_LENGTH) && head[20] == BAR && head[41] == BAR &&
           head.substr(PERSON_TEXT_LENGTH, 2) == LINE_END;
}

Form form_of(std::string_view head) {
    if (looks_like_register(head)) return Form::Register;
    size_t p = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (p < head.size() && (head[p] == ' ' || head[p] == '\t' || head[p] == '\r' || head[p] == '\n')) ++p;
    // As register import reads them: JSON lines begin with "{", anything else
    // is an exchange file, whose text before the first record is a comment.
    return p < head.size() && head[p] == '{' ? Form::JsonLines : Form::Exchange;
}

std::string utf8_of(const std::string& cp866) {
    int lacking = 0;
    return encode_text(cp866, TextEncoding::Utf8, lacking);
}

// What every record of the run shares: the house system and ephemeris of the command line.
struct RunOptions {
    std::string houses = "1";
    std::optional<std::string> ephemeris;
};

void chart_of_fields(const DataFields& f, const RunOptions& run, Job& job) {
    job.surname = utf8_of(f[F_SURNAME]);
    job.first_name = utf8_of(f[F_FIRST_NAME]);
    ChartOptions o;
    o.date = f[F_DATE];
    o.time = f[F_TIME];
    o.summer = f[F_SUMMER];
    o.zone = f[F_ZONE];
    o.lat = f[F_LAT];
    o.lon = f[F_LON];
    o.houses = run.houses;
    o.ephemeris = run.ephemeris;
    job.options = o;
}

// An option of chart's as a JSON value: a text, or a number as its shortest exact text.
std::string option_text(const nlohmann::json& v, const std::string& key) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) {
        char text[64];
        const auto r = std::to_chars(text, text + sizeof text, v.get<double>());
        return std::string(text, r.ptr);
    }
    throw ChartInputError{quoted_data(key) + " is neither a text nor a number"};
}

void chart_of_options(const nlohmann::json& j, const RunOptions& run, Job& job) {
    ChartOptions o;
    o.record_keys = true;
    o.houses = run.houses;
    o.ephemeris = run.ephemeris;
    try {
        for (const auto& [key, value] : j.items()) {
            const std::string text = option_text(value, key);
            if (key == "date")
                o.date = text;
            else if (key == "time")
                o.time = text;
            else if (key == "summer")
                o.summer = text;
            else if (key == "zone")
                o.zone = text;
            else if (key == "lat")
                o.lat = text;
            else if (key == "lon")
                o.lon = text;
            else if (key == "jd")
                o.jd = text;
            else if (key == "place")
                o.place = text;
            else if (key == "houses")
                o.houses = text;
            else if (key == "ephemeris")
                o.ephemeris = text;
            else
                throw ChartInputError{quoted_data(key) + " is not an option of chart"};
        }
    } catch (const ChartInputError& e) {
        job.error = e.message;
        return;
    }
    job.options = o;
}

// The records of the input in order, as read; the reading thread does no more.
class RecordSource {
public:
    RecordSource(Form form, std::istream& in, std::optional<RegisterFile>& reg)
        : form_(form), in_(in), reg_(reg), count_(reg ? reg->whole_count() : 0), aaf_(in) {}

    bool next(Job& job) {
        // The texts of the job before keep their room for this one.
        std::string line = std::move(job.line), raw = std::move(job.raw);
        job = Job{};
        job.line = std::move(line);
        job.line.clear();
        job.raw = std::move(raw);
        job.raw.clear();
        job.record = record_ + 1;
        switch (form_) {
            case Form::Register:
                if (reg_) {
                    if (job.record > count_) return false;
                    take_register_record(job);
                } else {
                    job.raw.resize(size_t(PERSON_LENGTH));
                    in_.read(job.raw.data(), PERSON_LENGTH);
                    if (in_.gcount() < PERSON_LENGTH) return false;
                }
                break;
            case Form::Exchange: {
                AafRecord r;
                if (!aaf_.next(r)) return false;
                job.line_number = r.line;
                job.exchange = std::move(r);
                break;
            }
            case Form::JsonLines: {
                bool found = false;
                while (!found && std::getline(in_, job.raw)) {
                    ++line_;
                    found = job.raw.find_first_not_of(" \t\r") != std::string::npos;
                }
                if (!found) return false;
                job.line_number = line_;
                break;
            }
        }
        ++record_;
        return true;
    }

    // Text that held no record at all (comments only, or no exchange file).
    bool only_comments() const { return form_ == Form::Exchange && record_ == 0 && aaf_.read_text(); }

private:
    // Record job.record of the register file, read with the ones after it
    // REGISTER_READ_RECORDS at a time.
    void take_register_record(Job& job) {
        const long long length = reg_->record_length();
        if (job.record < buffered_first_ || job.record >= buffered_first_ + buffered_count_) {
            buffered_first_ = job.record;
            buffered_count_ = std::min(REGISTER_READ_RECORDS, count_ - job.record + 1);
            reg_->read_records(buffered_first_, buffered_count_, buffered_);
        }
        job.raw.assign(buffered_, size_t((job.record - buffered_first_) * length), size_t(length));
    }

    Form form_;
    std::istream& in_;
    std::optional<RegisterFile>& reg_;
    long long count_;       // the whole records of the register file
    std::string buffered_;  // records buffered_first_ .. of the register file
    long long buffered_first_ = 0, buffered_count_ = 0;
    AafReader aaf_;
    long long record_ = 0;
    int line_ = 0;
};

// What the record says, in the worker: the source and the chart's options, or an error.
void take_apart(Job& job, const RunOptions& run) {
    if (job.exchange) {
        const ImportedRecord ir = fields_from_aaf(*job.exchange, TextEncoding::Utf8);
        if (ir.refusal.empty())
            chart_of_fields(ir.fields, run, job);
        else
            job.error = ir.refusal;
    } else if (job.line_number > 0) {
        const nlohmann::json j = nlohmann::json::parse(job.raw, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            job.error = "not a JSON object";
        } else if (is_record_json(j)) {
            const ImportedRecord ir = fields_from_json(j);
            if (ir.refusal.empty())
                chart_of_fields(ir.fields, run, job);
            else
                job.error = ir.refusal;
        } else {
            chart_of_options(j, run, job);
        }
    } else {
        DataFields f;
        for (const Column& c : PERSON_LAYOUT.columns)
            if (c.kind == ColumnKind::FIELD) f[c.field] = record_field(PERSON_LAYOUT, job.raw, c.field);
        chart_of_fields(f, run, job);
    }
}

// "source": where the record stands, and the names of its person.
void write_source(JsonWriter& w, const Job& job) {
    w.key("source");
    w.begin_object();
    w.integer("record", job.record);
    if (job.line_number > 0) w.integer("line", job.line_number);
    if (job.surname) w.text("surname", *job.surname);
    if (job.first_name) w.text("first_name", *job.first_name);
    w.end_object();
}

void chart_line(Job& job, const RunOptions& run) {
    take_apart(job, run);
    BatchChart chart;
    bool charted = false;
    if (job.options && job.error.empty()) {
        try {
            compute_batch_chart(*job.options, chart);
            charted = true;
        } catch (const ChartInputError& e) {
            job.error = e.message;
        }
    }
    job.line.clear();
    job.line.reserve(LINE_BYTES);
    JsonWriter w(job.line);
    w.begin_object();
    write_source(w, job);
    // The chart's own object after the source, or why there is none.
    if (charted)
        write_batch_chart(w, chart);
    else
        w.text("error", job.error);
    w.end_object();
    job.line += '\n';
}

// Reads, charts and writes. The calling thread reads the records in blocks;
// up to `threads` - 1 workers chart them, each started (through WorkerThreads)
// when a block waits that neither a waiting worker nor the reader will take,
// and the reader charts blocks too whenever it cannot read on. Whoever
// finishes the oldest block writes it and the finished blocks after it, so
// that no thread waits to be woken for each block. At most BLOCKS_PER_THREAD
// blocks per thread are in flight.
class Pipeline {
public:
    Pipeline(RecordSource& source, const RunOptions& run, std::ostream& out, std::ostream& err, bool progress,
             int threads)
        : source_(source),
          run_(run),
          out_(out),
          err_(err),
          progress_(progress),
          threads_(threads),
          ring_(size_t(threads) * BLOCKS_PER_THREAD) {}

    // The number of records that could not be charted.
    long long run() {
        if (threads_ <= 1) {
            Job job;
            while (source_.next(job)) {
                chart_line(job, run_);
                emit(job);
                if (output_.size() >= OUTPUT_BYTES) write_output();
            }
            write_output();
        } else {
            WorkerThreads threads;
            worker_threads_ = &threads;
            feed();
            finish();
            for (std::thread& w : workers_) w.join();
            worker_threads_ = nullptr;
        }
        if (progress_ && shown_records_ > 0) err_ << "\rorbimeter charts: " << shown_records_ << " records\n";
        return failed_;
    }

private:
    struct Block {
        std::vector<Job> jobs;
        bool done = false;
    };

    Block& slot(long long n) { return ring_[size_t(n % static_cast<long long>(ring_.size()))]; }

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            work_ready_.wait(lock, [this] { return claimed_ < placed_ || input_done_; });
            --idle_;
            if (claimed_ == placed_) return;
            chart_block(lock);
        }
    }

    // Charts the next block not yet taken (under the lock, which it lets go
    // meanwhile), then writes what is finished in order.
    void chart_block(std::unique_lock<std::mutex>& lock) {
        Block& block = slot(claimed_++);
        lock.unlock();
        for (Job& job : block.jobs) chart_line(job, run_);
        lock.lock();
        block.done = true;
        if (writing_) return;  // the thread writing finds it done
        writing_ = true;
        while (written_ < placed_ && slot(written_).done) {
            Block& oldest = slot(written_);
            lock.unlock();
            for (const Job& job : oldest.jobs) emit(job);
            write_output();
            lock.lock();
            // The jobs stay, with the room of their texts, for the block read into this slot next.
            oldest.done = false;
            ++written_;
        }
        writing_ = false;
        written_more_.notify_one();
    }

    // Reads the input into blocks, charting while the window is full.
    void feed() {
        const long long window = static_cast<long long>(ring_.size());
        std::unique_lock<std::mutex> lock(mutex_);
        bool more = true;
        while (more) {
            while (placed_ >= written_ + window) {
                if (claimed_ < placed_)
                    chart_block(lock);
                else
                    written_more_.wait(lock);
            }
            // Workers touch only the blocks before placed_: this one is the reader's.
            Block& block = slot(placed_);
            const size_t records = read_ < FIRST_RECORDS ? FIRST_BLOCK_RECORDS : BLOCK_RECORDS;
            lock.unlock();
            block.jobs.resize(records);
            size_t n = 0;
            while (n < records && (more = source_.next(block.jobs[n]))) ++n;
            block.jobs.resize(n);
            read_ += static_cast<long long>(n);
            lock.lock();
            if (n == 0) break;
            ++placed_;
            work_ready_.notify_one();
            // A worker more only for a block that neither a waiting worker nor
            // the reader (which charts one when it can read no further) takes up.
            if (placed_ - claimed_ > idle_ + 1 && int(workers_.size()) < threads_ - 1) {
                lock.unlock();
                std::thread worker;
                try {
                    worker = worker_threads_->start([this] {
                        worker_threads_->settle();
                        work();
                    });
                } catch (const std::system_error&) {
                    // No thread to be had: the threads there are (the reader at least) chart on.
                }
                lock.lock();
                if (worker.joinable()) workers_.push_back(std::move(worker));
            }
        }
        input_done_ = true;
        work_ready_.notify_all();
    }

    // Charts what no worker has taken and waits until every block is written.
    void finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (claimed_ < placed_) chart_block(lock);
        written_more_.wait(lock, [this] { return written_ == placed_; });
    }

    // The lines emitted are written in pieces of at least OUTPUT_BYTES (and after each block).
    void emit(const Job& job) {
        output_ += job.line;
        if (!job.error.empty()) ++failed_;
        ++shown_records_;
        if (progress_) {
            const auto now = std::chrono::steady_clock::now();
            if (now - shown_ > std::chrono::milliseconds(250)) {
                err_ << "\rorbimeter charts: " << shown_records_ << " records" << std::flush;
                shown_ = now;
            }
        }
    }

    void write_output() {
        out_.write(output_.data(), std::streamsize(output_.size()));
        output_.clear();
    }

    RecordSource& source_;
    const RunOptions& run_;
    std::ostream& out_;
    std::ostream& err_;
    bool progress_;
    int threads_;
    std::vector<Block> ring_;
    std::mutex mutex_;
    std::condition_variable work_ready_, written_more_;
    // Started as the blocks come, up to threads_ - 1: a short input starts few.
    std::vector<std::thread> workers_;
    WorkerThreads* worker_threads_ = nullptr;           // while they run
    long long idle_ = 0;                                // workers waiting for a block
    long long placed_ = 0, claimed_ = 0, written_ = 0;  // blocks
    long long read_ = 0;                                // records, by the reader
    bool input_done_ = false;
    bool writing_ = false;  // a thread is writing the finished blocks
    // Touched only by the thread writing (or, on one thread, by the reader).
    long long failed_ = 0, shown_records_ = 0;  // records
    std::chrono::steady_clock::time_point shown_{};
    std::string output_;  // lines not yet written
};

int charts_command(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err,
                   bool progress) {
    CLI::App app{
        "The chart of every record of a name register (PERSON.TXT), an exchange file (AAF) or JSON\n"
        "lines (records of register export, or objects of chart's options such as\n"
        "{\"jd\": 2460311.0, \"lat\": \"+52.3105\", \"lon\": \"-013.2400\"}), one JSON object per line in\n"
        "the input's order: chart's object with \"source\", or \"source\" and \"error\".",
        "orbimeter charts"};
    RunOptions run;
    std::string input = "-";
    std::string threads_text = std::to_string(std::min(allowed_cores(), MAX_THREADS));
    app.add_option("--ephemeris", run.ephemeris,
                   "classic (default) or precise; ORBIMETER_EPHEMERIS says the same when not given");
    app.add_option("--houses", run.houses, "house system 1-9 for records that name none (default 1)");
    app.add_option("--threads", threads_text,
                   "charts computed at once, 1-256 (default: one per core it may use)")
        ->type_name("N");
    app.add_option("FILE", input, "PERSON.TXT, an AAF file or JSON lines (- or none: standard input)");
    if (!parse_command_options(app, args, 1, out)) return 0;
    const std::optional<int> threads = option_number(threads_text, 1, MAX_THREADS);
    if (!threads)
        throw UsageError{"--threads: " + quoted_data(threads_text) + " is not a number of threads 1-" +
                         std::to_string(MAX_THREADS)};
    const EphemerisChoice choice = choose_ephemeris(run.ephemeris);
    if (!choice.error.empty()) throw UsageError{choice.error};
    {
        const std::string text = run.houses;
        const bool ok = text.size() == 1 && text[0] >= '1' && text[0] <= '9';
        if (!ok) throw UsageError{"--houses: " + quoted_data(text) + " is not a house system 1-9"};
    }

    std::ifstream file_in;
    std::istream* source_in = &open_input(input, in, file_in);
    std::string head(size_t(PERSON_LENGTH), '\0');
    source_in->read(head.data(), PERSON_LENGTH);
    head.resize(size_t(source_in->gcount()));
    const Form form = form_of(head);

    // A register file is read through the register; a stream record by record.
    std::optional<DataDir> dir;
    std::optional<RegisterFile> reg;
    if (form == Form::Register && input != "-") {
        const std::filesystem::path path(input);
        dir.emplace(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
        reg.emplace(*dir, path.filename().string(), PERSON_LENGTH);
        if (!reg->is_open()) throw UsageError{"cannot open " + escaped_text(input)};
        if (reg->ends_in_partial())
            err << "orbimeter charts: " << escaped_text(input) << " ends in a partial record: the "
                << reg->whole_count() << " whole records are charted\n";
    }
    file_in.clear();
    HeadThenRest buffer(std::move(head), *source_in);
    std::istream stream(&buffer);
    RecordSource source(form, stream, reg);
    Pipeline pipeline(source, run, out, err, progress, *threads);
    const long long failed = pipeline.run();
    if (source.only_comments())
        throw UsageError{
            "the input is neither a name register (PERSON.TXT), an exchange file nor JSON lines: "
            "it holds no record (#A93)"};
    out.flush();
    if (!out) throw UsageError{"the output cannot be written"};
    return failed > 0 ? 2 : 0;
}

}  // namespace

int run_charts(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err,
               bool progress) {
    try {
        return charts_command(args, in, out, err, progress);
    } catch (const CLI::ParseError& e) {
        err << "orbimeter charts: " << parse_error_text(e) << '\n';
        return 1;
    } catch (const UsageError& e) {
        err << "orbimeter charts: " << e.message << '\n';
        return 1;
    }
}

int run_charts_command(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return run_charts(command_words(argc, argv), std::cin, std::cout, std::cerr, error_output_is_terminal());
}

}  // namespace orbi
