#include "paper/transit_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/planets.h"
#include "ephemeris/ephemeris.h"
#include "platform/cp866.h"

namespace orbi {

namespace {

// The sheet, in millimetres: as wide as A4, as long as its rows need; on
// paper A4 pages, each of at most a year.
constexpr double PAGE_WIDTH = 210;
constexpr double PAGE_HEIGHT = 297;
constexpr double PAGE_DAYS = 366;
constexpr double BODY_X = 8;      // the moving body's name
constexpr double POINT_X = 23;    // the radix point's name
constexpr double PLOT_LEFT = 40;  // the period's first moment
constexpr double PLOT_RIGHT = 202;
constexpr double ROW_HEIGHT = 3.0;
constexpr double BAR_HEIGHT = 1.4;
constexpr double LABEL_SIZE = 2.2;  // names of rows, months
constexpr double SMALL_SIZE = 1.8;  // aspects beside their bars, signs
constexpr double TINY_SIZE = 1.4;   // passes, days of the month
constexpr const char* FONT = "DejaVu Sans Mono, monospace";
constexpr double CHAR_WIDTH = 0.6;          // of the font size: the font is monospaced
constexpr double STATION_HALF_WIDTH = 0.8;  // the arrow at a station
constexpr double MARK_GAP = 0.6;            // the least room between two marks of the sky in a lane

// The kinds 1-7: conjunction, semi-sextile, sextile, square, trine,
// quincunx, opposition; the bar, and its mark and label a shade darker.
constexpr const char* KIND_FILL[7] = {"#9b6cc4", "#a7b3c2", "#5aa7e6", "#e0685e",
                                      "#5cba72", "#dcb94a", "#c9557c"};
constexpr const char* KIND_INK[7] = {"#5b2a86", "#4f5d6e", "#1d6aa8", "#a8261c",
                                     "#1f7a36", "#8a6a0c", "#8c1240"};
constexpr const char* KIND_NAME[7] = {"соединение", "полусекстиль", "секстиль", "квадрат",
                                      "трин",       "квинконс",     "оппозиция"};
constexpr const char* MONTHS[12] = {"янв", "фев", "мар", "апр", "май", "июн",
                                    "июл", "авг", "сен", "окт", "ноя", "дек"};

std::string num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// A CP866 text of the program as SVG character data.
std::string xml_text(const std::string& cp866) {
    std::string out;
    for (char c : to_utf8(cp866)) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (static_cast<unsigned char>(c) < 0x20)
            out += ' ';
        else
            out += c;
    }
    return out;
}

// A name of the tables without the blanks that pad it to its column.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// One bar: the orb window of an aspect of one kind, with its exact moments;
// the passes of a retrograde loop share one window.
struct Bar {
    int kind = 0;
    double from = 0, to = 0;
    std::vector<const CalendarEvent*> exact;
};

struct Row {
    int body = 0, point = 0;
    std::vector<Bar> bars;
};

// The sheet as drawn: its marks, and where a page of it may begin and end.
struct Drawn {
    std::string marks;           // the SVG elements, in millimetres from the top left corner
    double rows_top = 0;         // under the heading and the months
    std::vector<double> breaks;  // from rows_top down: where a body's rows or the sky's band begin
    double rows_bottom = 0;      // the last of the breaks
    double height = 0;           // with the legend below the rows
};

// A sheet of the picture for the stretch from `from_jd` to `to_jd` of the
// request's period (the whole of it on the screen's sheet), as wide as A4.
class Sheet {
public:
    Sheet(const ChartState& st, const TransitPictureRequest& r, double from_jd, double to_jd)
        : st_(st), r_(r), from_jd_(from_jd), to_jd_(to_jd) {}

    Drawn draw(const std::vector<CalendarEvent>& events, const std::vector<SkyEvent>& sky) {
        const std::vector<Row> rows = rows_of(events);
        double y = heading();
        const double months_y = y;
        y += 7;
        const double rows_top = y;
        breaks_.push_back(rows_top);
        y = transit_rows(rows, y);
        if (r_.with_sky) y = sky_band(sky, y + 3);
        breaks_.push_back(y + 1);
        const double rows_bottom = y + 1;
        month_lines(months_y, rows_top - 1, y);
        y = legend(y + 4);
        text(BODY_X, y + 4, TINY_SIZE, "ORBIMETER", "#888888");
        // The months' shading lies under everything else.
        return {under_ + body_, rows_top, breaks_, rows_bottom, y + 7};
    }

private:
    double x_of(double jd) const {
        const double f = (jd - from_jd_) / (to_jd_ - from_jd_);
        return PLOT_LEFT + std::clamp(f, 0.0, 1.0) * (PLOT_RIGHT - PLOT_LEFT);
    }

