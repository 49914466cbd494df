#pragma once
// Screen helpers shared by the two registers for the status line on row 25.
#include <string_view>

#include "entry/register_records.h"
#include "state/session.h"

namespace orbi::registers {

// Blanks from the cursor up to and including column `col` of its row.
void blanks_to(Session& s, int col);

// Writes text at the cursor, cut where the row ends, so that a long name on
// the status line never runs over into the start of the row again.
void print_on_row(Session& s, std::string_view text);

// A person's or a place's name at the cursor in key colours, cut at the row's end.
void print_name(Session& s, std::string_view name);

// Row 25 from column 1: the name, then normal colours for what follows.
void start_status_line(Session& s, std::string_view name);

// Row 25 after a write that failed: the name, `message`, blanks to column 78.
void report_failed_write(Session& s, std::string_view name, std::string_view message);

// Row 25 after a write that another program's write kept out (the register
// stayed locked): the name and " - банк данных занят другой программой!".
void report_busy_register(Session& s, std::string_view name);

// Takes the register's write lock for a store of the form's data: at once
// when it is free; else row 25 says that the form waits for another program
// (the name, " - банк данных занят другой программой, прошу ждать...") for
// up to register_lock_wait() seconds, and is restored after. False, with the
// message, when the lock could not be had (file.busy() says whether it was held).
bool hold_for_store(Session& s, RegisterFile& file, std::string_view name, std::string& error);

// Row 25 when the typed data differ from the stored record: "Данные о  ",
// the name, then `notice` in normal colours.
void report_changed_data(Session& s, std::string_view name, std::string_view notice);

// After a store: a failure stays on the screen until the user presses a key;
// an ordinary status text is shown before the program moves on.
void hold_status(Session& s, bool failed);

// After a new record went behind a partial last record (a file cut short):
// says so once on row 25 and waits for a key.
void report_partial_record(Session& s, std::string_view file);

// Writes text at the cursor of the prompt line, cut at the inner box (column 78).
void print_in_box(Session& s, std::string_view text);

}  // namespace orbi::registers
