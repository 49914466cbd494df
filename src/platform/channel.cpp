// Channels on the screen, the printer sink and the files of the data directory.
#include "platform/channel.h"

#include <algorithm>
#include <cctype>

#include "platform/cp866.h"

namespace orbi {

// Gives channels 1 and 2 one interface over the console, a print job and data files. open_channel
// picks the device by name and fills a slot, and the other calls look that slot up through find.
// Screen text goes straight to the console, while printer and file text gathers in pending: the
// printer receives it at line ends or in large pieces, a file on close. close_channel empties the
// slot, hands on what is left and returns the error kept from earlier writes, so callers learn of
// a failed write there.
enum class Device { screen, printer, file };

// State of one open channel. Which members are set follows from device and mode: reader for an
// input file, records for a random file, job for the printer; the readers and record calls test
// these pointers instead of the mode.
struct Channels::Channel {
    Device device = Device::file;
    ChannelMode mode = ChannelMode::output;
    std::string name;
    int width = 255;
    int column = 1;       // next column on the current line
    std::string pending;  // bytes not yet handed on (files, printer)
    std::string error;    // the first write failure, reported on close
    std::optional<TextReader> reader;
    std::unique_ptr<RecordFile> records;
    std::unique_ptr<PrintJob> job;
    std::string paper;      // where the job's pages go, when anywhere
    std::string job_bytes;  // every byte of the job, for its pages
};

namespace {

// The casts matter: CP866 letters are bytes above 127, and a negative char passed to toupper is
// undefined behaviour.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(uint8_t(x)) == std::toupper(uint8_t(y));
           });
}

// The printer gets its bytes line by line, or in pieces of this size.
constexpr size_t PRINTER_CHUNK = 4096;

}  // namespace

Channels::Channels(Console& con, DataDir& dir) : con_(con), dir_(dir) {}

// Closing here still writes gathered file text and finishes a print job; with no caller left to
// tell, the messages are dropped.
Channels::~Channels() {
    std::string ignored;
    for (int n = 1; n <= 2; ++n) close_channel(n, ignored);
}

// The channel number is the array index, so slot 0 stays empty. A null result covers both a wrong
// number and a closed channel.
Channels::Channel* Channels::find(int n) const {
    if (n < 1 || n > 2) return nullptr;
    return channels_[size_t(n)].get();
}

bool Channels::is_open(int n) const { return find(n) != nullptr; }

bool Channels::open_channel(int n, std::string_view name, ChannelMode mode, int record_length,
                            std::string& error) {
    if (n < 1 || n > 2) {
        error = "channel " + std::to_string(n) + " does not exist";
        return false;
    }
    std::string ignored;
    // Closing before opening lets a file just written on this channel be read back: its text
    // reaches the disk only on close.
    close_channel(n, ignored);
    auto ch = std::make_unique<Channel>();
    ch->mode = mode;
    ch->name = std::string(name);
    if (same_name(name, "SCRN:")) {
        ch->device = Device::screen;
        if (mode != ChannelMode::output && mode != ChannelMode::append) {
            error = "the screen SCRN: can only be written";
            return false;
        }
    } else if (same_name(name, "LPT1:")) {
        ch->device = Device::printer;
        if (mode != ChannelMode::output && mode != ChannelMode::append) {
            error = "the printer LPT1: can only be written";
            return false;
        }
        ch->job = std::make_unique<PrintJob>(printer_sink(dir_), dir_);
        // A printer that is not ready still gets its pages: the job goes on
        // into them and close_channel reports the printer.
        if (!ch->job->open(error)) {
            if (!ch->job->not_ready()) return false;
            ch->error = error;
            error.clear();
        }
        PaperWriter* writer = paper_writer();
        // A non-empty paper name is also the switch that makes write_channel collect job_bytes, so
        // it has to be settled before the first write.
        if (writer && job_pages_wanted(printer_sink(dir_), dir_)) ch->paper = writer->next_name(dir_);
    } else {
        ch->device = Device::file;
        if (mode == ChannelMode::input) {
            std::string bytes;
            if (!dir_.read_file(name, bytes, error)) return false;
            ch->reader.emplace(std::move(bytes));
        } else if (mode == ChannelMode::random) {
            ch->records = std::make_unique<RecordFile>(dir_, std::string(name), record_length);
            if (!ch->records->open(error)) return false;
        }
    }
    // Stored only after everything has opened; an early return above drops ch and leaves the
    // channel closed.
    channels_[size_t(n)] = std::move(ch);
    return true;
}

void Channels::set_width(int n, int width) {
    if (Channel* ch = find(n)) ch->width = std::clamp(width, 1, 255);
}

