#pragma once
// Working state of one call of the data-entry form, shared by the form, the
// name register and the place register.
#include <string>

namespace orbi {

struct FormState {
    int mode = 1;                 // 1 birth data, 2 reference data, 3 place of residence
    char start_choice = 'l';      // 'n' new, 'l' last, 'a' from the name register
    std::string separator = ":";  // between hours, minutes and seconds while editing
    std::string place_before;     // the place text before the place field was last edited
    bool date_notice = false;     // row 25 shows that the date is not in the calendar
    std::string notice;           // a line (CP866) on row 25 while the form is edited, if any
    // name register: the record chosen in the browser
    long long person_record = 0;
    // place register: the last lookup
    bool place_found = false;
    long long place_record = 0;
    std::string place_rest;
};

}  // namespace orbi
