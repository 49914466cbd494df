#pragma once
// Half-sums (task-menu "h"): the midpoints of all pairs of thirteen chart
// points and the points themselves, sorted by longitude, in four columns.
#include <array>
#include <string>

#include "state/session.h"

namespace orbi {

constexpr int HALF_SUM_ENTRIES = 91;  // 78 pairs and 13 single points

// The 91 entry texts of slot `slot` (the number, then the names), in the
// order of the pairs and then the points, entry 1 at index 0.
std::array<std::string, HALF_SUM_ENTRIES> half_sum_entries(const ChartState& st, int slot);

// Sorts the entries by the number each begins with, ascending, with the
// halving-gap exchange sort of the page (equal numbers are exchanged too).
void sort_half_sums(std::array<std::string, HALF_SUM_ENTRIES>& entries);

// One entry as the page writes it: degrees and minutes within the sign, the
// sign, the names ("30°00 Рак Со/Лу").
std::string half_sum_cell(const ChartState& st, const std::string& entry);

// The page of shown_slot drawn on the console (no wait).
void draw_half_sums_page(Session& s);
// The command "h": the thinking line, the page, a key.
void half_sums_page(Session& s);

}  // namespace orbi
