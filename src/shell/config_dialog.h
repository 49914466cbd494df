#pragma once
// The dialogs that change configuration entries 1-4: printer, graphics card
// and orb size ("k" in the main menu), and the house-system choice ("h").
#include "state/session.h"

namespace orbi {

// "Менять конфигурацию?", then the printer, graphics-card and orb pages and
// the save question.
void configuration_dialog(Session& s);

// The house system 1-9 into house_system and entry 4, then the save question.
// The caller then enters and computes a new first chart.
void house_system_dialog(Session& s);

// "Сохранить конфигурацию?" and, on "j", KONFIGP.DAT written; a failed write
// is reported on row 22 and waits for a key.
void ask_save_configuration(Session& s);

}  // namespace orbi
