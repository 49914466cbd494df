#include "shell/plot_output.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "astro/angles.h"
#include "entry/prompts.h"
#include "graphics/wheel.h"
#include "graphics/wheel_plotter.h"
#include "paper/plot_svg.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/shell_ops.h"
#include "state/colors.h"
#include "state/operations.h"

namespace orbi {

namespace {

constexpr const char* PINPLOT = "PINPLOT";
// The tripel plot's sheet while its wheels are written; the name has the form
// of the temporary files, which a later start removes when a run leaves one.
constexpr const char* TRIPEL_SHEET = "NAVO.HP.tmpTRIPEL";

// The folder the plot file lives in: the data directory, or the pin-printer
// program's folder inside it.
DataDir plot_folder(Session& s, const gfx::PlotFile& plot) {
    if (plot.config().type != 4) return s.dir;
    DataDir folder(s.dir.root() / PINPLOT);
    folder.simulate_full_disk(s.dir.full_disk());
    return folder;
}

// How a file of the plot folder is named to the user.
std::string shown_name(const gfx::PlotFile& plot, const std::string& name) {
    return plot.config().type == 4 ? std::string(PINPLOT) + "/" + name : name;
}

void row25_message(Session& s, std::string_view text, bool wait) {
    normal_colors(s);
    s.con.locate(25, 1);
    std::string line(text);
    line.resize(79, ' ');
    s.con.print(line);
    if (wait) wait_key(s);
}

// Waits until "j" is typed; every other key is passed over.
void wait_for_yes(Session& s) {
    for (;;) {
        std::string key = lower_case(s.con.wait_key());
        if (key == "j") return;
    }
}

void centred(Session& s, int row, std::string_view text) {
    s.con.locate(row, 40 - int(text.size()) / 2);
    s.con.print(text);
}

// The plot drawn as a picture beside its file; the name of the picture, or ""
// when it could not be written (the message is shown then).
std::string draw_picture(Session& s, const gfx::PlotFile& plot, const std::string& hp_name) {
    DataDir folder = plot_folder(s, plot);
    std::string bytes, error;
    if (!folder.read_file(hp_name, bytes, error)) {
        row25_message(s, error, true);
        return "";
    }
    std::string svg_name = hp_name.substr(0, hp_name.size() - 3) + ".svg";
    PlotPicture picture = plot_to_svg(bytes);
    if (!folder.write_output(svg_name, picture.svg, error)) {
        row25_message(s, error, true);
        return "";
    }
    return svg_name;
}

}  // namespace

bool plot_start(Session& s, gfx::PlotterConfig& pc, gfx::Sheet& sheet) {
    ChartState& st = s.st;
    pc = gfx::plotter_config(st);
    normal_colors(s);
    s.con.cls();
    if (pc.type_known && pc.type == 0) {
        s.con.locate(12, 21);
        s.con.print("Sie haben keinen Plotter konfiguriert!"_cp);
        wait_key(s);
        return false;
    }
    if (!gfx::sheet_for(pc, sheet)) {
        // A type the design does not know: no file rather than a sheet of unknown size.
        s.con.locate(12, 14);
        s.con.print(to_cp866("Неизвестный тип плоттера \"" + to_utf8(text_head(st.config[CFG_PLOTTER], 8)) +
                             "\" (KONFIGP.DAT, строка 6)"));
        s.con.locate(13, 14);
        s.con.print("Допустимы типы 0 ... 8. Плот не выполнен."_cp);
        wait_key(s);
        return false;
    }
    if (sheet.pinplot) {
        std::string error;
        if (!make_folder(s.dir, PINPLOT, error)) {
            row25_message(s, error, true);
            return false;
        }
    }
    s.con.locate(12, 26);
    s.con.color(18);
    s.con.print("     Bitte etwas Geduld!    "_cp);
    normal_colors(s);
    s.con.present();
    return true;
}

bool write_plot(Session& s, const gfx::PlotFile& plot, int operation) {
    DataDir folder = plot_folder(s, plot);
    std::string error;
    bool ok = true;
    if (!plot.tripel()) {
        ok = folder.write_output("NAVO.HP", plot.text(), error);
    } else {
        // The sheet of a tripel plot grows beside NAVO.HP and takes its name
        // only when its last wheel is there: a sheet cut short leaves the
        // NAVO.HP of before as it was.
        ok = plot.creates_file(operation) ? folder.write_output(TRIPEL_SHEET, plot.text(), error)
                                          : folder.append_file(TRIPEL_SHEET, plot.text(), error);
        if (ok && plot.ends_sheet(operation)) ok = folder.rename_file(TRIPEL_SHEET, "NAVO.HP", error);
        if (!ok) folder.remove_file(TRIPEL_SHEET);
    }
    if (!ok) row25_message(s, "NAVO.HP не записан: "_cp + error, true);
    return ok;
}

void discard_tripel_sheet(Session& s) {
    gfx::PlotFile plot(gfx::plotter_config(s.st), gfx::Sheet{}, true);
    // Nothing is removed through a PINPLOT that is not a real folder.
    if (plot.config().type == 4 && !real_folder(s.dir, PINPLOT)) return;
    plot_folder(s, plot).remove_file(TRIPEL_SHEET);
}

bool plot_wheel(Session& s) {
    ChartState& st = s.st;
    gfx::PlotterConfig pc;
    gfx::Sheet sheet;
    if (!plot_start(s, pc, sheet)) return false;
    gfx::PlotFile plot(pc, sheet, st.multi_plot == 1);
    plot.setup(st.operation);
    gfx::WheelPlotter out(st, plot);
    st.to_plotter = 1;
    draw_wheel(s, &out);
    if (!write_plot(s, plot, st.operation)) return false;
    if (out.ends_sheet()) plot_output(s, plot);
    return true;
}

std::string plot_output_choice(Session& s, const gfx::PlotFile& plot) {
    normal_colors(s);
    s.con.cls();
    s.con.locate(11, 29);
    s.con.print("Вы хотите эту графику "_cp);
    s.con.locate(13, 24);
    s.con.print("сразу выдать на принтер/плоттер"_cp);
    key_color(s);
    s.con.print("p");
    normal_colors(s);
    s.con.locate(14, 24);
    s.con.print(" сохранить в файле?            "_cp);
    key_color(s);
    s.con.print("s");
    normal_colors(s);
    if (ask_key(s, "Выбор(p/s)"_cp, "p", "ps") != "s") {
        device_ready_dialog(s, plot);
        return "p";
    }
    normal_colors(s);
    s.con.cls();
    s.con.locate(2, 2);
    s.con.print("Вы создали следующие файлы для плоттера:    "_cp);
    s.con.newline();
    DataDir folder = plot_folder(s, plot);
    show_plot_files(s.con, folder);
    s.con.locate(22, 4);
    s.con.print("Сохранение в файле NAVOx.HP  x=0 ... 9 "_cp);
    s.con.print(std::string{char(17), char(196), char(217)});
    // The last key before Enter names the copy. Only letters and digits make
    // a name, so the copy stays a plain file of the plot folder.
    std::string x = "0";
    for (;;) {
        s.con.locate(22, 27);
        key_color(s);
        s.con.print(x);
        normal_colors(s);
        std::string key = lower_case(s.con.wait_key());
        if (key == "\r") break;
        if (key.size() == 1 && std::isalnum(uint8_t(key[0])) && uint8_t(key[0]) < 0x80) {
            x = key;
        } else {
            s.con.beep();
        }
    }
    std::string name = "NAVO" + x + ".HP";
    std::string error;
    delete_if_exists(folder, name);
    if (!rename_file(folder, "NAVO.HP", name, error)) {
        row25_message(s, error, true);
        return "NAVO.HP";
    }
    s.con.locate(25, 1);
    s.con.print("Ваша графика будет сохранена в файле       "_cp);
    key_color(s);
    s.con.print(shown_name(plot, name));
    normal_colors(s);
    s.con.present();
    s.con.pause(2.2);
    return shown_name(plot, name);
}

void device_ready_dialog(Session& s, const gfx::PlotFile& plot) {
    ChartState& st = s.st;
    normal_color(s);
    s.con.cls();
    const gfx::PlotterConfig& pc = plot.config();
    if (pc.type == 3) {
        s.con.locate(12, 28);
        s.con.print("QMS-Принтер готов?  (j/n)"_cp);
        wait_for_yes(s);
        return;
    }
    if (pc.type == 4) {
        s.dir.set_printer_port("");
        // The pin printer's status port cannot be read here: the user says when it is ready.
        s.con.locate(12, 28);
        s.con.print("NEC-принтер готов?  (j/n)"_cp);
        wait_for_yes(s);
        return;
    }
    s.con.locate(10, 34);
    s.con.print("Заправьте    "_cp);
    std::string sheet;
    if (pc.blank_sheet) {
        sheet = "чистый лист "_cp;
    } else if (plot.tripel()) {
        sheet = "Vorlageblatt fuer einen Tripel-Plot";
    } else if (st.operation >= OP_LOCAL_HOUSES || st.operation <= OP_COMPARISON) {
        if (pc.coloured_template) {
            double asc = st.house_cusp[1][0] * astro::DEG_PER_RAD;
            int sign = std::clamp(int(std::floor(asc / 30)), 0, 11);
            sheet = "Vorlageblatt mit farbigen Zeichen fuer Radix-Horoskope mit AC = " +
                    st.sign_abbrev[size_t(sign)];
        } else {
            sheet = "Vorlageblatt ohne farbige Zeichen fuer Radix-Horoskope";
        }
    } else {
        sheet = "Vorlageblatt ohne farbige Zeichen fuer Haeuser-/Mondknoten-Horoskope";
    }
    centred(s, 11, sheet);
    s.con.locate(12, 17);
    s.con.print("ein und schalten Sie Ihren Plotter auf Empfang");
    s.con.locate(14, 35);
    s.con.print("ok? (j/n)");
    wait_for_yes(s);
}

void plot_output(Session& s, const gfx::PlotFile& plot) {
    std::string name = plot_output_choice(s, plot);
    bool kept = name.size() > 3 && name.substr(name.size() - 3) == ".HP";
    std::string hp_name = kept ? name.substr(name.find_last_of('/') + 1) : std::string("NAVO.HP");
    // The menu afterwards says which file was drawn and where it went.
    const std::string hp_shown = shown_name(plot, hp_name);
    if (plotter_sink_set()) {
        if (kept) {
            s.st.menu_notice = "Плот в файле "_cp + hp_shown + " (в каталоге данных)"_cp;
            return;
        }
        // "PRINT NAVO.HP", or the pin-printer program for type 4: the file goes to the plotter.
        DataDir folder = plot_folder(s, plot);
        std::string error;
        if (!hand_to_plotter(folder, hp_name, error)) {
            row25_message(s, error, true);
            return;
        }
        const std::string done = "Плот "_cp + hp_shown + " передан "_cp;
        s.st.menu_notice = done + sink_place(s.dir, plotter_sink(s.dir), 79 - done.size());
        return;
    }
    // No plotter here: the program draws the plot itself.
    std::string picture = draw_picture(s, plot, hp_name);
    if (picture.empty()) return;
    s.st.menu_notice = "Плот в файле "_cp + hp_shown + ", его рисунок: "_cp + shown_name(plot, picture) +
                       " (в каталоге данных)"_cp;
    // A plotter setting that names no program: the plot wanted at once stays in its file.
    if (const std::string fault = plotter_setting_fault(); !fault.empty() && !kept)
        s.st.menu_notice = "Плот в "_cp + hp_shown + " не передан программе плоттера: "_cp + fault;
    row25_message(s, s.st.menu_notice, false);
    s.con.present();
    s.con.pause(2.2);
}

}  // namespace orbi