bool Channels::close_channel(int n, std::string& error) {
    if (!find(n)) return true;
    // Taken out first: whatever a close throws, the job is finished once.
    const std::unique_ptr<Channel> owned = std::move(channels_[size_t(n)]);
    Channel* ch = owned.get();
    // Starts from the write error kept during the job, and for the printer a later failure does
    // not replace it, so the root cause is reported.
    std::string err = ch->error;
    if (ch->device == Device::printer) {
        last_paper_.clear();
        std::string e;
        // After an earlier error the rest is not sent, but the job is still closed below.
        if (!ch->pending.empty() && err.empty() && !ch->job->write(ch->pending, e)) err = e;
        if (!ch->job->close(e) && err.empty()) err = e;
        // The pages follow the job only when the job itself reached the file,
        // or stand in for it when the printer was not ready.
        PaperWriter* writer = paper_writer();
        const bool not_ready = ch->job->not_ready();
        if ((err.empty() || not_ready) && writer && !ch->paper.empty() && !ch->job_bytes.empty()) {
            std::string name = ch->paper;
            if (!writer->write(dir_, name, ch->job_bytes, e)) {
                if (err.empty()) err = pages_fault(e);
            } else {
                last_paper_ = name;
                // The pages exist, yet the printer did not print: the notice goes out as the error
                // and names the file that holds them.
                if (not_ready) err = ch->job->notice("; страницы в "_cp + name);
            }
        }
    } else if (ch->device == Device::file) {
        std::string e;
        // An output channel closed without any write still creates its file, with empty content.
        if (ch->mode == ChannelMode::output && !dir_.write_file(ch->name, ch->pending, e)) err = e;
        if (ch->mode == ChannelMode::append && !dir_.append_file(ch->name, ch->pending, e)) err = e;
        if (ch->records) ch->records->close();
    }
    if (!err.empty()) {
        error = err;
        return false;
    }
    return true;
}

void Channels::write_channel(int n, std::string_view bytes) {
    Channel* ch = find(n);
    if (!ch || ch->mode == ChannelMode::input || ch->mode == ChannelMode::random) return;
    if (ch->device == Device::screen) {
        con_.print(bytes);
        return;
    }
    // Marks where this call's bytes begin in pending, so that job_bytes also receives the line
    // breaks inserted below. Pending is emptied as the printer takes it; job_bytes keeps the whole
    // job.
    const size_t before = ch->pending.size();
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            ch->column = 1;
        } else {
            // The break comes before the character that does not fit, not after the last that
            // does. With width 40 the 40th character leaves column at 41 and only a 41st brings CR
            // LF, so a full line followed by its own line end gets no blank line after it.
            if (ch->width != 255 && ch->column > ch->width) {
                ch->pending += "\r\n";
                ch->column = 1;
            }
            ++ch->column;
        }
        ch->pending.push_back(c);
    }
    if (!ch->paper.empty()) ch->job_bytes.append(ch->pending, before);
    // Once error is set nothing more is sent, and the first message stays for close_channel.
    if (ch->device == Device::printer && ch->pending.size() >= PRINTER_CHUNK && ch->error.empty()) {
        ch->job->write(ch->pending, ch->error);
        ch->pending.clear();
    }
}

void Channels::write_line(int n, std::string_view bytes) {
    Channel* ch = find(n);
    if (!ch) return;
    write_channel(n, bytes);
    if (ch->device == Device::screen) {
        con_.newline();
        return;
    }
    write_channel(n, "\r\n");
    // Each printed line reaches the printer when it is complete.
    if (ch->device == Device::printer && ch->error.empty()) {
        ch->job->write(ch->pending, ch->error);
        ch->pending.clear();
    }
}

int Channels::column(int n) const {
    Channel* ch = find(n);
    if (!ch) return 1;
    // The console keeps its own cursor, and screen writes never touch ch->column.
    return ch->device == Device::screen ? con_.cursor_col() : ch->column;
}

std::string Channels::read_item(int n) {
    Channel* ch = find(n);
    return ch && ch->reader ? ch->reader->read_item() : std::string();
}

std::string Channels::read_line(int n) {
    Channel* ch = find(n);
    return ch && ch->reader ? ch->reader->read_line() : std::string();
}

bool Channels::at_end(int n) const {
    Channel* ch = find(n);
    // A channel without a reader counts as ended, so a loop reading until the end stops at once.
    return !ch || !ch->reader || ch->reader->at_end();
}

long long Channels::channel_length(int n) const {
    Channel* ch = find(n);
    if (!ch) return 0;
    if (ch->records) return ch->records->byte_length();
    return 0;
}

std::string Channels::get_record(int n, long long record) {
    Channel* ch = find(n);
    return ch && ch->records ? ch->records->get(record) : std::string();
}

bool Channels::put_record(int n, long long record, std::string_view bytes, std::string& error) {
    Channel* ch = find(n);
    if (!ch || !ch->records) {
        error = "channel " + std::to_string(n) + " is not open for records";
        return false;
    }
    return ch->records->put(record, bytes, error);
}

}  // namespace orbi
