#pragma once
// The main menu: 22 chart operations and the command letters p, s, h, k, e.
#include <string>
#include <string_view>

#include "state/session.h"

namespace orbi {

// The chart operations of the menu are numbered 1 to this.
constexpr int LAST_OPERATION = 22;

// The answer test of the menu input: the answer occurs in "psehk" followed by
// a carriage return (so an empty answer and "ps" pass), or its value lies in
// 1-LAST_OPERATION.
bool menu_answer_accepted(std::string_view answer);

// What an accepted answer asks for: "" (operation 1), "p", "s", "e", "h", "k",
// or the operation number 1-21 as text; "" after a rejected answer is never
// returned: 0 means "ask again".
struct MenuChoice {
    char command = 0;   // 'p', 's', 'e', 'h', 'k', or 0 for an operation
    int operation = 0;  // 1-LAST_OPERATION for an operation; 0 when the answer is rejected
};
MenuChoice menu_choice(std::string_view answer);

// Resets data set 2 to today at 01:00 and draws the menu (title frame, the two
// columns and their keys).
void show_main_menu(Session& s);

// The input loop on row 22 until an answer names a command or an operation.
MenuChoice read_menu_choice(Session& s);

}  // namespace orbi
