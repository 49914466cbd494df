#include "shell/tripel_plots.h"

#include "chart/composite.h"
#include "chart/house_positions.h"
#include "chart/orbs.h"
#include "entry/prompts.h"
#include "platform/shell_ops.h"
#include "shell/combined_charts.h"
#include "shell/plot_output.h"
#include "state/config_files.h"

namespace orbi {

namespace {

// The printer port goes to the plotter's serial port for the sheet, and the
// three wheels go on it one after the other. A wheel that cannot be plotted
// (no plotter, the file not written) ends the sheet there.
template <typename Wheels>
void on_one_sheet(Session& s, int op, Wheels wheels) {
    ChartState& st = s.st;
    s.dir.set_printer_port("COM" + st.config[CFG_PLOTTER_PORT] + ":");
    st.to_plotter = 1;
    st.multi_plot = 1;
    wheels();
    discard_tripel_sheet(s);
    st.multi_plot = 0;
    st.operation = int16_t(op);
    s.dir.set_printer_port("");
}

}  // namespace

void house_tripel_plot(Session& s) {
    ChartState& st = s.st;
    on_one_sheet(s, 18, [&] {
        st.operation = 1;
        st.slot = 0;
        st.data_set = 0;
        thinking(s, false);
        clear_aspects(st);
        compute_aspects(st, 0);
        if (!plot_wheel(s)) return;
        st.operation = 3;
        house_horoscope(st, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
        if (!plot_wheel(s)) return;
        copy_slot(st, 0, 2);
        st.operation = 5;
        moon_node_horoscope(st, 0);
        clear_aspects(st);
        compute_aspects(st, 0);
        plot_wheel(s);
    });
}

void partner_tripel_plot(Session& s) {
    ChartState& st = s.st;
    on_one_sheet(s, 19, [&] {
        st.operation = 2;
        thinking(s, false);
        compute_second(st, 1);
        clear_aspects(st);
        compute_aspects(st, 1);
        if (!plot_wheel(s)) return;
        st.operation = 4;
        house_horoscope(st, 0);
        compute_second(st, 1);
        house_horoscope(st, 1);
        clear_aspects(st);
        compute_aspects(st, 1);
        if (!plot_wheel(s)) return;
        copy_slot(st, 0, 2);
        st.operation = 6;
        moon_node_horoscope(st, 0);
        compute_second(st, 1);
        moon_node_horoscope(st, 1);
        clear_aspects(st);
        compute_aspects(st, 1);
        plot_wheel(s);
    });
}

}  // namespace orbi