    double zone_days() const { return astro::sexa_to_dec(st_.set_zone[0]) / 24; }

    void text(double x, double y, double size, const std::string& utf8, const char* ink = "#000000",
              const char* anchor = "start", bool bold = false) {
        body_ += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + num(size) + "\" fill=\"" +
                 ink + "\"" +
                 (std::string(anchor) == "start" ? "" : std::string(" text-anchor=\"") + anchor + "\"") +
                 (bold ? " font-weight=\"bold\"" : "") + ">" + utf8 + "</text>\n";
    }
    void line(std::string& to, double x1, double y1, double x2, double y2, const char* ink, double width,
              const char* what = nullptr) {
        to += std::string("<line") + (what ? std::string(" class=\"") + what + "\"" : "") + " x1=\"" +
              num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\" stroke=\"" +
              ink + "\" stroke-width=\"" + num(width) + "\"/>\n";
    }
    void rect(std::string& to, double x, double y, double w, double h, const std::string& style) {
        to += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(std::max(w, 0.3)) +
              "\" height=\"" + num(h) + "\" " + style + "/>\n";
    }

    // The title and the lines under it; returns where the months begin.
    double heading() {
        double y = 11;
        const std::vector<std::string> lines = transit_picture_heading(st_, r_);
        for (size_t k = 0; k < lines.size(); ++k) {
            text(BODY_X, y, k == 0 ? 4.2 : 2.6, xml_text(lines[k]), "#000000", "start", k == 0);
            y += k == 0 ? 5 : 3.6;
        }
        return y + 1;
    }

    // The rows of the calendar: a row per moving body and radix point with
    // events, in the order of the bodies and then the points; in each, the
    // orb windows of one kind that overlap made one bar.
    // Only the events whose orb window reaches into the sheet's stretch.
    std::vector<Row> rows_of(const std::vector<CalendarEvent>& events) const {
        std::map<std::pair<int, int>, Row> rows;
        for (const CalendarEvent& e : events) {
            const double from = std::isfinite(e.orb_enter_jd) ? e.orb_enter_jd : -INFINITY;
            const double to = std::isfinite(e.orb_leave_jd) ? e.orb_leave_jd : INFINITY;
            if (to < from_jd_ || from >= to_jd_) continue;
            Row& row = rows[{e.body, e.point}];
            row.body = e.body;
            row.point = e.point;
            Bar* bar = nullptr;
            for (Bar& b : row.bars)
                if (b.kind == e.kind && from <= b.to && to >= b.from) bar = &b;
            if (!bar) {
                row.bars.push_back({e.kind, from, to, {}});
                bar = &row.bars.back();
            }
            bar->from = std::min(bar->from, from);
            bar->to = std::max(bar->to, to);
            bar->exact.push_back(&e);
        }
        std::vector<Row> out;
        for (auto& [key, row] : rows) {
            std::stable_sort(row.bars.begin(), row.bars.end(),
                             [](const Bar& a, const Bar& b) { return a.from < b.from; });
            out.push_back(std::move(row));
        }
        return out;
    }

    double transit_rows(const std::vector<Row>& rows, double y) {
        if (rows.empty()) {
            text(PLOT_LEFT, y + 3, LABEL_SIZE, xml_text("Нет транзитов."_cp));
            return y + ROW_HEIGHT + 1;
        }
        for (size_t k = 0; k < rows.size(); ++k) {
            const Row& row = rows[k];
            const bool first_of_body = k == 0 || rows[k - 1].body != row.body;
            if (first_of_body) {
                line(body_, BODY_X, y, PLOT_RIGHT, y, "#777777", 0.2);
                if (k > 0) breaks_.push_back(y);
            }
            if (k % 2 == 1) rect(under_, BODY_X, y, PLOT_RIGHT - BODY_X, ROW_HEIGHT, "fill=\"#f1f3f5\"");
            const double base = y + ROW_HEIGHT - 1;
            if (first_of_body)
                text(BODY_X, base, LABEL_SIZE, xml_text(trimmed(st_.body_name[size_t(row.body)])), "#000000",
                     "start", true);
            body_ += "<g class=\"row\">";
            text(POINT_X, base, LABEL_SIZE, xml_text(trimmed(st_.body_name[size_t(row.point)])));
            body_ += "</g>\n";
            double used = PLOT_LEFT;
            for (size_t b = 0; b < row.bars.size(); ++b)
                used = draw_bar(row.bars[b], used,
                                b + 1 < row.bars.size() ? x_of(row.bars[b + 1].from) : PLOT_RIGHT, y);
            y += ROW_HEIGHT;
        }
        line(body_, BODY_X, y, PLOT_RIGHT, y, "#777777", 0.2);
        return y;
    }

