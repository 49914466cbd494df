/*
 * Takes an operation number picked in the main menu and carries it through to the task menu or
 * straight back. run_operation records the choice in the shared ChartState, sees that a second
 * person exists where two are compared, restores the first radix, sets the heading and then
 * dispatches to the operation's own function. That order matters, because the steps work on the
 * slots, labels and heading found in the state. The bool from the dispatcher decides whether the
 * task menu follows.
 */
#include "shell/operations.h"

#include "biorhythm/biorhythms.h"
#include "entry/chart_form.h"
#include "platform/cp866.h"
#include "shell/combined_charts.h"
#include "shell/house_charts.h"
#include "shell/radix_mundan.h"
#include "shell/return_charts.h"
#include "shell/task_menu.h"
#include "shell/time_charts.h"
#include "shell/transit_year.h"
#include "shell/tripel_plots.h"
#include "state/config_files.h"
#include "state/operations.h"

namespace orbi {

namespace {

// A null title means "leave the state's heading alone", while an empty subtitle is a real value:
// operation 8 after operation 2 replaces "-сравнить" with nothing.
struct Heading {
    const char* title;
    const char* subtitle;
};

// Headings of the operations 1-22 (index 0 unused; 20 keeps the last one).
const Heading HEADINGS[23] = {{"", ""},
                              {"Радкс", " <-карта"},
                              {"Радкс", "-сравнить"},
                              {"Дома  ", " <-карта"},
                              {"Дома  ", "-сравнить"},
                              {"Лунный    ", " <-карта"},
                              {"Лунный    ", "-сравнить"},
                              {"Мест. дома", " <-карта"},
                              {"Composite", ""},
                              {"Relokations", " <-карта"},
                              {"Combin", ""},
                              {"Транзиты", ""},
                              {"Прогрессии ", ""},
                              {"Солн. дуги ", ""},
                              {"Solar", ""},
                              {"Lunar", ""},
                              {"Septar", ""},
                              {"Radix-Mundan", ""},
                              {"Gesamt", " <-карта"},
                              {"Partner", "-сравнить"},
                              {nullptr, nullptr},
                              {"Прогрессии ", ""},
                              {"Транзиты за год", ""}};

// The operation's own steps: the dialogs it needs and its charts in slots 0
// and 1. False when the operation goes back to the main menu without the task
// menu (the tripel plots, a return that was not found).
bool operation_steps(Session& s, int op) {
    // A number without a case does nothing here and still yields true, so the task menu would open
    // on the restored slot 0.
    switch (op) {
        case OP_RADIX:
            radix_operation(s);
            break;
        case OP_COMPARISON:
        case OP_HOUSE_COMPARISON:
        case OP_MOON_NODE_COMPARISON:
            comparison_operation(s, op);
            break;
        case OP_HOUSES:
            house_operation(s);
            break;
        case OP_MOON_NODE:
            moon_node_operation(s);
            break;
        case OP_LOCAL_HOUSES:
            local_houses_operation(s);
            break;
        case OP_COMPOSITE:
            composite_operation(s);
            break;
        case OP_RELOCATION:
            relocation_operation(s);
            break;
        case OP_COMBINED:
            combined_operation(s);
            break;
        case OP_TRANSITS:
            transits(s);
            break;
        case OP_PROGRESSIONS:
        case OP_PROGRESSIONS_BESIDE:
            progressions(s, op);
            break;
        case OP_SOLAR_ARCS:
            solar_arcs(s);
            break;
        case OP_SOLAR_RETURN:
        case OP_LUNAR_RETURN:
        case OP_SEPTAR:
            // The search's own result is passed on, so a return that was not found ends in the
            // main menu with no task menu.
            return find_return(s, op);
        case OP_RADIX_MUNDAN:
            radix_mundan(s);
            break;
        case OP_HOUSE_TRIPEL:
            house_tripel_plot(s);
            return false;
        case OP_PARTNER_TRIPEL:
            partner_tripel_plot(s);
            return false;
        case OP_BIORHYTHMS:
            biorhythms(s, s.st.slot);
            break;
        // Like the tripel plots, the transit year finishes within its own function and skips the
        // task menu.
        case OP_TRANSIT_YEAR:
            transit_year(s);
            return false;
        default:
            break;
    }
    return true;
}

}  // namespace

bool is_two_person_operation(int op) {
    // The house tripel plot is not in this list, so it keeps the label "Карта1" and never prompts
    // for a second person.
    return op == OP_COMPARISON || op == OP_HOUSE_COMPARISON || op == OP_MOON_NODE_COMPARISON ||
           op == OP_COMPOSITE || op == OP_COMBINED || op == OP_PARTNER_TRIPEL;
}

void set_operation_heading(ChartState& st, int op) {
    // The range test must come first, since it guards the index into the 23 entries. Operation 20
    // passes it but has a null title, so the previous heading stays.
    if (op < OP_RADIX || op > OP_TRANSIT_YEAR || !HEADINGS[op].title) return;
    st.title = to_cp866(HEADINGS[op].title);
    st.subtitle = to_cp866(HEADINGS[op].subtitle);
}

void run_operation(Session& s, int op) {
    ChartState& st = s.st;
    st.operation = int16_t(op);
    // Data set 0 is the default even for two persons; it becomes 1 only when the second person's
    // form is opened below. With have_second already 1, operation 4 runs with data set 0 and the
    // label "Карта 2 ".
    st.data_set = 0;
    st.chart_label = to_cp866("Карта1");
    if (is_two_person_operation(op)) {
        st.chart_label = to_cp866("Карта 2 ");
        // The second person is asked for once per run; "s" in the main menu enters a new one.
        if (st.have_second == 0) {
            st.have_second = 1;
            st.data_set = 1;
            enter_chart_data(s, 1);
        }
    }
    s.con.cls();
    // Slot 2 holds the first person's radix, put there by new_first_chart. Copying it back before
    // the steps undoes whatever an earlier operation left in slot 0.
    copy_slot(st, 0, 2);
    set_operation_heading(st, op);
    if (!operation_steps(s, op)) return;
    // The biorhythms come back from operation_steps with true, so this test is what keeps them out
    // of the task menu.
    if (op == OP_HOUSE_TRIPEL || op == OP_PARTNER_TRIPEL || op == OP_BIORHYTHMS) return;
    task_menu(s);
}

}  // namespace orbi
