#include "shell/program.h"

#include "chart/chart_compute.h"
#include "entry/banner.h"
#include "entry/chart_form.h"
#include "entry/prompts.h"
#include "paper/live_pages.h"
#include "platform/cp866.h"
#include "platform/headless.h"
#include "platform/shell_ops.h"
#include "shell/config_dialog.h"
#include "shell/main_menu.h"
#include "shell/operations.h"
#include "state/colors.h"
#include "state/config_files.h"

namespace orbi {

void new_first_chart(Session& s) {
    ChartState& st = s.st;
    st.chart_label = to_cp866("Карта1");
    st.subtitle = to_cp866(" <-карта");
    st.data_set = 0;
    enter_chart_data(s, 1);
    thinking(s, true);
    st.slot = 0;
    compute_chart(st, 0, 0);
    copy_slot(st, 2, 0);
    st.slot = 0;
}

int end_of_run(Session& s, std::string& error) {
    int status = 0;
    if (ask_key(s, "Cохранить     имена?     (j/n)"_cp, "j", "jn") == "j") {
        // A failed write leaves the old file as it was; the user may try again.
        while (!save_data_sets(s.st, s.dir, error)) {
            std::string again = ask_key(s, "KONFIG.DAT не записан! Еще раз? (j/n)"_cp, "j", "jn");
            if (again != "j") {
                status = 1;
                break;
            }
        }
    }
    normal_color(s);
    s.con.cls();
    s.con.print_line("Конец работы     "_cp);
    return status;
}

int run_program(Session& s, std::string& error) {
    new_first_chart(s);
    for (;;) {
        show_main_menu(s);
        MenuChoice c = read_menu_choice(s);
        switch (c.command) {
            case 'p':
                new_first_chart(s);
                break;
            case 's':
                s.st.data_set = 1;
                s.st.have_second = 1;
                s.st.chart_label = to_cp866("Карта 2 ");
                enter_chart_data(s, 1);
                break;
            case 'e':
                return end_of_run(s, error);
            case 'h':
                house_system_dialog(s);
                new_first_chart(s);
                break;
            case 'k':
                configuration_dialog(s);
                break;
            default:
                run_operation(s, c.operation);
                break;
        }
    }
}

void show_created_files(Session& s, const std::vector<std::string>& created) {
    if (created.empty()) return;
    show_banner(s);
    int row = 11;
    for (const std::string& name : created) {
        s.con.locate(row, 8);
        if (name == CONFIG_FILE)
            s.con.print("Файл KONFIGP.DAT создан с исходной конфигурацией."_cp);
        else
            s.con.print("Файл "_cp + name + " создан (33 пустые строки)."_cp);
        row += 2;
    }
    // The notice stays while the first data entry is being set up; a key
    // script's run takes no time for it.
    s.con.pause(2.0);
}

void show_start_notices(Session& s, const std::vector<std::string>& notices) {
    if (notices.empty()) return;
    show_banner(s);
    normal_colors(s);
    int row = 5;
    for (const std::string& text : notices) {
        if (row > 19) break;
        s.con.locate(row++, 4);
        s.con.print(text.substr(0, 75));
    }
    // Like the notice of created files, it stands while the first data entry
    // is being set up; a key script's run takes no time for it.
    s.con.present();
    s.con.pause(3.0);
}

Program::Program(KeySource& keys, ScreenSink* sink, std::filesystem::path data_dir)
    : con_(keys, sink), dir_(std::move(data_dir)) {}

int Program::run(std::string& error) {
    paper::LivePagesInstalled pages(st_, &con_);  // each print job on LPT1.PRN also as PDF pages
    // What a run that was killed in the middle of a save left behind.
    dir_.remove_stale_temporaries();
    if (real_folder(dir_, "PINPLOT")) DataDir(dir_.path("PINPLOT")).remove_stale_temporaries();
    std::vector<std::string> created, notices;
    if (!init_state(st_, dir_, created, notices, error)) return 1;
    Session s = session();
    show_created_files(s, created);
    show_start_notices(s, notices);
    return run_program(s, error);
}

int run_with_script(Program& program, ScriptKeys& keys, std::string& error) {
    int status = 0;
    try {
        status = program.run(error);
    } catch (const KeysExhausted&) {
        status = EXIT_KEYS_USED_UP;
    }
    if (!keys.used_up()) keys.snap();  // a used-up script printed its last screen already
    return status;
}

}  // namespace orbi