    // A bar with its marks; its aspect's name after it where that leaves
    // the next bar (beginning at `next_left`) clear, else before it where
    // it runs to the end and the row is clear up to there from `used`.
    // Returns how far the row is used now.
    double draw_bar(const Bar& bar, double used, double next_left, double row_top) {
        const int k = bar.kind - 1;
        const double left = x_of(bar.from), right = x_of(bar.to);
        const double top = row_top + ROW_HEIGHT - 0.6 - BAR_HEIGHT;
        rect(body_, left, top, right - left, BAR_HEIGHT,
             std::string("class=\"orb\" rx=\"0.4\" fill=\"") + KIND_FILL[k] +
                 "\" fill-opacity=\"0.6\" stroke=\"" + KIND_INK[k] + "\" stroke-width=\"0.12\"");
        double last_number = -INFINITY;
        for (const CalendarEvent* e : bar.exact) {
            if (!inside(e->jd)) continue;
            const double x = x_of(e->jd);
            if (e->stationary) {
                const double c = top + BAR_HEIGHT / 2;
                body_ += "<path class=\"exact\" d=\"M" + num(x) + " " + num(c - 1.1) +
                         "l0.9 1.1l-0.9 1.1l-0.9 -1.1z\" fill=\"#ffffff\" "
                         "stroke=\"" +
                         KIND_INK[k] + "\" stroke-width=\"0.3\"/>\n";
            } else {
                line(body_, x, top - 0.35, x, top + BAR_HEIGHT + 0.35, KIND_INK[k], e->retro ? 0.25 : 0.45,
                     "exact");
            }
            // The passes of a loop are numbered over their marks, where the
            // number before leaves room.
            if (bar.exact.size() > 1 && x - last_number >= TINY_SIZE) {
                text(x, top - 0.45, TINY_SIZE, std::to_string(e->pass), KIND_INK[k], "middle");
                last_number = x;
            }
        }
        const std::string& abbrev = st_.aspect_abbrev[size_t(k)];
        const double width = CHAR_WIDTH * SMALL_SIZE * double(abbrev.size()) + 1.2;
        if (right + width <= next_left) {
            text(right + 0.6, top + BAR_HEIGHT - 0.1, SMALL_SIZE, xml_text(abbrev), KIND_INK[k]);
            return right + width;
        }
        if (next_left >= PLOT_RIGHT && left - width >= used)
            text(left - 0.6, top + BAR_HEIGHT - 0.1, SMALL_SIZE, xml_text(abbrev), KIND_INK[k], "end");
        else if (right - left >= 4 * width)  // over most of the period: inside, at its start
            text(left + 1, top + BAR_HEIGHT - 0.1, SMALL_SIZE, xml_text(abbrev), KIND_INK[k]);
        return right;
    }

