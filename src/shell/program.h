#pragma once
// The program: start-up, the first chart, the main menu and the end of the run.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "state/chart_state.h"
#include "state/session.h"

namespace orbi {

// Start sequence step 1, also "p" and the house-system command: the first
// person's data, the computation of slot 0 from data set 0, and its copy into slot 2.
void new_first_chart(Session& s);

// The main menu and its commands until "e". Returns the exit status: 0, or 1
// when the data sets were to be saved and could not be (message in `error`).
int run_program(Session& s, std::string& error);

// The end of the run: the save question for KONFIG.DAT and "Конец работы".
int end_of_run(Session& s, std::string& error);

// The screen that says which configuration files a first start created.
void show_created_files(Session& s, const std::vector<std::string>& created);
// The entries of the configuration files that start-up took otherwise than
// they stood, shown for a moment before the first data entry.
void show_start_notices(Session& s, const std::vector<std::string>& notices);

// Owns the chart state, the console and the data directory for the whole run.
class Program {
public:
    Program(KeySource& keys, ScreenSink* sink, std::filesystem::path data_dir);

    // Start-up and the whole run. Returns the exit status; after a file error
    // it is 1 and `error` names the file.
    int run(std::string& error);

    ChartState& state() { return st_; }
    Console& console() { return con_; }
    DataDir& data_dir() { return dir_; }
    Session session() { return Session{st_, con_, dir_}; }

    // Where a headless run writes its graphics pages as PNG files (empty: nowhere).
    void set_pictures_dir(std::filesystem::path dir) { pictures_dir_ = std::move(dir); }
    const std::filesystem::path& pictures_dir() const { return pictures_dir_; }

private:
    std::filesystem::path pictures_dir_;
    ChartState st_;
    Console con_;
    DataDir dir_;
};

}  // namespace orbi
