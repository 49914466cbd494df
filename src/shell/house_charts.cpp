#include "shell/house_charts.h"

#include "chart/house_positions.h"
#include "chart/orbs.h"
#include "entry/prompts.h"
#include "state/config_files.h"

namespace orbi {

namespace {

// The one-person operations start alike: slot 0, data set 0, the thinking line.
void start_one_person(Session& s) {
    s.st.slot = 0;
    s.st.data_set = 0;
    s.st.footer_text.clear();
    thinking(s, false);
}

}  // namespace

void radix_operation(Session& s) {
    ChartState& st = s.st;
    start_one_person(s);
    house_horoscope(st, 0);
    clear_aspects(st);
    compute_aspects(st, 0);
    move_aspects_below(st);
    // The radix again, its aspects in the upper triangle beside the house horoscope's.
    copy_slot(st, 0, 2);
    // No clear_aspects before this call: the lower triangle already holds the house horoscope's
    // aspects.
    compute_aspects(st, 0);
}

void house_operation(Session& s) {
    start_one_person(s);
    house_horoscope(s.st, 0);
    clear_aspects(s.st);
    compute_aspects(s.st, 0);
}

void moon_node_operation(Session& s) {
    start_one_person(s);
    moon_node_horoscope(s.st, 0);
    clear_aspects(s.st);
    compute_aspects(s.st, 0);
}

}  // namespace orbi