    // The months along the top, a line at each month's start down through
    // the rows, and the years where the months get too narrow to name.
    void month_lines(double top, double rows_top, double bottom) {
        const double zone = zone_days();
        const astro::CalendarDate first = astro::julian_day_to_date(from_jd_ - zone + 0.5);
        const double days = to_jd_ - from_jd_;
        const double month_width = (PLOT_RIGHT - PLOT_LEFT) * 30.44 / days;
        const bool name_months = month_width >= 7;
        // The years named: every one, or every 2nd, 5th, 10th ... that fits.
        int year_step = 1;
        for (int step : {1, 2, 5, 10, 20, 50}) {
            year_step = step;
            if (month_width * 12 * step >= 9) break;
        }
        int month = first.month, year = first.year;
        double start = from_jd_;
        bool shaded = false;
        while (start < to_jd_) {
            int next_month = month + 1, next_year = year;
            if (next_month > 12) next_month = 1, ++next_year;
            const double end = std::min(to_jd_, astro::day_number(1, next_month, next_year) + zone);
            const double x0 = x_of(start), x1 = x_of(end);
            if (name_months) {
                if (shaded)
                    rect(under_, x0, rows_top, x1 - x0, bottom - rows_top,
                         "fill=\"#000000\" fill-opacity=\"0.035\"");
                if (x1 - x0 >= 4)
                    text((x0 + x1) / 2, top + 5.4, LABEL_SIZE, MONTHS[month - 1], "#000000", "middle");
            }
            const bool year_start = month == 1 && x0 > PLOT_LEFT;
            if (year_start || (name_months && x0 > PLOT_LEFT))
                line(under_, x0, top + (year_start ? 0 : 3), x0, bottom, year_start ? "#888888" : "#c8c8c8",
                     year_start ? 0.25 : 0.12);
            if ((month == 1 || start == from_jd_) && (name_months || year % year_step == 0) &&
                (start == from_jd_ || year % year_step == 0)) {
                // A year begun too near the period's end to hold its number
                // after its line has it before the line.
                const std::string number = std::to_string(year);
                if (x0 + 0.5 + CHAR_WIDTH * LABEL_SIZE * double(number.size()) > PLOT_RIGHT)
                    text(x0 - 0.5, top + 2.2, LABEL_SIZE, number, "#444444", "end", true);
                else
                    text(x0 + 0.5, top + 2.2, LABEL_SIZE, number, "#444444", "start", true);
            }
            shaded = !shaded;
            start = end;
            month = next_month;
            year = next_year;
        }
        line(body_, PLOT_LEFT, top + 6.2, PLOT_RIGHT, top + 6.2, "#444444", 0.2);
    }

    // The sky: the lunations on one row, then a row per body with ingresses
    // or stations: a tick and the sign entered, "R" and "D" at the stations.
    // The band stays whole on a page: it may begin one, under the heading.
    double sky_band(const std::vector<SkyEvent>& sky, double y) {
        breaks_.push_back(y - 1);
        text(BODY_X, y + 3, LABEL_SIZE + 0.4, xml_text("Небо"_cp), "#000000", "start", true);
        y += 4;
        line(body_, BODY_X, y, PLOT_RIGHT, y, "#777777", 0.2);
        // The Moon's row.
        text(BODY_X, y + ROW_HEIGHT - 1, LABEL_SIZE, xml_text("Луна"_cp), "#000000", "start", true);
        text(POINT_X, y + ROW_HEIGHT - 1, LABEL_SIZE, xml_text("фазы"_cp));
        const double c = y + 1.5;
        const double zone = zone_days();
        bool any_moon = false;
        double last_day = -INFINITY;  // where the last day of the month stands
        for (const SkyEvent& e : sky) {
            if (!inside(e.jd)) continue;
            if (e.type == SkyEventType::Phase && (e.phase == MoonPhase::New || e.phase == MoonPhase::Full)) {
                const double x = x_of(e.jd);
                body_ += "<circle class=\"lunation\" cx=\"" + num(x) + "\" cy=\"" + num(c) + "\" r=\"0.8\" " +
                         (e.phase == MoonPhase::New
                              ? "fill=\"#222222\""
                              : "fill=\"#ffffff\" stroke=\"#222222\" stroke-width=\"0.25\"") +
                         "/>\n";
                // The day under it where the one before leaves room (a long period's
                // lunations stand closer than their numbers are wide).
                const std::string day = std::to_string(astro::julian_day_to_date(e.jd - zone).day);
                if (x - last_day >= CHAR_WIDTH * TINY_SIZE * 2 + MARK_GAP) {
                    text(x, c + 2.1, TINY_SIZE, day, "#444444", "middle");
                    last_day = x;
                }
                any_moon = true;
            } else if (e.type == SkyEventType::Eclipse) {
                const double x = x_of(e.jd);
                body_ += "<circle class=\"eclipse\" cx=\"" + num(x) + "\" cy=\"" + num(c) +
                         "\" r=\"1.3\" fill=\"none\" stroke=\"#c0392b\" "
                         "stroke-width=\"0.3\"/>\n";
            }
        }
        if (!any_moon) text(PLOT_LEFT, c + 1, SMALL_SIZE, xml_text("Нет событий."_cp), "#444444");
        y += ROW_HEIGHT + 0.4;
        for (int body = astro::B_SUN; body <= astro::B_PLUTO; ++body) {
            if (body == astro::B_MOON) continue;
            std::vector<const SkyEvent*> own;
            for (const SkyEvent& e : sky)
                if ((e.type == SkyEventType::Ingress || e.type == SkyEventType::Station) && e.body == body &&
                    inside(e.jd))
                    own.push_back(&e);
            if (own.empty()) continue;
            std::stable_sort(own.begin(), own.end(), [this](const SkyEvent* a, const SkyEvent* b) {
                return mark_left(*a) < mark_left(*b);
            });
            line(body_, BODY_X, y, PLOT_RIGHT, y, "#dddddd", 0.12);
            text(BODY_X, y + ROW_HEIGHT - 1, LABEL_SIZE, xml_text(trimmed(st_.body_name[size_t(body)])),
                 "#000000", "start", true);
            y += ROW_HEIGHT * double(sky_lanes(own, y));
        }
        line(body_, BODY_X, y, PLOT_RIGHT, y, "#777777", 0.2);
        return y;
    }

    // The ingress's sign ("Рыб R" entered moving backwards).
    std::string ingress_label(const SkyEvent& e) const {
        return st_.sign_abbrev[size_t(e.sign - 1)] + (e.retro ? " R" : "");
    }

    double ingress_label_width(const SkyEvent& e) const {
        return 0.5 + CHAR_WIDTH * SMALL_SIZE * double(ingress_label(e).size());
    }
    // An ingress's sign stands after its tick, or before it where it would
    // run past the period's end into the margin.
    bool label_before(const SkyEvent& e) const { return x_of(e.jd) + ingress_label_width(e) > PLOT_RIGHT; }

    // How far across a body's event reaches: an ingress's tick and its sign,
    // a station's arrow with its letter under it.
    double mark_left(const SkyEvent& e) const {
        if (e.type != SkyEventType::Ingress) return x_of(e.jd) - STATION_HALF_WIDTH;
        return x_of(e.jd) - (label_before(e) ? ingress_label_width(e) : 0.15);
    }
    double mark_right(const SkyEvent& e) const {
        if (e.type != SkyEventType::Ingress) return x_of(e.jd) + STATION_HALF_WIDTH;
        return x_of(e.jd) + (label_before(e) ? 0.15 : ingress_label_width(e));
    }

    // A body's ingresses and stations in lanes of a row's height from `top`
    // down: each in the first lane where the mark before it ends short of it,
    // so that none covers another however close their days. Returns the
    // lanes used.
    size_t sky_lanes(const std::vector<const SkyEvent*>& own, double top) {
        std::vector<double> lane_end;
        for (const SkyEvent* e : own) {
            size_t lane = 0;
            while (lane < lane_end.size() && lane_end[lane] + MARK_GAP > mark_left(*e)) ++lane;
            if (lane == lane_end.size()) lane_end.push_back(-INFINITY);
            lane_end[lane] = mark_right(*e);
            sky_mark(*e, top + ROW_HEIGHT * double(lane));
        }
        return std::max<size_t>(lane_end.size(), 1);
    }

    void sky_mark(const SkyEvent& e, double y) {
        const double x = x_of(e.jd);
        if (e.type == SkyEventType::Ingress) {
            body_ += "<g class=\"ingress\">";
            line(body_, x, y + 0.5, x, y + ROW_HEIGHT - 0.5, "#333333", 0.3);
            if (label_before(e))
                text(x - 0.5, y + ROW_HEIGHT - 1, SMALL_SIZE, xml_text(ingress_label(e)), "#333333", "end");
            else
                text(x + 0.5, y + ROW_HEIGHT - 1, SMALL_SIZE, xml_text(ingress_label(e)), "#333333");
        } else {
            const char* ink = e.retrograde ? "#a8261c" : "#1f7a36";
            body_ += "<g class=\"station\"><path d=\"M" + num(x) + " " + num(y + 0.6) + "l" +
                     num(STATION_HALF_WIDTH) + " 1.2h" + num(-2 * STATION_HALF_WIDTH) + "z\" fill=\"" + ink +
                     "\"/>\n";
            text(x, y + ROW_HEIGHT - 0.3, TINY_SIZE, e.retrograde ? "R" : "D", ink, "middle", true);
        }
        body_ += "</g>\n";
    }

    // What the colours and marks mean.
    double legend(double y) {
        double x = BODY_X;
        for (int k = 0; k < 7; ++k) {
            rect(body_, x, y - 1.5, 3, 1.6,
                 std::string("rx=\"0.3\" fill=\"") + KIND_FILL[k] + "\" fill-opacity=\"0.6\" stroke=\"" +
                     KIND_INK[k] + "\" stroke-width=\"0.12\"");
            const std::string label = xml_text(st_.aspect_abbrev[size_t(k)]) + " " + KIND_NAME[k];
            text(x + 3.8, y, SMALL_SIZE, label, KIND_INK[k]);
            const size_t chars = st_.aspect_abbrev[size_t(k)].size() + 1 + to_cp866(KIND_NAME[k]).size();
            x += 3.8 + CHAR_WIDTH * SMALL_SIZE * double(chars) + 2.5;
        }
        y += 3.6;
        line(body_, BODY_X + 1, y - 1.7, BODY_X + 1, y + 0.2, "#000000", 0.45);
        text(BODY_X + 2.5, y, SMALL_SIZE, "точный аспект;   1 2 3  проходы петли;   ");
        body_ += "<path d=\"M" + num(BODY_X + 56) + " " + num(y - 1.9) +
                 "l0.9 1.1l-0.9 1.1l-0.9 -1.1z\" fill=\"#ffffff\" "
                 "stroke=\"#000000\" stroke-width=\"0.3\"/>\n";
        text(BODY_X + 58, y, SMALL_SIZE, "планета стоит на аспекте;   полоса: в орбе");
        if (r_.with_sky) {
            y += 3.6;
            text(BODY_X, y, SMALL_SIZE,
                 "Небо: ● новолуние, ○ полнолуние (число месяца), красный круг: затмение; "
                 "R, D: планета стоит ретроградно, директно");
        }
        y += 3.6;
        text(BODY_X, y, SMALL_SIZE, xml_text("Даты и время: пояс радикса"_cp), "#444444");
        return y;
    }

    // Whether a moment lies in the sheet's stretch.
    bool inside(double jd) const { return jd >= from_jd_ && jd < to_jd_; }

    const ChartState& st_;
    const TransitPictureRequest& r_;
    const double from_jd_, to_jd_;
    std::string under_, body_;
    std::vector<double> breaks_;
};

// The names and the place of the data set where it has them (the form's;
// the command's has none), two blanks after each.
std::string radix_names(const ChartState& st) {
    const std::string* text = st.data_text[0];
    std::string names = trimmed(text[F_SURNAME]);
    const std::string first = trimmed(text[F_FIRST_NAME]), place = trimmed(text[F_PLACE]);
    if (!first.empty()) names += (names.empty() ? "" : " ") + first;
    std::string out;
    if (!names.empty()) out += names + "  ";
    if (!place.empty()) out += place + "  ";
    return out;
}

// The document's opening: a sheet as wide as A4 and `height` millimetres long.
std::string svg_open(double height) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           num(PAGE_WIDTH) + "mm\" height=\"" + num(height) + "mm\" viewBox=\"0 0 " + num(PAGE_WIDTH) + " " +
           num(height) + "\" font-family=\"" + FONT + "\">\n";
}

// The rows of a sheet in the parts that go on one page each under the
// heading and above the legend: from one break to the last that fits.
std::vector<std::pair<double, double>> page_slices(const Drawn& sheet) {
    const double room = PAGE_HEIGHT - sheet.rows_top - (sheet.height - sheet.rows_bottom);
    std::vector<std::pair<double, double>> out;
    size_t first = 0;
    while (first + 1 < sheet.breaks.size()) {
        size_t last = first + 1;  // a part longer than the room is cut at the page's end
        while (last + 1 < sheet.breaks.size() && sheet.breaks[last + 1] - sheet.breaks[first] <= room) ++last;
        out.emplace_back(sheet.breaks[first], sheet.breaks[last]);
        first = last;
    }
    return out;
}

// A window on the sheet: its part from `top` to `bottom` at `y` on the page.
std::string sheet_part(double y, double top, double bottom) {
    return "<svg x=\"0\" y=\"" + num(y) + "\" width=\"" + num(PAGE_WIDTH) + "\" height=\"" +
           num(bottom - top) + "\" viewBox=\"0 " + num(top) + " " + num(PAGE_WIDTH) + " " +
           num(bottom - top) + "\"><use xlink:href=\"#sheet\"/></svg>\n";
}

// An A4 page: the sheet's heading and months, its rows from `top` to
// `bottom`, the legend under them, and the page's number.
std::string page(const Drawn& sheet, double top, double bottom, size_t number, size_t count) {
    const double legend_y = sheet.rows_top + bottom - top;
    return svg_open(PAGE_HEIGHT) + "<defs><g id=\"sheet\">\n" + sheet.marks + "</g></defs>\n" +
           "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" + sheet_part(0, 0, sheet.rows_top) +
           sheet_part(sheet.rows_top, top, bottom) + sheet_part(legend_y, sheet.rows_bottom, sheet.height) +
           "<text class=\"page\" x=\"" + num(PLOT_RIGHT) + "\" y=\"11\" font-size=\"" + num(LABEL_SIZE) +
           "\" text-anchor=\"end\">" + xml_text("Лист "_cp) + std::to_string(number) + xml_text(" из "_cp) +
           std::to_string(count) + "</text>\n</svg>\n";
}

}  // namespace

std::vector<std::string> transit_picture_heading(const ChartState& st, const TransitPictureRequest& r) {
    const double zone = st.set_zone[0];
    std::string title = !r.transits ? "Небо"_cp : r.progressed ? "Прогрессии"_cp : "Транзиты"_cp;
    if (r.transits && r.with_sky) title += " и небо"_cp;
    std::vector<std::string> lines;
    lines.push_back(title + " " + calendar_period(r.from_jd, r.to_jd, zone));
    // The birth on its own clock: summer time is an hour ahead of the zone.
    const bool summer = st.data_text[0][F_SUMMER] == "j";
    const CalendarMoment birth = calendar_moment(st.jd + (summer ? 1.0 / 24 : 0.0), zone);
    lines.push_back(radix_names(st) + "Радикс "_cp + birth.date + " " + birth.time +
                    (summer ? " (летнее время)"_cp : std::string()) + ", пояс "_cp + st.data_text[0][F_ZONE] +
                    ", широта "_cp + st.data_text[0][F_LAT] + ", долгота "_cp + st.data_text[0][F_LON]);
    if (r.outside_classic_years) lines.push_back(classic_years_mark());
    if (r.with_sky && !sky_has_eclipses(st.ephemeris)) lines.push_back(sky_eclipse_note());
    return lines;
}

std::string transit_picture(const ChartState& st, const TransitPictureRequest& r,
                            const std::vector<CalendarEvent>& events, const std::vector<SkyEvent>& sky) {
    const Drawn sheet = Sheet(st, r, r.from_jd, r.to_jd).draw(events, sky);
    return svg_open(sheet.height) + "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n" +
           sheet.marks + "</svg>\n";
}

std::vector<std::string> transit_picture_pages(const ChartState& st, const TransitPictureRequest& r,
                                               const std::vector<CalendarEvent>& events,
                                               const std::vector<SkyEvent>& sky) {
    // Stretches of equal length, none longer than a year.
    const double days = r.to_jd - r.from_jd;
    const int stretches = std::max(1, int(std::ceil(days / PAGE_DAYS)));
    std::vector<Drawn> sheets;
    std::vector<std::vector<std::pair<double, double>>> slices;
    size_t count = 0;
    for (int k = 0; k < stretches; ++k) {
        const double from = r.from_jd + days * k / stretches;
        const double to = k + 1 == stretches ? r.to_jd : r.from_jd + days * (k + 1) / stretches;
        sheets.push_back(Sheet(st, r, from, to).draw(events, sky));
        slices.push_back(page_slices(sheets.back()));
        count += slices.back().size();
    }
    std::vector<std::string> pages;
    for (size_t k = 0; k < sheets.size(); ++k)
        for (const auto& [top, bottom] : slices[k])
            pages.push_back(page(sheets[k], top, bottom, pages.size() + 1, count));
    return pages;
}

}  // namespace orbi
